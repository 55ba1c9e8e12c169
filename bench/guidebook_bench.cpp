// The reader on a real terminal, measured in a pseudo-terminal: bytes sent to go from the menu to a
// page and back, by key and by click; the time from a click to the next screen; CPU while a wait
// waits. Prints its figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/pty_figures.hpp"
#include "tests/e2e/pty_session.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

e2e::Launch reader(const std::string& colorterm = "") {
  e2e::Launch launch(GUIDEBOOK);
  launch.colorterm = colorterm;
  return launch;
}

std::string click(int row, int col) {
  const std::string at = "0;" + std::to_string(col) + ";" + std::to_string(row);
  return "\x1b[<" + at + "M\x1b[<" + at + "m";
}

bool shown(e2e::PtySession& s, const char* text) {
  bool ok = s.waitForText(text);
  s.settle(200ms);
  return ok;
}

bool atMenu(e2e::PtySession& s) {
  if (!shown(s, "C = TO CONTINUE")) return false;
  s.send("c");
  if (!shown(s, "P R O F E S S I O N A L")) return false;
  s.send(" ");
  return shown(s, "S E L E C T I O N");
}

// Bytes from sending `input` until the screen shows `text` and the output has settled.
std::size_t bytesFor(e2e::PtySession& s, const std::string& input, const char* text) {
  bench::clearOfTheMinuteTurn();
  const std::size_t mark = s.mark();
  s.send(input);
  shown(s, text);
  return s.outputSince(mark).size();
}

}  // namespace

int main() {
  for (const char* colorterm : {"", "truecolor"}) {
    e2e::PtySession s(reader(colorterm));
    if (!atMenu(s)) return 1;
    const char* mode = *colorterm ? "24-bit" : "16";
    std::printf("%s colour: title, introduction page and menu, %zu bytes in all\n", mode,
                s.output().size());
    std::printf("  key E, menu to page: %zu bytes\n", bytesFor(s, "e", "PERSONAL ASSETS"));
    std::printf("  space, page back to menu: %zu bytes\n", bytesFor(s, " ", "S E L E C T I O N"));
    std::printf("  click on E, menu to page: %zu bytes\n",
                bytesFor(s, click(12, 15), "PERSONAL ASSETS"));
    std::printf("  click on HIT SPACE BAR, back to menu: %zu bytes\n",
                bytesFor(s, click(20, 25), "S E L E C T I O N"));
  }

  {
    // Click to the last byte of the next screen, both ways, 20 times each.
    e2e::PtySession s(reader());
    if (!atMenu(s)) return 1;
    std::vector<double> toPage, toMenu;
    for (int i = 0; i < 20; ++i) {
      for (bool page : {true, false}) {
        bench::clearOfTheMinuteTurn();
        const std::size_t mark = s.mark();
        const auto sent = Clock::now();
        s.send(page ? click(12, 15) : click(20, 25));
        s.waitFor([&](const e2e::VirtualScreen& v) {
          return s.output().size() > mark &&
                 v.contains(page ? "PERSONAL ASSETS" : "S E L E C T I O N");
        });
        s.settle(50ms);
        (page ? toPage : toMenu)
            .push_back(std::chrono::duration<double, std::milli>(s.lastOutputAt() - sent).count());
      }
    }
    for (auto* v : {&toPage, &toMenu}) {
      std::sort(v->begin(), v->end());
      std::printf("click to the whole next screen (%s): median %.2f ms, worst %.2f ms\n",
                  v == &toPage ? "menu to page" : "page to menu", (*v)[v->size() / 2], v->back());
    }
  }

  {
    e2e::PtySession s(reader());
    if (!atMenu(s)) return 1;
    const double before = s.cpuSeconds();
    s.pump(10s);
    const double used = s.cpuSeconds() - before;
    std::printf("CPU while the menu waits for 10 s: %.3f s (%.2f%%, target 0.0%%)\n", used,
                used * 10);
  }
  return 0;
}
