// The reviews of the record programs over large data files on a scripted console: time per record
// (each kept record is written to TEMP.DAT with its own system call) and peak memory, which must
// not grow with the file. Each program runs in a process of its own: 100 records, then 100,000
// records; the bench prints the figures and exits non-zero when a peak resident size grew by more
// than 1 MiB.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/keep_every_record_port.hpp"
#include "kit/console/console.hpp"
#include "notes/note_program.hpp"
#include "receivables/receivable_program.hpp"
#include "tests/test_dir.hpp"

namespace {

using bench::KeepEveryRecordPort;

long peakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct Program {
  const char* records;  // what the program keeps, for the figures
  const char* dataFile;
  void (*writeLine)(std::ofstream& out, long i);
  void (*review)();
};

const Program kPrograms[] = {
    {"notes", "OTHRNOTE.DAT",
     [](std::ofstream& out, long i) {
       out << "\"FIRST NATIONAL CREDIT UNION " << i
           << "\",\"1200 ELM STREET, SUITE 4\",\"SPRINGFIELD\",\"il\","
           << "\"62701\",\"CAR\",\"ACCT-" << i
           << "\",\"03-15-92\",12500.75,\"03-15-97\",8431.2\r\n";
     },
     [] { notes::reviewNotes(notes::kCreditorNotes); }},
    {"accounts", "ACCOUNTS.DAT",
     [](std::ofstream& out, long i) {
       out << "\"COMPANY\",\"03-15-92\",\"FIRST NATIONAL CREDIT UNION " << i
           << "\",\"1200 ELM STREET, SUITE 4\","
           << "\"SPRINGFIELD\",\"il\",\"62701\",12,1250.5,36,1\r\n";
     },
     receivables::reviewAccounts},
};

// Reviews a file of n records, keeping every one; returns the seconds it took.
double review(const Program& program, long n) {
  {
    std::ofstream out(program.dataFile, std::ios::binary);
    for (long i = 0; i < n; ++i) program.writeLine(out, i);
  }
  con::install(std::make_unique<KeepEveryRecordPort>(n));
  con::setErrorHandler([](int code) {
    std::fprintf(stderr, "console error %d\n", code);
    std::exit(2);
  });
  auto start = std::chrono::steady_clock::now();
  program.review();
  auto end = std::chrono::steady_clock::now();
  con::uninstall();
  if (std::filesystem::file_size(program.dataFile) == 0 || std::filesystem::exists("TEMP.DAT")) {
    std::fprintf(stderr, "the review did not rewrite the data file\n");
    std::exit(2);
  }
  return std::chrono::duration<double>(end - start).count();
}

// One program's figures, in a process of its own so that its peak is its own.
int measure(const Program& program) {
  const test::TempDir scratch;
  const double small = review(program, 100);
  const long smallPeak = peakKiB();
  const double large = review(program, 100000);
  const long largePeak = peakKiB();
  std::printf("review of 100 %s:     %8.2f us per record, peak RSS %ld KiB\n", program.records,
              small / 100 * 1e6, smallPeak);
  std::printf("review of 100000 %s:  %8.2f us per record, peak RSS %ld KiB\n", program.records,
              large / 100000 * 1e6, largePeak);
  std::printf("peak RSS growth: %ld KiB (limit 1024 KiB)\n", largePeak - smallPeak);
  std::fflush(stdout);
  return largePeak - smallPeak <= 1024 ? 0 : 1;
}

}  // namespace

int main() {
  int worst = 0;
  for (const Program& program : kPrograms) {
    const pid_t pid = fork();
    if (pid == 0) _exit(measure(program));
    int status = 0;
    waitpid(pid, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 3;
    if (code > worst) worst = code;
  }
  return worst;
}
