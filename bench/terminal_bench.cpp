// The terminal back end's figures, measured on the built programs in a pseudo-terminal: bytes for
// the first full screen (the console demo, and a record program menu when the shell demo is
// built), bytes for one changed cell, how long a lone Esc takes to reach the program (against an
// ordinary key), and CPU used while idle. Also the screen writer alone on the menu pictures.
//
//   terminal_bench [--idle-seconds N]
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cp437.hpp"
#include "pty_session.hpp"
#include "terminal/key_decoder.hpp"
#include "terminal/screen_writer.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Stats {
  double min, median, max;
};

Stats stats(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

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
    if (!s.waitFor([&](const e2e::VirtualScreen& v) { return v.text(17, 7, shown.size()) == shown; })) {
      continue;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(s.lastOutputAt() - sent).count());
  }
  return ms;
}

std::optional<con::Screen> golden(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.size() < 51) return std::nullopt;
  con::Screen s{};
  for (int r = 0; r < con::kRows; ++r) {
    const std::string& g = lines[static_cast<std::size_t>(r)];
    std::size_t i = 0;
    for (int c = 0; c < con::kCols && i < g.size(); ++c) {
      unsigned char b = static_cast<unsigned char>(g[i]);
      int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
      for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(g[i + k]) & 0x3F);
      i += static_cast<std::size_t>(len);
      auto digit = [](char d) { return d <= '9' ? d - '0' : d - 'a' + 10; };
      const std::string& colours = lines[static_cast<std::size_t>(26 + r)];
      s[r][c] = con::Cell{con::unicodeToCp437(cp).value_or(' '),
                          static_cast<std::uint8_t>(digit(colours[static_cast<std::size_t>(2 * c)])),
                          static_cast<std::uint8_t>(digit(colours[static_cast<std::size_t>(2 * c + 1)]))};
    }
  }
  return s;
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

  std::printf("Screen writer alone, menu pictures, bytes (16 colours / 24-bit / 8 colours):\n");
  for (const char* name : {"chattels-menu", "creditors-menu", "creditors-entry-form"}) {
    auto s = golden(std::string(VELMORA_GOLDEN_DIR) + "/" + name + ".txt");
    if (!s) continue;
    std::printf("  %-22s", name);
    for (auto mode : {con::term::ColorMode::Indexed16, con::term::ColorMode::TrueColor,
                      con::term::ColorMode::Indexed8}) {
      con::term::WriterOptions o;
      o.colors = mode;
      con::term::ScreenWriter w(o);
      std::printf(" %6zu", w.render(*s, 1, 1, false).size());
    }
    std::printf("\n");
  }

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
  std::printf("  lone Esc   %6.1f %6.1f %6.1f   (held %lld ms for a sequence's next byte)\n", esc.min,
              esc.median, esc.max,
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
