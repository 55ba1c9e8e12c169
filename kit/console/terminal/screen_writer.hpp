// The bytes that bring a terminal from what it shows to the screen the program has drawn: only the
// cells that changed, the shortest cursor moves, and colour changes only where the colours change.
// It keeps what the terminal shows, so it is a pure function of the screens it was given, tested
// by feeding its output to a terminal emulator.
//
// Glyphs are the Unicode forms of code page 437 (0 is blank); IBM colours become ANSI colours
// (16 indexed, 8 with bold for the bright ones) or, where the terminal takes 24-bit colour, the
// exact IBM RGB values, so that a themed terminal palette cannot change them. Foreground 16-31
// blinks.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "port.hpp"

namespace con::term {

enum class ColorMode { Indexed8, Indexed16, TrueColor };

struct WriterOptions {
  ColorMode colors = ColorMode::Indexed16;
  // Erasing (ECH, EL, ED) paints with the current background (terminfo bce and ech), so runs of
  // blanks may be erased instead of written.
  bool backgroundErase = true;
  // Row 25 column 80 may be written without scrolling (autowrap off, or the terminal defers the
  // wrap). Where it may not, that one cell is left alone rather than scroll the screen.
  bool lastCellWritable = true;
  // The terminal repeats the character before (terminfo rep, in its ANSI form ESC [ n b), so a
  // run of one glyph in one colour costs the glyph and a short sequence.
  bool repeat = false;
  // The terminal's character set is not UTF-8: glyphs go out as narrowGlyph gives them, the line
  // pieces through the terminal's line-drawing set where it has one.
  bool narrow = false;
  // The line-drawing set: in and out of it (terminfo smacs, rmacs), and what draws each piece
  // there by its VT100 name (terminfo acsc; 0 where the terminal has no such piece).
  std::string enterLineDrawing;
  std::string exitLineDrawing;
  std::array<char, 128> lineDrawing{};
  // Cursor visibility (terminfo civis, cnorm).
  std::string hideCursor = "\x1b[?25l";
  std::string showCursor = "\x1b[?25h";
  // Absolute cursor address for terminals whose cup is not the ANSI one; relative moves are then
  // not used either. Empty: ANSI sequences.
  std::function<std::string(int row, int col)> cursorAddress;
};

// The exact IBM text-mode RGB colour of a colour number 0-15.
std::uint32_t ibmRgb(int colour);
// The ANSI colour (0-7) of an IBM colour number 0-7: IBM 1 is blue and 4 red, ANSI the reverse.
int ansiOf(int ibm);

class ScreenWriter {
 public:
  explicit ScreenWriter(WriterOptions options = {});

  // The next render draws everything, for a window of this size (the 80x25 screen sits at its
  // top left and the rest of a larger window is cleared; a window of 24 rows shows rows 1-24).
  void invalidate(int windowRows = kRows, int windowCols = kCols);

  // Appends the bytes that make the terminal show `screen`, with the cursor at row, col (1-based)
  // when visible.
  void render(const Screen& screen, int cursorRow, int cursorCol, bool cursorVisible,
              std::string& out);
  std::string render(const Screen& screen, int cursorRow, int cursorCol, bool cursorVisible) {
    std::string out;
    render(screen, cursorRow, cursorCol, cursorVisible, out);
    return out;
  }

  const WriterOptions& options() const { return options_; }

 private:
  // The pen: what the next character is drawn with. Negative fields are not known.
  struct Pen {
    int fg = -1;  // 0-15
    int bg = -1;  // 0-7
    int blink = -1;
    int bold = -1;
    bool known() const { return fg >= 0 && bg >= 0 && blink >= 0 && bold >= 0; }
  };
  // What a cell on the terminal shows; an unknown cell never matches a wanted one.
  struct Shown {
    char32_t glyph = 0;
    std::uint8_t fg = 0;
    std::uint8_t bg = 0;
    bool known = false;
  };

  // The rows the window shows: all 25, or 24 in a window of 24 rows (row 25 is background only).
  int rows() const { return std::min(kRows, windowRows_); }
  // The terminal's last cell, where writing may scroll.
  bool isLastCell(int r, int c) const { return r == rows() - 1 && c == kCols - 1; }
  bool looksSame(const Shown& shown, const Cell& want) const;
  void fullClear(const Screen& screen, std::string& out);
  void setPen(int fg, int bg, int blink, std::string& out);
  void setPenFor(const Cell& cell, std::string& out);
  void setBackground(int bg, std::string& out);
  void moveTo(int row, int col, std::string& out);
  void put(int row, int col, const Cell& cell, std::string& out);
  void appendGlyph(std::uint8_t ch, std::string& out);
  int glyphBytes(std::uint8_t ch) const;
  // The steps of a pass over the rows; each returns the column after what it drew.
  using Pending = std::function<bool(int col)>;
  void pass(const Screen& screen, const std::function<bool(int, int)>& selected, std::string& out);
  int eraseBlanks(const Row& want, int r, int c, const Pending& pending, std::string& out);
  void rewriteBefore(const Row& want, int r, int c, std::string& out);
  int writeRun(const Row& want, int r, int c, const Pending& pending, std::string& out);
  int runEnd(const Row& want, int r, int c, const Pending& pending) const;
  void passByColour(const Screen& screen, std::string& out);
  std::string moveSequence(int row, int col) const;

  WriterOptions options_;
  Shown shown_[kRows][kCols];
  bool valid_ = false;
  int windowRows_ = kRows;
  int windowCols_ = kCols;
  Pen pen_;
  int curRow_ = 0;  // 0: not known
  int curCol_ = 0;
  int cursorShown_ = -1;  // -1: not known
  int lineDrawingOn_ = -1;  // -1: not known
};

}  // namespace con::term
