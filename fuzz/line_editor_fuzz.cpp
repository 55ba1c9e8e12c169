// The line editor behind readLine, on any keys: it gives what a plain model of its rules gives (the
// characters it takes inserted at the cursor, Backspace and Delete removing, the moves, Esc
// emptying the line, every other key refused with the bell), never a double quotation mark or a
// control byte and never more than the row holds; the row shows the text in the colours current
// when it began and the cells it left show again what was under them; nothing else on the screen
// changes. The first three bytes give the column, the row and the colours; then each byte is a key,
// 0xE0 and the next byte an extended key (0-7 the editor's own moves, otherwise that scan code).
// Enter ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kit/console/console.hpp"
#include "kit/console/scripted_port.hpp"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

// The editor's rules, on a plain string.
struct Model {
  int width;
  std::string text;
  int pos = 0;
  int bells = 0;

  void refuse() { ++bells; }
  void move(int to) {
    if (to < 0 || to > static_cast<int>(text.size())) return refuse();
    pos = to;
  }
  void key(const std::string& k) {
    if (k.size() == 1) {
      const auto c = static_cast<unsigned char>(k[0]);
      if (c == 8 || c == 127) {
        if (pos == 0) return refuse();
        text.erase(static_cast<std::size_t>(--pos), 1);
      } else if (c == 27) {
        text.clear();
        pos = 0;
      } else if (c >= 32 && c != '"') {
        if (static_cast<int>(text.size()) >= width) return refuse();
        text.insert(text.begin() + pos++, static_cast<char>(c));
      } else {
        refuse();
      }
      return;
    }
    if (k == con::key::Left) return move(pos - 1);
    if (k == con::key::Right) return move(pos + 1);
    if (k == con::key::Home) return move(0);
    if (k == con::key::End) return move(static_cast<int>(text.size()));
    if (k == con::key::Delete) {
      if (pos >= static_cast<int>(text.size())) return refuse();
      text.erase(static_cast<std::size_t>(pos), 1);
      return;
    }
    refuse();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int col = 1 + data[0] % con::kCols;
  const int row = 1 + data[1] % con::kRows;
  const int fg = data[2] % 32, bg = (data[2] >> 5) % 8;

  std::vector<std::string> keys;
  for (std::size_t i = 3; i < size; ++i) {
    if (data[i] == 0xE0 && i + 1 < size) {
      const std::uint8_t scan = data[++i];
      const std::string moves[] = {con::key::Left,   con::key::Right,  con::key::Home,
                                   con::key::End,    con::key::Delete, con::key::Up,
                                   con::key::Insert, con::key::F(1)};
      keys.push_back(scan < 8 ? moves[scan] : con::key::extended(scan));
    } else {
      keys.emplace_back(1, static_cast<char>(data[i]));
    }
  }
  keys.push_back(con::key::Enter);

  auto owned = std::make_unique<con::ScriptedPort>(con::Clock::time_point{});
  con::ScriptedPort& port = *owned;
  for (const std::string& k : keys) port.key(k);
  con::install(std::move(owned));
  // A screen of every glyph and colour, so that any cell the editor should not touch would show it.
  for (int r = 1; r <= con::kRows; ++r) {
    con::locate(r, 1);
    con::setColor(r % 32, r % 8);
    std::string line;
    for (int c = 1; c <= con::kCols; ++c) line += static_cast<char>((r * 7 + c) % 256);
    con::printText(line);
  }
  const con::Screen before = con::screen();
  con::locate(row, col);
  con::setColor(fg, bg);

  const std::string typed = con::readLine("");

  Model model{con::kCols - col + 1, {}};
  for (const std::string& k : keys) {
    if (k == con::key::Enter) break;
    model.key(k);
  }
  check(typed == model.text && port.bells == model.bells);
  check(static_cast<int>(typed.size()) <= model.width);
  for (char c : typed) check(c != '"' && static_cast<unsigned char>(c) >= 32 && c != 127);
  check(con::cursorRow() == row && con::cursorColumn() == std::min(col + model.pos, con::kCols));
  const con::Screen& after = con::screen();
  for (int r = 0; r < con::kRows; ++r) {
    for (int c = 0; c < con::kCols; ++c) {
      const int i = c - (col - 1);
      con::Cell expected = before[r][c];
      if (r == row - 1 && i >= 0 && i < static_cast<int>(typed.size())) {
        expected = {static_cast<std::uint8_t>(typed[static_cast<std::size_t>(i)]),
                    static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
      }
      check(after[r][c] == expected);
    }
  }
  con::uninstall();
  return 0;
}
