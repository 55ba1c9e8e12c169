/*
 * Reads the console's screen for tests and checks it against golden pictures kept as text files
 * under VELMORA_GOLDEN_DIR. picture turns a screen into code page 437 glyphs written as UTF-8,
 * then a blank line, then two digits per cell for its colours. compareGoldenText writes or checks
 * that text. goldenScreen parses a picture file back into a Screen.
 */
#include "tests/screen_util.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "kit/console/console.hpp"
#include "kit/console/cp437.hpp"

namespace test {

namespace {

std::string goldenPath(const std::string& name) {
  return std::string(VELMORA_GOLDEN_DIR) + "/" + name + ".txt";
}

}  // namespace

// Row and column are 1-based, and the run stops at column kCols: column 79 with length 5 gives two
// characters.
std::string cells(int row, int col, int len) {
  std::string s;
  for (int c = col; c < col + len && c <= con::kCols; ++c)
    s += static_cast<char>(con::screen()[row - 1][c - 1].ch);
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
      // Masking keeps each index inside kDigits. Foreground 15 shows as 'f' and 20 as 'k'; the
      // background uses only its low three bits.
      out += kDigits[cell.fg & 31];
      out += kDigits[cell.bg & 7];
    }
    out += '\n';
  }
  return out;
}

std::string compareGolden(const std::string& name) { return compareGolden(name, con::screen()); }

std::string compareGolden(const std::string& name, const con::Screen& screen) {
  return compareGoldenText(name, picture(screen), 25);
}

std::string compareGoldenText(const std::string& name, const std::string& actual, int firstPart) {
  const std::string path = goldenPath(name);
  const char* update = std::getenv("VELMORA_UPDATE_GOLDEN");
  // In update mode the picture is written and agreement is reported, so the comparison cannot
  // fail.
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
      int row = line <= firstPart ? line : line - firstPart - 1;
      report += (line <= firstPart ? "text row " : "colour row ") + std::to_string(row) +
                "\n  expected: " + el + "\n  actual:   " + al + "\n";
    }
  }
  // An empty report means every line both texts share agrees, so they differ only in length.
  return report.empty() ? "pictures differ in length" : report;
}

std::optional<con::Screen> goldenScreen(const std::string& name) {
  std::ifstream in(goldenPath(name), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The file needs the glyph rows, the blank line and the colour rows. A missing file reads no
  // lines and gives nothing.
  if (lines.size() < 2 * con::kRows + 1) return std::nullopt;
  auto digit = [](char d) { return static_cast<std::uint8_t>(d <= '9' ? d - '0' : d - 'a' + 10); };
  con::Screen s{};
  for (int r = 0; r < con::kRows; ++r) {
    const std::string& glyphs = lines[static_cast<std::size_t>(r)];
    const std::string& colours = lines[static_cast<std::size_t>(con::kRows + 1 + r)];
    std::size_t i = 0;
    for (int c = 0; c < con::kCols && i < glyphs.size(); ++c) {
      unsigned char b = static_cast<unsigned char>(glyphs[i]);
      // Decodes UTF-8 by its lead byte. The bytes E2 94 80 give length 3 and start cp at 2, then
      // 0x94, then 0x2500.
      int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
      for (int k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(glyphs[i + k]) & 0x3F);
      i += static_cast<std::size_t>(len);
      const std::size_t at = 2 * static_cast<std::size_t>(c);
      // A colour row too short for this column makes the whole picture unreadable.
      if (at + 1 >= colours.size()) return std::nullopt;
      // A glyph with no code page 437 byte becomes a space. Cells past a short glyph row keep
      // their default.
      s[r][c] = con::Cell{con::unicodeToCp437(cp).value_or(' '), digit(colours[at]),
                          digit(colours[at + 1])};
    }
  }
  return s;
}

}  // namespace test
