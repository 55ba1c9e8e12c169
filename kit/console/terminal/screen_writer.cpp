#include "screen_writer.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "colors.hpp"
#include "cp437.hpp"
#include "narrow_glyphs.hpp"

namespace con::term {

namespace {

constexpr std::array<std::uint32_t, 16> kIbmRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr std::array<int, 8> kAnsiOfIbm = {0, 4, 2, 6, 1, 5, 3, 7};

char32_t glyphOf(std::uint8_t ch) { return ch == 0 ? U' ' : cp437ToUnicode(ch); }
bool isBlank(const Cell& c) { return glyphOf(c.ch) == U' '; }

std::size_t utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

std::size_t digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

void appendNumber(std::string& out, int n) {
  char buf[16];
  int len = std::snprintf(buf, sizeof buf, "%d", n);
  out.append(buf, static_cast<std::size_t>(len));
}

void appendRgb(std::string& out, const char* prefix, int colour) {
  std::uint32_t rgb = kIbmRgb[static_cast<std::size_t>(colour)];
  out += prefix;
  appendNumber(out, static_cast<int>(rgb >> 16));
  out += ';';
  appendNumber(out, static_cast<int>((rgb >> 8) & 0xFF));
  out += ';';
  appendNumber(out, static_cast<int>(rgb & 0xFF));
}

// "ESC [ n letter", with n left out where 1 is the default.
void appendCsi(std::string& out, int n, char letter) {
  out += "\x1b[";
  if (n != 1) appendNumber(out, n);
  out += letter;
}

// What the pass's choices cost, in bytes.
constexpr int kCsiFrameBytes = 3;    // ESC [ and the final letter around a sequence's number
constexpr int kEraseToEndBytes = 3;  // ESC [ K, erase to the end of the row: no number
constexpr int kStepPastBytes = 4;    // ESC [ n C with n of one digit: the step past an erased run

// A sequence "ESC [ n letter" as appendCsi writes it.
int csiBytes(int n) { return kCsiFrameBytes + (n == 1 ? 0 : static_cast<int>(digits(n))); }

}  // namespace

std::uint32_t ibmRgb(int colour) { return kIbmRgb[static_cast<std::size_t>(colour & 15)]; }
int ansiOf(int ibm) { return kAnsiOfIbm[static_cast<std::size_t>(ibm & 7)]; }

ScreenWriter::ScreenWriter(WriterOptions options) : options_(std::move(options)) {}

void ScreenWriter::invalidate(int windowRows, int windowCols) {
  valid_ = false;
  windowRows_ = windowRows > 0 ? windowRows : kRows;
  windowCols_ = windowCols > 0 ? windowCols : kCols;
  pen_ = Pen{};
  curRow_ = curCol_ = 0;
  cursorShown_ = -1;
  lineDrawingOn_ = -1;
}

bool ScreenWriter::looksSame(const Shown& shown, const Cell& want) const {
  if (!shown.known) return false;
  char32_t g = glyphOf(want.ch);
  if (shown.glyph != g || shown.bg != want.bg) return false;
  // A blank shows only its background: its foreground and blinking cannot be seen.
  return g == U' ' || shown.fg == want.fg;
}

void ScreenWriter::setPen(int fg, int bg, int blink, std::string& out) {
  int bold = options_.colors == ColorMode::Indexed8 && fg >= 8 ? 1 : 0;
  if (pen_.fg == fg && pen_.bg == bg && pen_.blink == blink && pen_.bold == bold) return;
  std::string p;
  auto add = [&p](const char* s) {
    if (!p.empty()) p += ';';
    p += s;
  };
  bool reset = !pen_.known();
  if (reset) add("0");
  if (reset ? blink : pen_.blink != blink) add(blink ? "5" : "25");
  if (reset ? bold : pen_.bold != bold) add(bold ? "1" : "22");
  if (reset || pen_.fg != fg) {
    if (!p.empty()) p += ';';
    switch (options_.colors) {
      case ColorMode::TrueColor: appendRgb(p, "38;2;", fg); break;
      case ColorMode::Indexed16: appendNumber(p, (fg < 8 ? 30 : 90) + ansiOf(fg)); break;
      case ColorMode::Indexed8: appendNumber(p, 30 + ansiOf(fg)); break;
    }
  }
  if (reset || pen_.bg != bg) {
    if (!p.empty()) p += ';';
    if (options_.colors == ColorMode::TrueColor) {
      appendRgb(p, "48;2;", bg);
    } else {
      appendNumber(p, 40 + ansiOf(bg));
    }
  }
  out += "\x1b[";
  out += p;
  out += 'm';
  pen_ = Pen{fg, bg, blink, bold};
}

void ScreenWriter::setPenFor(const Cell& cell, std::string& out) {
  setPen(color::steady(cell.fg), cell.bg & 7, color::blinks(cell.fg) ? 1 : 0, out);
}

void ScreenWriter::setBackground(int bg, std::string& out) {
  if (pen_.known()) {
    setPen(pen_.fg, bg, pen_.blink, out);
  } else {
    setPen(color::White, bg, 0, out);
  }
}

std::string ScreenWriter::moveSequence(int row, int col) const {
  if (curRow_ == row && curCol_ == col) return {};
  std::string best;
  if (options_.cursorAddress) {
    best = options_.cursorAddress(row, col);
  } else {
    best = "\x1b[";
    if (row != 1 || col != 1) appendNumber(best, row);
    if (col != 1) {
      best += ';';
      appendNumber(best, col);
    }
    best += 'H';
    if (curRow_ > 0 && curCol_ > 0) {
      auto consider = [&best](std::string s) {
        if (s.size() < best.size()) best = std::move(s);
      };
      std::string s;
      if (row == curRow_) {
        if (col > curCol_) {
          appendCsi(s, col - curCol_, 'C');
          consider(s);
        } else {
          if (curCol_ - col == 1) {
            consider("\b");
          } else {
            appendCsi(s, curCol_ - col, 'D');
            consider(s);
          }
          s.assign(1, '\r');
          if (col > 1) appendCsi(s, col - 1, 'C');
          consider(s);
        }
      } else {
        if (col == 1 && row == curRow_ + 1) consider("\r\n");
        if (col == curCol_) {
          appendCsi(s, row > curRow_ ? row - curRow_ : curRow_ - row, row > curRow_ ? 'B' : 'A');
          consider(s);
        }
      }
    }
  }
  return best;
}

void ScreenWriter::moveTo(int row, int col, std::string& out) {
  out += moveSequence(row, col);
  curRow_ = row;
  curCol_ = col;
}

void ScreenWriter::put(int row, int col, const Cell& cell, std::string& out) {
  moveTo(row, col, out);
  char32_t g = glyphOf(cell.ch);
  if (g == U' ') {
    setBackground(cell.bg & 7, out);
  } else {
    setPenFor(cell, out);
  }
  appendGlyph(cell.ch, out);
  shown_[row - 1][col - 1] = Shown{g, cell.fg, cell.bg, true};
  if (col < kCols) {
    curCol_ = col + 1;
  } else {
    curRow_ = curCol_ = 0;  // at the margin terminals differ: the next write places the cursor
  }
}

void ScreenWriter::appendGlyph(std::uint8_t ch, std::string& out) {
  if (!options_.narrow) {
    appendUtf8(out, glyphOf(ch));
    return;
  }
  NarrowGlyph n = narrowGlyph(ch);
  char drawn = n.ch;
  bool inSet = false;
  if (n.lineDrawing) {
    char piece = options_.lineDrawing[static_cast<std::size_t>(n.ch)];
    inSet = piece != 0 && !options_.enterLineDrawing.empty() && !options_.exitLineDrawing.empty();
    drawn = inSet ? piece : asciiLinePiece(n.ch);
  }
  if (lineDrawingOn_ != (inSet ? 1 : 0)) {
    out += inSet ? options_.enterLineDrawing : options_.exitLineDrawing;
    lineDrawingOn_ = inSet ? 1 : 0;
  }
  out += drawn;
}

int ScreenWriter::glyphBytes(std::uint8_t ch) const {
  return options_.narrow ? 1 : static_cast<int>(utf8Length(glyphOf(ch)));
}

void ScreenWriter::fullClear(const Screen& screen, std::string& out) {
  out += "\x1b[0m";
  pen_ = Pen{-1, -1, 0, 0};
  if (options_.narrow && !options_.exitLineDrawing.empty()) {
    out += options_.exitLineDrawing;
    lineDrawingOn_ = 0;
  }
  curRow_ = curCol_ = 0;
  // The background most cells have is the one to clear with; then most blanks need no writing.
  std::array<int, 8> bgCount{};
  std::array<int, 16 * 8> fgCount{};
  for (const auto& row : screen) {
    for (const Cell& c : row) {
      ++bgCount[c.bg & 7];
      if (!isBlank(c)) ++fgCount[(c.bg & 7) * 16 + color::steady(c.fg)];
    }
  }
  int bg = static_cast<int>(std::max_element(bgCount.begin(), bgCount.end()) - bgCount.begin());
  auto fgBegin = fgCount.begin() + bg * 16;
  int fg = static_cast<int>(std::max_element(fgBegin, fgBegin + 16) - fgBegin);
  if (fgBegin[fg] == 0) fg = color::White;

  bool exact = windowRows_ <= kRows && windowCols_ <= kCols;
  if (options_.backgroundErase && exact) {
    setPen(fg, bg, 0, out);
    out += "\x1b[H\x1b[2J";
  } else if (options_.backgroundErase) {
    // A larger window: its rest stays in the terminal's own colours.
    out += "\x1b[H\x1b[2J";
    curRow_ = curCol_ = 1;
    setPen(fg, bg, 0, out);
    for (int r = 1; r <= rows(); ++r) {
      moveTo(r, 1, out);
      out += "\x1b[80X";
    }
  } else {
    out += "\x1b[H\x1b[2J";
  }
  if (curRow_ == 0) curRow_ = curCol_ = 1;
  for (auto& row : shown_) {
    for (Shown& s : row) s = Shown{U' ', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg),
                                   options_.backgroundErase};
  }
  valid_ = true;
}

// Writes the changed cells that `selected` picks, row by row. Each pending cell begins one step,
// the cheapest that applies: erase a run of blanks, or write the cell (after rewriting a short
// stretch before it when that beats moving over it), repeating it over the run of like cells
// that follows where the terminal repeats characters.
void ScreenWriter::pass(const Screen& screen, const std::function<bool(int, int)>& selected,
                        std::string& out) {
  for (int r = 0; r < rows(); ++r) {
    const Row& want = screen[static_cast<std::size_t>(r)];
    const Pending pending = [&](int k) {
      return !looksSame(shown_[r][k], want[static_cast<std::size_t>(k)]) && selected(r, k);
    };
    int c = 0;
    while (c < kCols) {
      if (!pending(c)) {
        ++c;
        continue;
      }
      if (int next = eraseBlanks(want, r, c, pending, out); next > c) {
        c = next;
        continue;
      }
      if (isLastCell(r, c) && !options_.lastCellWritable) {
        ++c;  // writing it would scroll the whole screen
        continue;
      }
      rewriteBefore(want, r, c, out);
      c = writeRun(want, r, c, pending, out);
    }
  }
}

// The cells from c that one pen draws as one glyph again and again (blanks: one background),
// up to the last of them still pending; cells between that already show right go along.
int ScreenWriter::runEnd(const Row& want, int r, int c, const Pending& pending) const {
  const Cell& first = want[static_cast<std::size_t>(c)];
  const bool blank = isBlank(first);
  int last = c;
  for (int k = c + 1; k < kCols; ++k) {
    const Cell& cell = want[static_cast<std::size_t>(k)];
    bool alike = blank ? isBlank(cell) && (cell.bg & 7) == (first.bg & 7)
                       : cell.ch == first.ch && cell.fg == first.fg && (cell.bg & 7) == (first.bg & 7);
    if (!alike) break;
    if (isLastCell(r, k) && !options_.lastCellWritable) break;
    if (pending(k)) {
      last = k;
    } else if (!looksSame(shown_[r][k], cell)) {
      break;  // another pass's cell
    }
  }
  return last;
}

// A run of blanks of one background, erased (ECH, or EL to the end of the row) where that is
// shorter than writing or repeating it. Returns the column after it, or c when not erased.
int ScreenWriter::eraseBlanks(const Row& want, int r, int c, const Pending& pending, std::string& out) {
  const Cell& cell = want[static_cast<std::size_t>(c)];
  if (!options_.backgroundErase || !isBlank(cell)) return c;
  int end = c;
  int lastChanged = c;
  while (end < kCols && isBlank(want[static_cast<std::size_t>(end)]) &&
         want[static_cast<std::size_t>(end)].bg == cell.bg) {
    if (pending(end)) lastChanged = end;
    ++end;
  }
  const int n = lastChanged - c + 1;
  bool moreOnRow = false;
  for (int k = end; k < kCols && !moreOnRow; ++k) moreOnRow = pending(k);
  const bool toEnd = end == kCols;
  // Erasing leaves the cursor where it was: a later change on the row costs a step past the run.
  const int eraseCost = (toEnd ? kEraseToEndBytes : csiBytes(n)) + (moreOnRow ? kStepPastBytes : 0);
  int writeCost = n;
  if (options_.repeat && n > 1) writeCost = std::min(writeCost, 1 + csiBytes(n - 1));
  const bool lastCell = isLastCell(r, c);
  if (eraseCost >= writeCost && !(lastCell && !options_.lastCellWritable)) return c;

  moveTo(r + 1, c + 1, out);
  setBackground(cell.bg & 7, out);
  const int upTo = toEnd ? kCols - 1 : lastChanged;
  if (toEnd) {
    out += "\x1b[K";
  } else {
    appendCsi(out, n, 'X');
  }
  for (int k = c; k <= upTo; ++k) {
    shown_[r][k] = Shown{U' ', want[static_cast<std::size_t>(k)].fg, cell.bg, true};
  }
  return upTo + 1;
}

// A short stretch of cells between the cursor and column c that already show right: written
// again when that is shorter than moving over them and needs no change of colours.
void ScreenWriter::rewriteBefore(const Row& want, int r, int c, std::string& out) {
  if (curRow_ != r + 1 || curCol_ <= 0 || curCol_ - 1 >= c) return;
  std::size_t cost = 0;
  bool fits = pen_.known();
  for (int k = curCol_ - 1; k < c && fits; ++k) {
    const Cell& g = want[static_cast<std::size_t>(k)];
    fits = looksSame(shown_[r][k], g);
    if (isBlank(g)) {
      fits = fits && pen_.bg == (g.bg & 7);
    } else {
      int bold = options_.colors == ColorMode::Indexed8 && color::steady(g.fg) >= 8 ? 1 : 0;
      fits = fits && pen_.fg == color::steady(g.fg) && pen_.bg == (g.bg & 7) &&
             pen_.blink == (color::blinks(g.fg) ? 1 : 0) && pen_.bold == bold;
    }
    cost += static_cast<std::size_t>(glyphBytes(g.ch));
  }
  if (fits && cost <= moveSequence(r + 1, c + 1).size()) {
    for (int k = curCol_ - 1; k < c; ++k) put(r + 1, k + 1, want[static_cast<std::size_t>(k)], out);
  }
}

// Writes cell c and, where the terminal repeats characters and that is shorter, repeats it over
// the run of like cells after it. Returns the column after what it wrote.
int ScreenWriter::writeRun(const Row& want, int r, int c, const Pending& pending, std::string& out) {
  const Cell& cell = want[static_cast<std::size_t>(c)];
  put(r + 1, c + 1, cell, out);
  // The repeat's character is one byte (terminfo's rep sends it with %c), and terminals differ on
  // repeating a character of several bytes: a multiplexer takes none of them, and a screen of
  // shading would come out as single cells. Only a glyph sent as one byte is repeated.
  if (!options_.repeat || glyphBytes(cell.ch) != 1) return c + 1;
  const int last = runEnd(want, r, c, pending);
  const int repeats = last - c;
  if (repeats == 0) return c + 1;
  if (csiBytes(repeats) >= repeats) return c + 1;  // one by one instead
  appendCsi(out, repeats, 'b');
  for (int k = c + 1; k <= last; ++k) shown_[r][k] = shown_[r][c];
  if (last < kCols - 2) {
    curRow_ = r + 1;
    curCol_ = last + 2;
  } else {
    // At the margin terminals differ, and some take a repeat that stops just short of the last
    // column as if it had reached it (a wrap pending): the next write places the cursor.
    curRow_ = curCol_ = 0;
  }
  return last + 1;
}

// Writes the changed cells colour by colour: each colour set once, the cursor moved between its
// cells. Where colours alternate along the rows (a backdrop with a box on it) this sends far fewer
// colour changes than row by row, above all with 24-bit colour's long ones.
void ScreenWriter::passByColour(const Screen& screen, std::string& out) {
  // The pen each changed cell needs: a key of foreground, background and blinking; a blank needs
  // only its background and goes with the colour of that background that has the most cells.
  std::vector<int> order;
  std::array<int, 16 * 8 * 2> count{};
  auto keyOf = [](const Cell& c) { 
    return (color::steady(c.fg) * 8 + (c.bg & 7)) * 2 + (color::blinks(c.fg) ? 1 : 0);
  };
  for (int r = 0; r < rows(); ++r) {
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = screen[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (looksSame(shown_[r][c], cell) || isBlank(cell)) continue;
      int k = keyOf(cell);
      if (count[static_cast<std::size_t>(k)]++ == 0) order.push_back(k);
    }
  }
  std::array<int, 8> blankKey;
  blankKey.fill(-1);
  for (int bg = 0; bg < 8; ++bg) {
    int best = 0;
    for (int k : order) {
      if ((k / 2) % 8 == bg && count[static_cast<std::size_t>(k)] > best) {
        best = count[static_cast<std::size_t>(k)];
        blankKey[static_cast<std::size_t>(bg)] = k;
      }
    }
  }
  for (int r = 0; r < rows(); ++r) {
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = screen[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (looksSame(shown_[r][c], cell) || !isBlank(cell)) continue;
      int& k = blankKey[static_cast<std::size_t>(cell.bg & 7)];
      if (k < 0) {
        k = ((pen_.fg >= 0 ? pen_.fg : color::White) * 8 + (cell.bg & 7)) * 2 + (pen_.blink > 0 ? 1 : 0);
        if (count[static_cast<std::size_t>(k)]++ == 0) order.push_back(k);
      }
    }
  }
  for (int k : order) {
    pass(screen,
         [&](int r, int c) {
           const Cell& cell = screen[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
           return isBlank(cell) ? blankKey[static_cast<std::size_t>(cell.bg & 7)] == k : keyOf(cell) == k;
         },
         out);
  }
}

void ScreenWriter::render(const Screen& screen, int cursorRow, int cursorCol, bool cursorVisible,
                          std::string& out) {
  if (!valid_) fullClear(screen, out);
  int changed = 0;
  for (int r = 0; r < rows(); ++r) {
    for (int c = 0; c < kCols; ++c) {
      changed += !looksSame(shown_[r][c], screen[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    }
  }
  if (changed > 0) {
    auto all = [](int, int) { return true; };
    if (changed < 40) {
      pass(screen, all, out);
    } else {  // both ways, and the shorter one is sent
      ScreenWriter byColour = *this;
      std::string rowsOut, coloursOut;
      pass(screen, all, rowsOut);
      byColour.passByColour(screen, coloursOut);
      if (coloursOut.size() < rowsOut.size()) {
        *this = std::move(byColour);
        out += coloursOut;
      } else {
        out += rowsOut;
      }
    }
  }

  if (cursorVisible) {
    const int row = std::clamp(cursorRow, 1, rows());
    const int col = std::clamp(cursorCol, 1, kCols);
    moveTo(row, col, out);
    // A visible cursor is where the user types, and typing echoes in the colours already there
    // (a field's template): taking them now keeps each typed character to its own bytes.
    setPenFor(screen[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)], out);
    if (cursorShown_ != 1) out += options_.showCursor;
    cursorShown_ = 1;
  } else {
    if (cursorShown_ != 0) out += options_.hideCursor;
    cursorShown_ = 0;
  }
}

}  // namespace con::term
