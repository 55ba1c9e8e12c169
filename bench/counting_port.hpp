// For the byte benchmarks: a scripted console whose every screen goes through the terminal's screen
// writer, recording how many bytes each present would send; a program run on it; and small figures
// over such counts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/console/console.hpp"
#include "kit/console/scripted_port.hpp"
#include "kit/console/terminal/screen_writer.hpp"

namespace bench {

class CountingPort : public con::ScriptedPort {
 public:
  explicit CountingPort(con::term::ColorMode mode)
      : con::ScriptedPort(con::localTime(1992, 12, 10, 9, 5, 30)), writer_(options(mode)) {}
  void present(const con::Screen& screen, int row, int col, bool visible) override {
    bytes.push_back(writer_.render(screen, row, col, visible).size());
  }
  std::vector<std::size_t> bytes;

 private:
  static con::term::WriterOptions options(con::term::ColorMode mode) {
    con::term::WriterOptions o;
    o.colors = mode;
    return o;
  }
  con::term::ScreenWriter writer_;
};

// The bytes of each present the program makes on a counting console while script is typed, until
// the script runs out (which stops the program there) or the program returns.
template <class Program>
std::vector<std::size_t> presentsWhileTyping(con::term::ColorMode mode, const std::string& script,
                                             Program program) {
  auto owned = std::make_unique<CountingPort>(mode);
  CountingPort* port = owned.get();
  con::install(std::move(owned));
  port->keys(script);
  try {
    program();
  } catch (const con::ScriptEnd&) {
  }
  std::vector<std::size_t> bytes = port->bytes;
  con::uninstall();
  return bytes;
}

inline double mean(const std::vector<std::size_t>& bytes) {
  std::size_t total = 0;
  for (std::size_t b : bytes) total += b;
  return bytes.empty() ? 0.0 : double(total) / double(bytes.size());
}

inline std::size_t largest(const std::vector<std::size_t>& bytes) {
  return bytes.empty() ? 0 : *std::max_element(bytes.begin(), bytes.end());
}

// The counts on a line of their own, one per character typed.
inline void printEach(const std::vector<std::size_t>& bytes) {
  std::printf("  per character:");
  for (std::size_t b : bytes) std::printf(" %zu", b);
  std::printf("\n");
}

}  // namespace bench
