// The screen writer's CPU time on the screens of a review: the note review over 100,000 records,
// every screen it presents rendered by the writer (16 colours) as the terminal port does, against
// the same review whose screens go nowhere. The difference is the writer's share of each record.
// With --pty, also the built `creditors` reviewing 100,000 records in a pseudo-terminal: the
// program's whole CPU time (user and system) per record.
//
//   screen_writer_bench [--pty]
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/keep_every_record_port.hpp"
#include "kit/console/console.hpp"
#include "kit/console/terminal/screen_writer.hpp"
#include "notes/note_program.hpp"
#include "tests/e2e/pty_session.hpp"
#include "tests/test_dir.hpp"

namespace {

constexpr long kRecords = 100000;

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Gives the space bar for every record, then Esc; each screen presented goes through the writer
// when there is one.
class ReviewPort : public bench::KeepEveryRecordPort {
 public:
  ReviewPort(long records, bool render) : KeepEveryRecordPort(records), render_(render) {}
  void present(const con::Screen& screen, int row, int col, bool visible) override {
    if (!render_) return;
    out_.clear();
    writer_.render(screen, row, col, visible, out_);
    bytes += out_.size();
    ++presents;
  }

  std::size_t bytes = 0;
  long presents = 0;

 private:
  bool render_;
  con::term::ScreenWriter writer_;
  std::string out_;
};

std::string noteLine(long i) {
  return "\"FIRST NATIONAL CREDIT UNION " + std::to_string(i) + "\",\"" +
         std::to_string(1200 + i % 977) + " ELM STREET, SUITE " + std::to_string(i % 40) +
         "\",\"SPRINGFIELD\",\"IL\",\"627" + std::to_string(10 + i % 90) + "\",\"CAR\",\"ACCT-" +
         std::to_string(i) + "\",\"03-15-92\"," + std::to_string(12500 + i % 5000) +
         ".75,\"03-15-97\"," + std::to_string(8431 + i % 3000) + ".2\r\n";
}

void writeNotes(long n) {
  std::ofstream out("OTHRNOTE.DAT", std::ios::binary);
  for (long i = 0; i < n; ++i) out << noteLine(i);
}

// CPU seconds of one review of n records.
double review(long n, bool render, std::size_t* bytes, long* presents) {
  writeNotes(n);
  auto owned = std::make_unique<ReviewPort>(n, render);
  ReviewPort* port = owned.get();
  con::install(std::move(owned));
  const double start = cpuSeconds();
  notes::reviewNotes(notes::kCreditorNotes);
  const double used = cpuSeconds() - start;
  if (bytes) *bytes = port->bytes;
  if (presents) *presents = port->presents;
  con::uninstall();
  return used;
}

void inPty(const std::filesystem::path& dir) {
  writeNotes(kRecords);
  e2e::Launch launch(CREDITORS);
  launch.cwd = dir.string();
  e2e::PtySession s(launch);
  if (!s.waitForText("ANY OTHER CURRENTLY DUE NOTE")) {
    std::printf("creditors did not start\n");
    return;
  }
  s.send("b");
  if (!s.waitForText("FIRST NATIONAL CREDIT UNION 0 ")) {
    std::printf("the review did not start\n");
    return;
  }
  s.settle(std::chrono::milliseconds(100));
  const double before = s.cpuSeconds();
  const std::string spaces(1000, ' ');
  for (long sent = 1; sent < kRecords; sent += 1000) {
    s.send(spaces.substr(0, static_cast<std::size_t>(std::min<long>(1000, kRecords - sent))));
    s.waitForText("CREDIT UNION " + std::to_string(std::min<long>(sent + 999, kRecords - 1)) + " ",
                  std::chrono::seconds(60));
  }
  s.settle(std::chrono::milliseconds(300));
  const double used = s.cpuSeconds() - before;
  std::printf("creditors in a pseudo-terminal, review of %ld notes: %.2f us CPU per record\n",
              kRecords, used / static_cast<double>(kRecords - 1) * 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  const test::TempDir scratch;
  con::setErrorHandler([](int code) {
    std::fprintf(stderr, "console error %d\n", code);
    std::exit(2);
  });
  const double bare = review(kRecords, false, nullptr, nullptr);
  std::size_t bytes = 0;
  long presents = 0;
  const double drawn = review(kRecords, true, &bytes, &presents);
  const double n = static_cast<double>(kRecords);
  std::printf(
      "note review of %ld records, CPU per record: %.2f us without a terminal, %.2f us with every "
      "screen rendered; the writer %.2f us (%ld screens, %.0f bytes per record)\n",
      kRecords, bare / n * 1e6, drawn / n * 1e6, (drawn - bare) / n * 1e6, presents,
      static_cast<double>(bytes) / n);
  if (argc > 1 && std::strcmp(argv[1], "--pty") == 0) inPty(scratch.path());
  return 0;
}
