// The note review over a large data file on a scripted console: time per note (each kept note
// is written to TEMP.DAT with its own system call) and peak memory, which must not grow with the
// file. Runs 100 notes, then 100,000 notes, in one process; prints the figures and exits non-zero
// when the peak resident size grew by more than 1 MiB.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "console.hpp"
#include "note_program.hpp"
#include "test_dir.hpp"

namespace {

// Gives the space bar for every note, then Esc at the end of the file; nothing is kept in memory.
class KeepEveryNotePort : public con::Port {
 public:
  explicit KeepEveryNotePort(long notes) : spaces_(notes) {}
  void present(const con::Screen&, int, int, bool) override {}
  con::Event wait(con::Clock::time_point) override { return next(); }
  con::Event waitForever() override { return next(); }
  con::Clock::time_point now() override { return con::Clock::time_point{} + std::chrono::hours(24 * 365 * 30); }
  void beginToneGroup() override {}
  void tone(double, double) override {}
  void finishTones() override {}
  void bell() override {}
  void enableMouse(bool) override {}
  void startProgram(const std::string&) override {}

 private:
  con::Event next() {
    con::Event e;
    e.kind = con::Event::Kind::Key;
    e.key.assign(1, given_++ < spaces_ ? ' ' : '\x1b');
    return e;
  }
  long spaces_;
  long given_ = 0;
};

long peakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Reviews a file of n notes, keeping every one; returns the seconds it took.
double review(long n) {
  {
    std::ofstream out("OTHRNOTE.DAT", std::ios::binary);
    for (long i = 0; i < n; ++i) {
      out << "\"FIRST NATIONAL CREDIT UNION " << i << "\",\"1200 ELM STREET, SUITE 4\",\"SPRINGFIELD\",\"il\","
          << "\"62701\",\"CAR\",\"ACCT-" << i << "\",\"03-15-92\",12500.75,\"03-15-97\",8431.2\r\n";
    }
  }
  con::install(std::make_unique<KeepEveryNotePort>(n));
  con::setErrorHandler([](int code) {
    std::fprintf(stderr, "console error %d\n", code);
    std::exit(2);
  });
  auto start = std::chrono::steady_clock::now();
  notes::reviewNotes(notes::kCreditorNotes);
  auto end = std::chrono::steady_clock::now();
  con::uninstall();
  if (std::filesystem::file_size("OTHRNOTE.DAT") == 0 || std::filesystem::exists("TEMP.DAT")) {
    std::fprintf(stderr, "the review did not rewrite the data file\n");
    std::exit(2);
  }
  return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main() {
  double small = 0, large = 0;
  long smallPeak = 0, largePeak = 0;
  {
    const test::TempDir scratch;
    small = review(100);
    smallPeak = peakKiB();
    large = review(100000);
    largePeak = peakKiB();
  }

  std::printf("review of 100 notes:     %8.2f us per note, peak RSS %ld KiB\n", small / 100 * 1e6, smallPeak);
  std::printf("review of 100000 notes:  %8.2f us per note, peak RSS %ld KiB\n", large / 100000 * 1e6, largePeak);
  std::printf("peak RSS growth: %ld KiB (limit 1024 KiB)\n", largePeak - smallPeak);
  return largePeak - smallPeak <= 1024 ? 0 : 1;
}
