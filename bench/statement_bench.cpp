// The statement over large data files: the built program run as `statement --text` (standard output
// to /dev/null) in a process of its own, for 1,000 and then 100,000 records in each of
// ACCOUNTS.DAT, BANKNOTE.DAT and OTHRNOTE.DAT. Prints the time per record and the peak resident
// size of each run; the text is written as it is made, so the peak must not grow with the files:
// exits non-zero when it grew by more than 1 MiB. Then the screen: the time to the first page and
// the peak resident size of the viewer in a pseudo-terminal, which holds the statement's lines (62
// columns each).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/pty_session.hpp"
#include "tests/test_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void writeFolder(long records) {
  std::ofstream("MISC.DAT", std::ios::binary)
      << "1500.25,0,2000.75,300.5,49.99,0\r\n"
         "\"STAMPS\",250.5,\"\",0,\"\",0,\"\",0,\"\",0,4101.99\r\n";
  std::ofstream accounts("ACCOUNTS.DAT", std::ios::binary);
  std::ofstream banks("BANKNOTE.DAT", std::ios::binary);
  std::ofstream others("OTHRNOTE.DAT", std::ios::binary);
  for (long n = 1; n <= records; ++n) {
    const std::string id = std::to_string(n);
    accounts << "\"INDIVIDUAL\",\"01-15-92\",\"ACCOUNT " << id
             << "\",\"1 MAIN STREET\",\"SPRINGFIELD\",\"IL\",\"62701\",12,125.25,24,3006\r\n";
    const std::string note =
        "\"LENDER " + id + "\",\"2 BANK PLAZA\",\"SPRINGFIELD\",\"IL\",\"62701\",\"CAR LOAN\",\"" +
        id + "-77\",\"03-15-91\",20000,\"03-15-96\",15000.5\r\n";
    banks << note;
    others << note;
  }
}

struct Run {
  double seconds = 0;
  double cpu = 0;  // user and system time of the program
  long peakKiB = 0;
  bool ok = false;
};

Run textRun(const std::string& program) {
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::execl(program.c_str(), program.c_str(), "--text", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return {std::chrono::duration<double>(Clock::now() - start).count(), cpu, usage.ru_maxrss,
          WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

long peakOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

Run screenRun(const std::string& program) {
  e2e::Launch launch(program);
  launch.cwd = fs::current_path().string();
  const auto start = Clock::now();
  e2e::PtySession s(launch);
  const bool shown = s.waitForText("PERSONAL FINANCIAL STATEMENT", std::chrono::seconds(120)) &&
                     s.waitForText("ESC = END", std::chrono::seconds(120));
  Run r{std::chrono::duration<double>(Clock::now() - start).count(), s.cpuSeconds(),
        peakOf(s.pid()), shown};
  s.send("\x1b");
  s.waitExit();
  return r;
}

}  // namespace

int main() {
  const std::string program = fs::absolute(STATEMENT).string();
  test::TempDir dir;
  bool flat = true;
  long smallPeak = 0;
  for (long records : {1000L, 100000L}) {
    writeFolder(records);
    const long total = 3 * records + 1;
    const Run text = textRun(program);
    if (records == 1000) smallPeak = text.peakKiB;
    std::printf(
        "--text, %6ld records per file: %7.3f s (CPU %.3f s), %5.2f us of CPU per record, peak %ld "
        "KiB%s\n",
        records, text.seconds, text.cpu, text.cpu * 1e6 / static_cast<double>(total), text.peakKiB,
        text.ok ? "" : " (FAILED)");
    if (!text.ok) flat = false;
    if (records != 1000 && text.peakKiB > smallPeak + 1024) {
      std::printf("  the peak grew with the files\n");
      flat = false;
    }
    const Run screen = screenRun(program);
    std::printf(
        "screen, %6ld records per file: first page after %.3f s (CPU %.3f s), peak %ld KiB%s\n",
        records, screen.seconds, screen.cpu, screen.peakKiB, screen.ok ? "" : " (never shown)");
  }
  return flat ? 0 : 1;
}
