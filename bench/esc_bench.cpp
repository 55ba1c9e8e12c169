// How long a lone Esc takes from the keyboard to the next screen, in a pseudo-terminal that speaks
// the progressive keyboard protocol (it answers the query, and Esc then comes as "CSI 27 u") and in
// one that does not (a bare Esc byte, told from the start of a sequence only by a pause); a plain
// key in each for comparison. The console demo shows each key it gets.
//
//   esc_bench [--rounds N]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/pty_figures.hpp"
#include "kit/console/terminal/key_decoder.hpp"
#include "tests/e2e/pty_session.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using bench::Stats;
using bench::stats;

// Milliseconds from writing a key to the last byte of the screen that shows it, `rounds` times.
std::vector<double> keyToScreen(e2e::PtySession& s, const std::string& key,
                                const std::string& shown, int rounds) {
  std::vector<double> ms;
  for (int i = 0; i < rounds; ++i) {
    s.send("!");  // something else first, so that the key's arrival shows
    s.waitFor([](const e2e::VirtualScreen& v) { return v.text(17, 7, 2) == "21"; });
    s.settle(50ms);
    const auto sent = Clock::now();
    s.send(key);
    if (!s.waitFor(
            [&](const e2e::VirtualScreen& v) { return v.text(17, 7, shown.size()) == shown; }))
      continue;
    s.settle(30ms);
    ms.push_back(std::chrono::duration<double, std::milli>(s.lastOutputAt() - sent).count());
  }
  return ms;
}

void row(const char* what, const Stats& s) {
  std::printf("  %-34s %6.2f %6.2f %6.2f\n", what, s.min, s.median, s.max);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 30;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  std::printf("Key to screen through a pty, ms (min / median / max), %d rounds each:\n", rounds);
  for (bool protocol : {true, false}) {
    e2e::Launch launch(CONSOLE_DEMO);
    launch.keyboardProtocol = protocol;
    e2e::PtySession s(launch);
    if (!s.waitForText("q quit")) {
      std::printf("the demo did not start\n");
      return 1;
    }
    if (protocol && !s.waitFor([&](const e2e::VirtualScreen&) { return s.keyboardDepth() == 1; })) {
      std::printf("the keyboard protocol was not pushed\n");
      return 1;
    }
    s.settle(300ms);
    if (protocol) {
      row("keyboard protocol: Esc (CSI 27 u)", stats(keyToScreen(s, "\x1b[27u", "1B", rounds)));
      row("keyboard protocol: plain key", stats(keyToScreen(s, "x", "78", rounds)));
    } else {
      row("no protocol: lone Esc byte", stats(keyToScreen(s, "\x1b", "1B", rounds)));
      row("no protocol: plain key", stats(keyToScreen(s, "x", "78", rounds)));
    }
    s.send("q");
    s.waitExit();
  }
  std::printf("(a lone Esc byte is held %lld ms for a sequence's next byte)\n",
              static_cast<long long>(con::term::KeyDecoder::kEscTimeout.count()));
  return 0;
}
