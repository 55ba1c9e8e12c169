// The line editor behind readLine and readItem: one line typed at the cursor, echoed in the colours
// that were current when it began, on one screen row (typing stops at column 80).
//
// Keys: printable characters are inserted at the cursor; Backspace and Delete remove; Left, Right,
// Home and End move; Esc empties the line; Enter ends it. A double quotation mark cannot be stored
// in a record line, so it is refused like control characters and keys the editor does not know:
// with the bell and no change.
#include <array>

#include "kit/console/console.hpp"
#include "kit/console/console_state.hpp"

namespace con {

namespace {

class LineEditor {
 public:
  LineEditor() : s_(state()), row_(s_.row), col_(s_.col), fg_(s_.fg), bg_(s_.bg) {
    width_ = kCols - col_ + 1;
    for (int i = 0; i < width_; ++i) under_[i] = s_.screen[row_ - 1][col_ - 1 + i];
  }

  std::string run() {
    setCursorVisible(true);
    struct Hide {
      ~Hide() { setCursorVisible(false); }
    } hide;
    for (;;) {
      placeCursor();
      std::string k = waitKey();
      if (k == key::Enter) break;
      handle(k);
    }
    placeCursor();
    return text_;
  }

 private:
  void handle(const std::string& k) {
    if (k.size() == 1) {
      unsigned char c = static_cast<unsigned char>(k[0]);
      if (c == 8 || c == 127) return backspace();
      if (c == 27) return erase(0);
      if (c >= 32 && c != '"' && c != 127) return insert(static_cast<char>(c));
      return refuse();
    }
    if (k == key::Left) return move(pos_ - 1);
    if (k == key::Right) return move(pos_ + 1);
    if (k == key::Home) return move(0);
    if (k == key::End) return move(static_cast<int>(text_.size()));
    if (k == key::Delete) {
      if (pos_ >= static_cast<int>(text_.size())) return refuse();
      text_.erase(static_cast<std::size_t>(pos_), 1);
      return render(pos_);
    }
    refuse();
  }

  void insert(char c) {
    if (static_cast<int>(text_.size()) >= width_) return refuse();
    text_.insert(text_.begin() + pos_, c);
    render(pos_);
    ++pos_;
  }

  void backspace() {
    if (pos_ == 0) return refuse();
    --pos_;
    text_.erase(static_cast<std::size_t>(pos_), 1);
    render(pos_);
  }

  void erase(int from) {
    text_.resize(static_cast<std::size_t>(from));
    pos_ = from;
    render(from);
  }

  void move(int to) {
    if (to < 0 || to > static_cast<int>(text_.size())) return refuse();
    pos_ = to;
  }

  void refuse() { port().bell(); }

  // Shows the text from position `from` on; cells past its end show again what was under them
  // before typing began (a template's underscores come back when a character is removed).
  void render(int from) {
    for (int i = from; i < width_; ++i) {
      Cell c = i < static_cast<int>(text_.size())
                   ? Cell{static_cast<std::uint8_t>(text_[static_cast<std::size_t>(i)]), fg_, bg_}
                   : under_[i];
      s_.screen[row_ - 1][col_ - 1 + i] = c;
      if (i >= static_cast<int>(text_.size()) && i >= shown_) break;
    }
    shown_ = static_cast<int>(text_.size());
  }

  void placeCursor() {
    s_.row = row_;
    s_.col = std::min(col_ + pos_, kCols);
  }

  State& s_;
  int row_, col_;
  std::uint8_t fg_, bg_;
  int width_ = 0;
  std::array<Cell, kCols> under_{};
  std::string text_;
  int pos_ = 0;
  int shown_ = 0;
};

}  // namespace

std::string readLine(std::string_view prompt) {
  runMinuteIfDue();
  putText(prompt);
  return LineEditor().run();
}

std::string readItem(std::string_view prompt) {
  std::string line = readLine(prompt);
  auto first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  auto last = line.find_last_not_of(' ');
  return line.substr(first, last - first + 1);
}

}  // namespace con
