// A terminal emulator (libvterm) in memory: bytes a program wrote go in, and its screen comes out
// as a user would see it, cell by cell: the text, the colours as IBM colour numbers, blinking.
#pragma once

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace e2e {

// Colour numbers of a cell: IBM 0-15; kDefault for the terminal's own colour; kOther for a
// colour that is no IBM text colour.
inline constexpr int kDefault = -1;
inline constexpr int kOther = -2;

struct CellView {
  char32_t ch = U' ';  // the first code point; U' ' for an empty cell
  std::string text;    // UTF-8 of the cell ("" for an empty cell)
  int fg = kDefault;   // colour as given (indexed 0-15 or exact IBM RGB); see ibmFg for bold
  int bg = kDefault;
  bool fgRgb = false;  // the foreground was given as an RGB value (24-bit colour)
  bool bgRgb = false;
  bool bold = false;
  bool blink = false;
  bool reverse = false;  // reverse video: the colours above are shown swapped
  int width = 1;
  // The foreground a user sees when bold makes 0-7 bright (8-colour terminals).
  int ibmFg(bool boldIsBright) const {
    return boldIsBright && bold && fg >= 0 && fg < 8 ? fg + 8 : fg;
  }
};

class VirtualScreen {
 public:
  VirtualScreen(int rows, int cols);
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  void feed(std::string_view bytes);
  void resize(int rows, int cols);
  // Bytes the emulator answers with (replies to queries), for the program's input.
  std::string takeReplies();

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  CellView cell(int row, int col) const;  // 1-based
  std::string text(int row, int col, int len) const;
  std::string rowText(int row) const;  // trailing blanks kept
  bool contains(std::string_view utf8) const;
  std::string dump() const;  // the whole screen, for failure messages

  bool altScreen() const { return altScreen_; }
  bool cursorVisible() const { return cursorVisible_; }
  int mouseMode() const { return mouse_; }
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  int bells() const { return bells_; }

 private:
  static int onSetTermProp(int prop, void* value, void* user);
  static int onBell(void* user);
  static int onMoveCursor(int row, int col, int visible, void* user);

  VTerm* vt_;
  VTermScreen* screen_;
  int rows_, cols_;
  bool altScreen_ = false;
  bool cursorVisible_ = true;
  int mouse_ = 0;
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  int bells_ = 0;
  std::string replies_;
};

}  // namespace e2e
