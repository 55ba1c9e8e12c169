// The bytes that bring a terminal from what it shows to the screen the program has drawn: only the
// cells that changed, the shortest cursor moves, and colour changes only where the colours change.
// It keeps what the terminal shows, so it is a pure function of the screens it was given, tested
// by feeding its output to a terminal emulator.
//
// Glyphs are the Unicode forms of code page 437 (0 is blank); IBM colours become ANSI colours
// (16 indexed, 8 with bold for the bright ones) or, where the terminal takes 24-bit colour, the
// exact IBM RGB values, so that a themed terminal palette cannot change them; on a monochrome
// terminal, attributes. Foreground 16-31 blinks.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/console/port.hpp"

namespace con::term {

// Monochrome: no colour at all (terminfo colors below 8); each cell keeps what attributes can
// show of its colours: reverse video where the background is the lighter, bold for bright text,
// blinking as it is.
enum class ColorMode { Indexed8, Indexed16, TrueColor, Monochrome };

// What the terminal does after a glyph is written in the last column.
enum class Margin {
  // Autowrap is off: the cursor stays on the last column.
  Stays,
  // The wrap is deferred until the next glyph (terminfo xenl): a wrap is pending, and terminals
  // differ on what a relative move does then; a carriage return or an absolute move clears it
  // the same way everywhere. The last cell may be written without scrolling.
  DefersWrap,
  // The cursor wraps at once: the screen's last cell would scroll it, so that cell is never
  // written, and where the cursor went is not relied on.
  Wraps,
};

struct WriterOptions {
  ColorMode colors = ColorMode::Indexed16;
  // Erasing (ECH, EL, ED) paints with the current background (terminfo bce and ech), so runs of
  // blanks may be erased instead of written.
  bool backgroundErase = true;
  Margin margin = Margin::Stays;
  // The ANSI column and row addresses (CHA, VPA; terminfo hpa, vpa) are understood.
  bool columnAddress = true;
  bool rowAddress = true;
  // The terminal's character set is not UTF-8: glyphs go out as narrowGlyph gives them, the line
  // pieces and shading through the terminal's line-drawing set where it has them.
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
  // The colours a glyph is drawn in: the key by which the colour pass groups cells.
  struct Colours {
    std::uint8_t fg = 0;  // 0-15
    std::uint8_t bg = 0;  // 0-7
    bool blink = false;
    friend bool operator==(const Colours&, const Colours&) = default;
  };
  // What the terminal draws with (its SGR state) in the writer's colour mode: colour numbers as
  // that mode sends them, -1 where the mode sends none.
  struct Pen {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  // What a cell on the terminal shows, in one form for all that look alike: a blank only by its
  // background. An unknown cell matches no wanted one.
  struct Look {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 0;
    std::uint8_t bg = 0;
    bool known = false;
    friend bool operator==(const Look&, const Look&) = default;
  };
  // Where the cursor is, 1-based; row 0 where it is not known. A pending wrap: the last column
  // was just written with the wrap deferred.
  struct Cursor {
    int row = 0;
    int col = 0;
    bool wrapPending = false;
    bool known() const { return row > 0; }
  };
  // What a pass changes besides the cells: tried twice, kept once.
  struct State {
    Cursor cursor;
    Pen pen;
    Colours penColours;
    bool penKnown;
    int lineDrawingOn;
  };

  // The rows the window shows: all 25, or 24 in a window of 24 rows (row 25 is background only).
  int rows() const { return std::min(kRows, windowRows_); }
  // The terminal's last cell, where writing may scroll.
  bool isLastCell(int r, int c) const { return r == rows() - 1 && c == kCols - 1; }
  bool lastCellWritable() const { return options_.margin != Margin::Wraps; }
  static Look lookOf(const Cell& cell);
  static Colours coloursOf(const Cell& cell);
  // The pen of a glyph in these colours; solid: the full block drawn as a blank in reverse video.
  Pen penOf(const Colours& colours, bool solid = false) const;
  bool isSolid(std::uint8_t ch) const;
  // Whether a cell is drawn as a blank of its background.
  bool drawnBlank(const Cell& cell) const;
  bool blankFits(int bg) const;
  // Makes the terminal's pen this one: one SGR sequence of what changes.
  void emitPen(const Pen& want, std::string& out);
  bool penResets(const Pen& want) const;
  void appendColour(std::string& params, const char* rgbPrefix, int colour) const;
  void fullClear(const Screen& screen, std::string& out);
  void setPen(const Colours& colours, bool solid, std::string& out);
  void setBackground(int bg, std::string& out);
  bool cursorAt(int row, int col) const;
  bool addressOnly() const;
  void appendAddress(int row, int col, std::string& out) const;
  // What moveTo would send, in bytes.
  int moveBytes(int row, int col) const;
  void moveTo(int row, int col, std::string& out);
  void put(int r, int c, const Cell& cell, std::string& out);
  void appendGlyph(std::uint8_t ch, std::string& out);
  int glyphBytes(std::uint8_t ch) const;

  // Marks the cells that differ from what the terminal shows; returns how many.
  int diff(const Screen& screen);
  // The colour changes a pass row by row would send, roughly: what decides whether the pass by
  // colour is worth trying.
  int rowPassColourChanges(const Screen& screen) const;
  // Puts each changed cell in the group of the colours it is written with; returns the groups.
  int groupByColour(const Screen& screen);
  // The group of these colours, a new one where there is none.
  int groupOf(const Colours& colours);
  void joinGroup(int r, int c, int group);
  void groupGlyphs(const Screen& screen);
  void groupBlanks(const Screen& screen);
  // The pending cells of a row that are in group `group` (0: all of them), written left to right.
  void passRow(const Screen& screen, int r, int group, std::string& out);
  bool pending(int r, int c, int group) const {
    return todo_[r][c] != 0 && (group == 0 || group_[r][c] == group);
  }
  int eraseBlanks(const Row& want, int r, int c, int group, std::string& out);
  void rewriteBefore(const Row& want, int r, int c, std::string& out);
  void passByColour(const Screen& screen, int groups, std::string& out);
  // The changed cells, row by row or colour by colour.
  void writeChanges(const Screen& screen, std::string& out);
  void passRows(const Screen& screen, std::string& out);
  void writeShorterPass(const Screen& screen, int groups, std::string& out);
  // Takes the written cells as what the terminal shows.
  void noteShown(const Screen& screen);
  void placeCursor(const Screen& screen, int cursorRow, int cursorCol, bool visible,
                   std::string& out);
  State state() const { return {cursor_, pen_, penColours_, penKnown_, lineDrawingOn_}; }
  void restore(const State& s);

  WriterOptions options_;
  Look shown_[kRows][kCols];
  // For the render under way: which cells are still to write (1) and the colour group of each.
  std::uint8_t todo_[kRows][kCols]{};
  std::uint16_t group_[kRows][kCols]{};
  // The screen last rendered, and the rows of it the terminal shows whole: an unchanged row of
  // those needs no look cell by cell.
  Screen drawn_{};
  bool settled_[kRows]{};
  // The first and last column of each row with a changed cell (first > last: none).
  int rowFirst_[kRows]{};
  int rowLast_[kRows]{};
  std::vector<Colours> groups_;
  std::vector<std::uint32_t> groupRows_;  // per group, a bit for each row it has cells in
  std::vector<int> groupSizes_;           // per group, how many glyphs it has
  std::string rowsOut_, coloursOut_;      // the two passes' bytes, kept for their capacity
  bool valid_ = false;
  int windowRows_ = kRows;
  int windowCols_ = kCols;
  Pen pen_;
  Colours penColours_;  // colours that give the pen
  bool penKnown_ = false;
  Cursor cursor_;
  int cursorShown_ = -1;    // -1: not known
  int lineDrawingOn_ = -1;  // -1: not known
};

}  // namespace con::term
