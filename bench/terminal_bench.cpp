// The terminal back end's figures, measured on the built programs in a pseudo-terminal: bytes for
// the first full screen (the console demo, and a record program menu when the shell demo is
// built), bytes for one changed cell, how long a lone Esc takes to reach the program (against an
// ordinary key), and CPU used while idle. Also the screen writer alone on every screen picture,
// against the fewest bytes a row-by-row drawing needs with one-byte repeats.
//
//   terminal_bench [--idle-seconds N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/pty_figures.hpp"
#include "kit/console/cp437.hpp"
#include "kit/console/terminal/key_decoder.hpp"
#include "kit/console/terminal/screen_writer.hpp"
#include "tests/e2e/pty_session.hpp"
#include "tests/screen_util.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using bench::Stats;
using bench::stats;

e2e::Launch launch(const std::string& program, const std::string& colorterm) {
  e2e::Launch l(program);
  l.colorterm = colorterm;
  return l;
}

std::size_t firstScreenBytes(const std::string& program, const std::string& colorterm,
                             const std::string& lastText) {
  e2e::PtySession s(launch(program, colorterm));
  if (!s.waitForText(lastText)) return 0;
  s.settle(300ms);
  return s.output().size();
}

// Milliseconds from writing a key to the screen showing it, `rounds` times.
std::vector<double> keyLatency(e2e::PtySession& s, const std::string& key, const std::string& shown,
                               int rounds) {
  std::vector<double> ms;
  for (int i = 0; i < rounds; ++i) {
    s.send("!");  // something else first, so that the key's arrival shows
    s.waitFor([](const e2e::VirtualScreen& v) { return v.text(17, 7, 2) == "21"; });
    s.settle(50ms);
    auto sent = Clock::now();
    s.send(key);
    if (!s.waitFor(
            [&](const e2e::VirtualScreen& v) { return v.text(17, 7, shown.size()) == shown; })) {
      continue;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(s.lastOutputAt() - sent).count());
  }
  return ms;
}

// The shortest move between two cells with autowrap off: the full address, or a horizontal step
// (CR, backspaces, CUF, CUB, CHA, CR and CUF) with a vertical one (line feeds, CUD, CUU, VPA).
int moveBytes(int fromRow, int fromCol, int row, int col) {
  auto digits = [](int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; };
  auto csi = [&](int n) { return 3 + (n == 1 ? 0 : digits(n)); };
  const int cup = row == 1 && col == 1 ? 3 : 3 + digits(row) + (col == 1 ? 0 : 1 + digits(col));
  const int dr = row - fromRow, dc = col - fromCol;
  int v = 0, h = 0;
  if (dr > 0) v = std::min({dr, csi(dr), csi(row)});
  if (dr < 0) v = std::min(csi(-dr), csi(row));
  if (dc > 0) h = std::min(csi(dc), csi(col));
  if (dc < 0) h = std::min({-dc, csi(-dc), csi(col), col == 1 ? 1 : 1 + csi(col - 1)});
  return std::min(cup, v + h);
}

// The fewest bytes that draw a screen row by row from a cleared one, as a yardstick for the
// writer: the clear (in the best background), then each run of one glyph in one colour that the
// clear did not already draw, its glyph (repeated with rep where it is one byte and that is
// shorter), the shortest colour change before it and the shortest move to it.
std::size_t floorBytes(const con::Screen& s, bool repeat) {
  auto digits = [](int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; };
  auto csi = [&](int n) { return 3 + (n == 1 ? 0 : digits(n)); };
  auto glyphBytes = [](const con::Cell& c) {
    char32_t g = c.ch == 0 ? U' ' : con::cp437ToUnicode(c.ch);
    return g < 0x80 ? 1 : g < 0x800 ? 2 : 3;
  };
  auto blank = [](const con::Cell& c) { return c.ch == 0 || c.ch == ' ' || c.ch == 255; };
  std::size_t best = SIZE_MAX;
  for (int clearBg = 0; clearBg < 8; ++clearBg) {
    std::size_t bytes = 4 + 7;  // "ESC [ 4 n m", then "ESC [ H ESC [ 2 J"
    int fg = 7, bg = clearBg, blink = 0;
    int row = 1, col = 1;
    for (int r = 0; r < con::kRows; ++r) {
      int c = 0;
      while (c < con::kCols) {
        const con::Cell& cell = s[r][c];
        if (blank(cell) && (cell.bg & 7) == clearBg) {
          ++c;
          continue;
        }
        int n = 1;
        while (c + n < con::kCols && (blank(cell) ? blank(s[r][c + n]) && s[r][c + n].bg == cell.bg
                                                  : s[r][c + n] == cell)) {
          ++n;
        }
        if (row != r + 1 || col != c + 1)
          bytes += static_cast<std::size_t>(moveBytes(row, col, r + 1, c + 1));
        int changes = 0;
        if (!blank(cell) && (cell.fg & 15) != fg) changes += 2;
        if ((cell.bg & 7) != bg) changes += 2;
        if (!blank(cell) && (cell.fg >= 16) != blink) changes += blink ? 2 : 1;
        if (changes > 0) bytes += 3 + static_cast<std::size_t>(changes) + (changes > 2 ? 1 : 0);
        if (!blank(cell)) {
          fg = cell.fg & 15;
          blink = cell.fg >= 16;
        }
        bg = cell.bg & 7;
        int g = glyphBytes(cell);
        // Only a glyph of one byte is counted as repeated: no terminal repeats more reliably.
        bytes += static_cast<std::size_t>(
            repeat && n > 1 && g == 1 ? std::min(n * g, g + csi(n - 1)) : n * g);
        row = r + 1;
        col = std::min(c + n + 1, con::kCols);  // autowrap off: the cursor stays on the last column
        c += n;
      }
    }
    best = std::min(best, bytes);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  int idleSeconds = 10;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--idle-seconds") == 0) idleSeconds = std::atoi(argv[i + 1]);
  }

  std::printf("First full screen, bytes (from start, modes and alternate screen included):\n");
  for (const char* ct : {"", "truecolor"}) {
    const char* mode = *ct ? "24-bit colour" : "16 colours";
    std::printf("  console demo, %-14s %6zu\n", mode, firstScreenBytes(CONSOLE_DEMO, ct, "q quit"));
  }

  std::printf(
      "Screen writer alone, every screen picture, 16 colours, bytes: the writer (no repeat),\n"
      "the row-by-row floor with one-byte repeats (target: within 3%% of the floor):\n");
  for (const char* name :
       {"chattels-menu", "creditors-menu", "lenders-menu", "receivables-menu", "chattels-work",
        "creditors-work", "lenders-work", "receivables-work", "creditors-entry-form",
        "lenders-entry-form", "creditors-review", "lenders-review", "guidebook-title",
        "guidebook-menu", "guidebook-page"}) {
    auto s = test::goldenScreen(name);
    if (!s) continue;
    const std::size_t bytes = con::term::ScreenWriter().render(*s, 1, 1, false).size();
    const std::size_t floor = floorBytes(*s, true);
    const bool met = bytes * 100 <= floor * 103;
    std::printf("  %-22s %6zu %6zu  %+5.1f%%  %s\n", name, bytes, floor,
                100.0 * (static_cast<double>(bytes) / static_cast<double>(floor) - 1),
                met ? "met" : "MISSED");
  }
  std::printf("  creditors-menu, 24-bit and 8 colours; narrow (a locale without UTF-8):");
  if (auto s = test::goldenScreen("creditors-menu")) {
    for (auto mode : {con::term::ColorMode::TrueColor, con::term::ColorMode::Indexed8}) {
      con::term::WriterOptions o;
      o.colors = mode;
      std::printf(" %zu", con::term::ScreenWriter(o).render(*s, 1, 1, false).size());
    }
    con::term::WriterOptions narrow;
    narrow.narrow = true;
    narrow.enterLineDrawing = "\x1b(0";
    narrow.exitLineDrawing = "\x1b(B";
    for (char c : std::string("jklmnqtuvwx")) narrow.lineDrawing[static_cast<std::size_t>(c)] = c;
    std::printf("; %zu", con::term::ScreenWriter(narrow).render(*s, 1, 1, false).size());
  }
  std::printf("\n");

  e2e::PtySession s{e2e::Launch(CONSOLE_DEMO)};
  if (!s.waitForText("q quit")) {
    std::printf("the demo did not start\n");
    return 1;
  }
  s.settle(300ms);
  std::vector<double> cell;
  for (int i = 0; i < 10; ++i) {
    std::size_t mark = s.mark();
    s.send("c");
    s.settle(100ms);
    cell.push_back(static_cast<double>(s.outputSince(mark).size()));
  }
  Stats c = stats(cell);
  std::printf("One changed cell, bytes: min %.0f, median %.0f, max %.0f\n", c.min, c.median, c.max);

  Stats esc = stats(keyLatency(s, "\x1b", "1B", 20));
  Stats plain = stats(keyLatency(s, "x", "78", 20));
  std::printf("Key to screen through the pty, ms (min / median / max):\n");
  std::printf("  lone Esc   %6.1f %6.1f %6.1f   (held %lld ms for a sequence's next byte)\n",
              esc.min, esc.median, esc.max,
              static_cast<long long>(con::term::KeyDecoder::kEscTimeout.count()));
  std::printf("  plain key  %6.1f %6.1f %6.1f\n", plain.min, plain.median, plain.max);

  s.settle(300ms);
  double before = s.cpuSeconds();
  auto start = Clock::now();
  s.pump(std::chrono::seconds(idleSeconds));
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  double used = s.cpuSeconds() - before;
  std::printf("Idle for %.1f s: %.3f s CPU (%.2f%%)\n", seconds, used, 100.0 * used / seconds);
  s.send("q");
  s.waitExit();
  return 0;
}
