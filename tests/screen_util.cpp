#include "screen_util.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "console.hpp"
#include "cp437.hpp"

namespace test {

std::string cells(int row, int col, int len) {
  std::string s;
  for (int c = col; c < col + len && c <= con::kCols; ++c) s += static_cast<char>(con::screen()[row - 1][c - 1].ch);
  return s;
}

con::Cell at(int row, int col) { return con::screen()[row - 1][col - 1]; }

std::string picture(const con::Screen& screen) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
  std::string out;
  for (const auto& row : screen) {
    for (const auto& cell : row) con::appendUtf8(out, con::cp437ToUnicode(cell.ch));
    out += '\n';
  }
  out += '\n';
  for (const auto& row : screen) {
    for (const auto& cell : row) {
      out += kDigits[cell.fg & 31];
      out += kDigits[cell.bg & 7];
    }
    out += '\n';
  }
  return out;
}

std::string compareGolden(const std::string& name) {
  const std::string path = std::string(VELMORA_GOLDEN_DIR) + "/" + name + ".txt";
  const std::string actual = picture(con::screen());
  const char* update = std::getenv("VELMORA_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return "no golden picture " + path + " (run with VELMORA_UPDATE_GOLDEN=1 to make it)";
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string expected = ss.str();
  if (expected == actual) return {};
  std::istringstream e(expected), a(actual);
  std::string el, al, report;
  for (int line = 1; std::getline(e, el) && std::getline(a, al); ++line) {
    if (el != al) {
      int row = line <= 25 ? line : line - 26;
      report += (line <= 25 ? "text row " : "colour row ") + std::to_string(row) + "\n  expected: " + el +
                "\n  actual:   " + al + "\n";
    }
  }
  return report.empty() ? "pictures differ in length" : report;
}

}  // namespace test
