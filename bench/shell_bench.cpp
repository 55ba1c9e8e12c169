// The shell on a real terminal, measured in a pseudo-terminal: bytes sent for the first menu
// screen and for keys, CPU while waiting, and how soon Esc is acted on. Prints its figures.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/pty_figures.hpp"
#include "tests/e2e/pty_session.hpp"
#include "tests/test_dir.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

e2e::Launch shellIn(const std::filesystem::path& dir, const std::string& colorterm = "") {
  e2e::Launch launch(std::vector<std::string>{SHELL_DEMO, "creditors"});
  launch.cwd = dir.string();
  launch.colorterm = colorterm;
  launch.env.push_back({"PATH", (dir / "bin").string()});
  return launch;
}

// Waits for the menu's last line, then lets output settle for 300 ms so that later byte counts
// start after the whole menu; the settle happens even when the text never came, and the result
// says only whether it came.
bool ready(e2e::PtySession& s) {
  bool ok = s.waitForText("ESC - RETURN TO THE MENU");
  s.settle(300ms);
  return ok;
}

}  // namespace

int main() {
  const test::TempDir scratch;
  const std::filesystem::path& dir = scratch.path();

  // An empty COLORTERM is reported as 16 colours and "truecolor" as 24-bit; each pass starts a
  // fresh session, so output() at this point holds everything sent since launch.
  for (const char* colorterm : {"", "truecolor"}) {
    e2e::PtySession s(shellIn(dir, colorterm));
    if (!ready(s)) return 1;
    std::printf(
        "first menu screen, %s colour: %zu bytes (target at most 2,100 where terminfo lists rep)\n",
        *colorterm ? "24-bit" : "16", s.output().size());
    bench::clearOfTheMinuteTurn();
    // The mark sets where outputSince starts, so each figure counts only the bytes that answer the
    // key sent after it.
    std::size_t mark = s.mark();
    s.send("x");
    s.settle(200ms);
    std::printf("  a wrong key at the menu: %zu bytes (%s)\n", s.outputSince(mark).size(),
                s.outputSince(mark) == "\a" ? "the bell alone" : "more than the bell");
    bench::clearOfTheMinuteTurn();
    mark = s.mark();
    s.send("a");
    s.waitForText("TEST FORM");
    s.settle(200ms);
    std::printf("  A, menu to work screen: %zu bytes\n", s.outputSince(mark).size());
    bench::clearOfTheMinuteTurn();
    mark = s.mark();
    // Space on the test form returns to the menu, and ready() waits for the menu's last line
    // again.
    s.send(" ");
    ready(s);
    std::printf("  back from the form to the menu: %zu bytes\n", s.outputSince(mark).size());
  }

  {
    e2e::PtySession s(shellIn(dir));
    if (!ready(s)) return 1;
    const double before = s.cpuSeconds();
    s.pump(10s);
    const double used = s.cpuSeconds() - before;
    // The program's CPU over 10 seconds is turned into a percentage as used / 10 × 100, which is
    // used × 10: for example, 0.05 s gives 0.50%.
    std::printf("CPU while waiting at the menu for 10 s: %.3f s (%.2f%%)\n", used, used * 10);
  }

  std::vector<double> latencies;
  for (int i = 0; i < 10; ++i) {
    // Each round needs its own session because Esc at the menu ends the program, which is then
    // reaped by waitExit.
    e2e::PtySession s(shellIn(dir));
    if (!ready(s)) return 1;
    bench::clearOfTheMinuteTurn();
    const std::size_t mark = s.mark();
    const auto sent = Clock::now();
    s.send("\x1b");
    // This waits up to 5 s for any byte past the mark; the latency is taken from lastOutputAt
    // rather than from when the wait returned.
    s.waitFor([&](const e2e::VirtualScreen&) { return s.output().size() > mark; }, 5s);
    latencies.push_back(std::chrono::duration<double, std::milli>(s.lastOutputAt() - sent).count());
    s.waitExit();
  }
  double worst = 0, sum = 0;
  for (double l : latencies) {
    worst = std::max(worst, l);
    sum += l;
  }
  std::printf(
      "Esc at the menu to the program's answer: mean %.1f ms, worst %.1f ms (target 30 ms)\n",
      sum / static_cast<double>(latencies.size()), worst);
  return 0;
}
