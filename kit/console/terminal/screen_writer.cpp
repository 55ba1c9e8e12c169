#include "kit/console/terminal/screen_writer.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/console/colors.hpp"
#include "kit/console/cp437.hpp"
#include "kit/console/terminal/narrow_glyphs.hpp"

namespace con::term {

// A render, in order: the cells that differ from what the terminal shows (diff); those written row
// by row, or colour by colour where that is shorter (writeChanges); what the terminal shows then
// (noteShown); the cursor (placeCursor). Each cursor move, pen change and run of blanks is
// weighed in bytes against the other ways the terminal's options allow.

namespace {

constexpr std::array<std::uint32_t, 16> kIbmRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr std::array<int, 8> kAnsiOfIbm = {0, 4, 2, 6, 1, 5, 3, 7};

// How light an IBM colour looks (ITU-R BT.601 luma, 0-255).
constexpr int luma(int colour) {
  const std::uint32_t rgb = kIbmRgb[static_cast<std::size_t>(colour & 15)];
  return static_cast<int>((299 * (rgb >> 16) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF)) /
                          1000);
}
// Of the backgrounds only light grey (7) is light.
constexpr bool lightBackground(int bg) { return luma(bg) >= 128; }

char32_t glyphOf(std::uint8_t ch) { return ch == 0 ? U' ' : cp437ToUnicode(ch); }
bool isBlankGlyph(std::uint8_t ch) { return ch == 0 || ch == ' '; }
bool isBlank(const Cell& c) { return isBlankGlyph(c.ch); }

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

// The cursor address "ESC [ row ; col H", with the defaults (1) left out.
int cupBytes(int row, int col) {
  if (row == 1 && col == 1) return kCsiFrameBytes;
  return kCsiFrameBytes + static_cast<int>(digits(row)) +
         (col == 1 ? 0 : 1 + static_cast<int>(digits(col)));
}

void appendCup(std::string& out, int row, int col) {
  out += "\x1b[";
  if (row != 1 || col != 1) appendNumber(out, row);
  if (col != 1) {
    out += ';';
    appendNumber(out, col);
  }
  out += 'H';
}

// Line feeds and backspaces are a byte a step, and a sequence of one step is three: up to this
// many of them are weighed against the sequences.
constexpr int kMostLineFeeds = 3;
constexpr int kMostBackspaces = 3;

}  // namespace

std::uint32_t ibmRgb(int colour) { return kIbmRgb[static_cast<std::size_t>(colour & 15)]; }
int ansiOf(int ibm) { return kAnsiOfIbm[static_cast<std::size_t>(ibm & 7)]; }

ScreenWriter::ScreenWriter(WriterOptions options) : options_(std::move(options)) {}

void ScreenWriter::invalidate(int windowRows, int windowCols) {
  valid_ = false;
  windowRows_ = windowRows > 0 ? windowRows : kRows;
  windowCols_ = windowCols > 0 ? windowCols : kCols;
  penKnown_ = false;
  cursor_ = Cursor{};
  cursorShown_ = -1;
  lineDrawingOn_ = -1;
}

ScreenWriter::Look ScreenWriter::lookOf(const Cell& cell) {
  if (isBlank(cell)) return Look{' ', 0, static_cast<std::uint8_t>(cell.bg & 7), true};
  return Look{cell.ch, static_cast<std::uint8_t>(cell.fg & 31),
              static_cast<std::uint8_t>(cell.bg & 7), true};
}

ScreenWriter::Colours ScreenWriter::coloursOf(const Cell& cell) {
  return Colours{static_cast<std::uint8_t>(color::steady(cell.fg)),
                 static_cast<std::uint8_t>(cell.bg & 7), color::blinks(cell.fg)};
}

ScreenWriter::Pen ScreenWriter::penOf(const Colours& c, bool solid) const {
  Pen p;
  p.blink = c.blink;
  p.reverse = solid;
  switch (options_.colors) {
    case ColorMode::TrueColor:
      p.fg = c.fg;
      p.bg = c.bg;
      break;
    case ColorMode::Indexed16:
      p.fg = (c.fg < 8 ? 30 : 90) + ansiOf(c.fg);
      p.bg = 40 + ansiOf(c.bg);
      break;
    case ColorMode::Indexed8:
      p.fg = 30 + ansiOf(c.fg);
      p.bg = 40 + ansiOf(c.bg);
      p.bold = c.fg >= 8;
      break;
    case ColorMode::Monochrome:
      // Dark grey (8) is darker than ordinary text: only 9-15 are bright.
      p.bold = c.fg > 8;
      // A glyph shows reversed where its background is light or lighter than it: a grey box with
      // black text, and black shading on blue, stay light and dark as they were.
      p.reverse = (lightBackground(c.bg) || luma(c.bg) > luma(c.fg)) != solid;
      break;
  }
  return p;
}

bool ScreenWriter::isSolid(std::uint8_t ch) const {
  return options_.narrow && narrowGlyph(ch).solid;
}

// A blank shows only its background: any pen with that background (and not reversed) draws it;
// on a monochrome terminal, a pen reversed just where the background is light.
bool ScreenWriter::blankFits(int bg) const {
  if (!penKnown_) return false;
  if (options_.colors == ColorMode::Monochrome) return pen_.reverse == lightBackground(bg);
  return !pen_.reverse &&
         pen_.bg == (options_.colors == ColorMode::TrueColor ? bg : 40 + ansiOf(bg));
}

// Whether the pen is sent whole after a reset (SGR 0) rather than as its changes: when the
// terminal's pen is not known, and on terminals without colour when an attribute turns off, as
// they may lack the codes that turn one off (a VT100 has none).
bool ScreenWriter::penResets(const Pen& want) const {
  if (!penKnown_) return true;
  const bool turnsOff =
      (pen_.blink && !want.blink) || (pen_.bold && !want.bold) || (pen_.reverse && !want.reverse);
  return options_.colors == ColorMode::Monochrome && turnsOff;
}

// A colour of the pen as an SGR parameter: its number, or its RGB value after `rgbPrefix`.
void ScreenWriter::appendColour(std::string& params, const char* rgbPrefix, int colour) const {
  if (!params.empty()) params += ';';
  if (options_.colors == ColorMode::TrueColor) {
    appendRgb(params, rgbPrefix, colour);
  } else {
    appendNumber(params, colour);
  }
}

// One SGR sequence with what differs from the terminal's pen; after a reset every attribute is
// off and no colour is set, so only what the new pen has is sent.
void ScreenWriter::emitPen(const Pen& want, std::string& out) {
  if (penKnown_ && pen_ == want) return;
  const bool reset = penResets(want);
  const Pen from = reset ? Pen{} : pen_;
  std::string p;
  auto add = [&p](const char* s) {
    if (!p.empty()) p += ';';
    p += s;
  };
  if (reset) add("0");
  if (from.blink != want.blink) add(want.blink ? "5" : "25");
  if (from.bold != want.bold) add(want.bold ? "1" : "22");
  if (from.reverse != want.reverse) add(want.reverse ? "7" : "27");
  if (want.fg >= 0 && from.fg != want.fg) appendColour(p, "38;2;", want.fg);
  if (want.bg >= 0 && from.bg != want.bg) appendColour(p, "48;2;", want.bg);
  out += "\x1b[";
  out += p;
  out += 'm';
  pen_ = want;
  penKnown_ = true;
}

void ScreenWriter::setPen(const Colours& colours, bool solid, std::string& out) {
  emitPen(penOf(colours, solid), out);
  penColours_ = colours;
}

void ScreenWriter::setBackground(int bg, std::string& out) {
  if (blankFits(bg)) return;
  // The rest of the pen stays as it is: only what shows the background changes.
  Pen want = penKnown_ ? pen_ : penOf(Colours{color::White, 0, false});
  if (options_.colors == ColorMode::Monochrome) {
    want.reverse = lightBackground(bg);
  } else {
    want.reverse = false;
    want.bg = penOf(Colours{0, static_cast<std::uint8_t>(bg), false}).bg;
  }
  emitPen(want, out);
  penColours_.bg = static_cast<std::uint8_t>(bg);
}

// The shortest way from the cursor to row, col: an absolute address (CUP), or a horizontal step
// (CR, backspaces, CUF, CUB, CHA, CR and CUF) and a vertical one (line feeds, CUD, CUU, VPA)
// together; the address where both cost the same. A pending wrap is cleared by a carriage return
// first.
namespace {

// One step of the cursor along its row or its column, and its bytes.
enum class StepKind {
  None,
  Forward,     // CUF
  Back,        // CUB
  Backspaces,  // a byte a column
  FromStart,   // CR, then CUF to the column
  Column,      // CHA
  LineFeeds,   // a byte a row; output processing is off, so a line feed keeps the column
  Down,        // CUD
  Up,          // CUU
  Row,         // VPA
};
struct Step {
  StepKind kind;
  int bytes;
};

// From column `from` to column `to`. Going back, on a tie the order of the tries decides: the
// backspaces, a carriage return and a step forward, the step back, the column's address.
Step stepToColumn(int from, int to, bool columnAddress) {
  const int dc = to - from;
  if (dc == 0) return {StepKind::None, 0};
  if (dc > 0) {
    if (columnAddress && csiBytes(to) < csiBytes(dc)) return {StepKind::Column, csiBytes(to)};
    return {StepKind::Forward, csiBytes(dc)};
  }
  // A way the terminal lacks (backspaces past a few, the column's address) is given a cost above
  // the step back's, so that it is never the least.
  const int back = csiBytes(-dc);
  const int fromStart = to == 1 ? 1 : 1 + csiBytes(to - 1);
  const int backspaces = -dc <= kMostBackspaces ? -dc : back + 1;
  const int address = columnAddress ? csiBytes(to) : back + 1;
  const int least = std::min({back, fromStart, backspaces, address});
  if (backspaces == least) return {StepKind::Backspaces, least};
  if (fromStart == least) return {StepKind::FromStart, least};
  if (back == least) return {StepKind::Back, least};
  return {StepKind::Column, least};
}

// From row `from` to row `to`; the row's address only where it is shorter than the step.
Step stepToRow(int from, int to, bool rowAddress) {
  const int dr = to - from;
  if (dr == 0) return {StepKind::None, 0};
  const int relative = csiBytes(std::abs(dr));
  const bool feeds = dr > 0 && dr <= kMostLineFeeds && dr <= relative;
  const int cost = feeds ? dr : relative;
  if (rowAddress && csiBytes(to) < cost) return {StepKind::Row, csiBytes(to)};
  if (feeds) return {StepKind::LineFeeds, dr};
  return {dr > 0 ? StepKind::Down : StepKind::Up, relative};
}

// The bytes of a step from column or row `from` to `to`.
void appendStep(std::string& out, const Step& step, int from, int to) {
  switch (step.kind) {
    case StepKind::None:
      break;
    case StepKind::Forward:
      appendCsi(out, to - from, 'C');
      break;
    case StepKind::Back:
      appendCsi(out, from - to, 'D');
      break;
    case StepKind::Backspaces:
      out.append(static_cast<std::size_t>(from - to), '\b');
      break;
    case StepKind::FromStart:
      out += '\r';
      if (to > 1) appendCsi(out, to - 1, 'C');
      break;
    case StepKind::Column:
      appendCsi(out, to, 'G');
      break;
    case StepKind::LineFeeds:
      out.append(static_cast<std::size_t>(to - from), '\n');
      break;
    case StepKind::Down:
      appendCsi(out, to - from, 'B');
      break;
    case StepKind::Up:
      appendCsi(out, from - to, 'A');
      break;
    case StepKind::Row:
      appendCsi(out, to, 'd');
      break;
  }
}

}  // namespace

bool ScreenWriter::cursorAt(int row, int col) const {
  return cursor_.row == row && cursor_.col == col && !cursor_.wrapPending;
}

// Only an absolute address where the terminal's own is not ANSI, or the cursor is not known.
bool ScreenWriter::addressOnly() const { return options_.cursorAddress || !cursor_.known(); }

void ScreenWriter::appendAddress(int row, int col, std::string& out) const {
  if (options_.cursorAddress) {
    out += options_.cursorAddress(row, col);
  } else {
    appendCup(out, row, col);
  }
}

int ScreenWriter::moveBytes(int row, int col) const {
  if (cursorAt(row, col)) return 0;
  const int address = options_.cursorAddress
                          ? static_cast<int>(options_.cursorAddress(row, col).size())
                          : cupBytes(row, col);
  if (addressOnly()) return address;
  const int fromCol = cursor_.wrapPending ? 1 : cursor_.col;
  const int steps = (cursor_.wrapPending ? 1 : 0) +
                    stepToColumn(fromCol, col, options_.columnAddress).bytes +
                    stepToRow(cursor_.row, row, options_.rowAddress).bytes;
  return std::min(address, steps);
}

void ScreenWriter::moveTo(int row, int col, std::string& out) {
  if (cursorAt(row, col)) return;
  if (addressOnly()) {
    appendAddress(row, col, out);
    cursor_ = Cursor{row, col, false};
    return;
  }
  const int fromCol = cursor_.wrapPending ? 1 : cursor_.col;
  const Step toColumn = stepToColumn(fromCol, col, options_.columnAddress);
  const Step toRow = stepToRow(cursor_.row, row, options_.rowAddress);
  const int steps = (cursor_.wrapPending ? 1 : 0) + toColumn.bytes + toRow.bytes;
  if (cupBytes(row, col) <= steps) {
    appendCup(out, row, col);
  } else {
    if (cursor_.wrapPending) out += '\r';
    appendStep(out, toColumn, fromCol, col);
    appendStep(out, toRow, cursor_.row, row);
  }
  cursor_ = Cursor{row, col, false};
}

bool ScreenWriter::drawnBlank(const Cell& cell) const {
  // In one colour a glyph shows nothing but that colour; attributes alone could not keep it
  // unseen (a black block on black would turn light).
  return isBlank(cell) ||
         (options_.colors == ColorMode::Monochrome && color::steady(cell.fg) == (cell.bg & 7));
}

void ScreenWriter::put(int r, int c, const Cell& cell, std::string& out) {
  moveTo(r + 1, c + 1, out);
  if (drawnBlank(cell)) {
    setBackground(cell.bg & 7, out);
    appendGlyph(' ', out);
  } else {
    setPen(coloursOf(cell), isSolid(cell.ch), out);
    appendGlyph(cell.ch, out);
  }
  todo_[r][c] = 0;
  if (c + 1 < kCols) {
    cursor_.col = c + 2;
  } else {
    switch (options_.margin) {
      case Margin::Stays:
        break;
      case Margin::DefersWrap:
        cursor_.wrapPending = true;
        break;
      case Margin::Wraps:
        cursor_ = Cursor{};
        break;
    }
  }
}

void ScreenWriter::appendGlyph(std::uint8_t ch, std::string& out) {
  if (!options_.narrow) {
    appendUtf8(out, glyphOf(ch));
    return;
  }
  const NarrowGlyph n = narrowGlyph(ch);
  const char piece =
      n.piece != 0 ? options_.lineDrawing[static_cast<unsigned char>(n.piece)] : '\0';
  const bool inSet =
      piece != 0 && !options_.enterLineDrawing.empty() && !options_.exitLineDrawing.empty();
  if (lineDrawingOn_ != (inSet ? 1 : 0)) {
    out += inSet ? options_.enterLineDrawing : options_.exitLineDrawing;
    lineDrawingOn_ = inSet ? 1 : 0;
  }
  out += inSet ? piece : n.ch;
}

int ScreenWriter::glyphBytes(std::uint8_t ch) const {
  return options_.narrow ? 1 : static_cast<int>(utf8Length(glyphOf(ch)));
}

void ScreenWriter::fullClear(const Screen& screen, std::string& out) {
  out += "\x1b[0m";
  pen_ = Pen{};
  penKnown_ = false;
  if (options_.narrow && !options_.exitLineDrawing.empty()) {
    out += options_.exitLineDrawing;
    lineDrawingOn_ = 0;
  }
  cursor_ = Cursor{};
  // The background most cells have is the one to clear with; then most blanks need no writing.
  std::array<int, 8> bgCount{};
  std::array<std::array<int, 16>, 8> fgCount{};
  for (const auto& row : screen) {
    for (const Cell& c : row) {
      ++bgCount[c.bg & 7];
      if (!isBlank(c)) ++fgCount[c.bg & 7][color::steady(c.fg)];
    }
  }
  int bg = static_cast<int>(std::max_element(bgCount.begin(), bgCount.end()) - bgCount.begin());
  if (options_.colors == ColorMode::Monochrome && lightBackground(bg)) {
    // Erased with a plain pen, as no terminal erases in reverse video alike: the most common
    // background that shows plain.
    bgCount[static_cast<std::size_t>(bg)] = -1;
    bg = static_cast<int>(std::max_element(bgCount.begin(), bgCount.end()) - bgCount.begin());
  }
  const auto& fgs = fgCount[static_cast<std::size_t>(bg)];
  int fg = static_cast<int>(std::max_element(fgs.begin(), fgs.end()) - fgs.begin());
  if (fgs[static_cast<std::size_t>(fg)] == 0) fg = color::White;
  const Colours clearWith{static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg), false};

  // The pen to erase with: in the clearing colours, or on a monochrome terminal one that shows
  // the background plain.
  auto clearingPen = [&] {
    setPen(clearWith, false, out);
    if (options_.colors == ColorMode::Monochrome) setBackground(bg, out);
  };
  bool exact = windowRows_ <= kRows && windowCols_ <= kCols;
  if (options_.backgroundErase && exact) {
    clearingPen();
    out += "\x1b[H\x1b[2J";
  } else if (options_.backgroundErase) {
    // A larger window: its rest stays in the terminal's own colours.
    out += "\x1b[H\x1b[2J";
    cursor_ = Cursor{1, 1, false};
    clearingPen();
    for (int r = 1; r <= rows(); ++r) {
      moveTo(r, 1, out);
      out += "\x1b[80X";
    }
  } else {
    out += "\x1b[H\x1b[2J";
  }
  if (!cursor_.known()) cursor_ = Cursor{1, 1, false};
  std::fill(std::begin(settled_), std::end(settled_), false);
  const Look cleared{' ', 0, static_cast<std::uint8_t>(bg), options_.backgroundErase};
  for (auto& row : shown_) {
    for (Look& s : row) s = cleared;
  }
  valid_ = true;
}

int ScreenWriter::diff(const Screen& screen) {
  int changed = 0;
  for (int r = 0; r < rows(); ++r) {
    const Row& want = screen[static_cast<std::size_t>(r)];
    rowFirst_[r] = kCols;
    rowLast_[r] = -1;
    // A row as it was last drawn, and all of it drawn then, shows right: most rows of an update.
    if (settled_[r] &&
        std::memcmp(want.data(), drawn_[static_cast<std::size_t>(r)].data(), sizeof(Row)) == 0) {
      continue;
    }
    // In a row all drawn last time, only the cells changed since can differ.
    const Row* before = settled_[r] ? &drawn_[static_cast<std::size_t>(r)] : nullptr;
    int first = kCols, last = -1;
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = want[static_cast<std::size_t>(c)];
      const bool differs =
          (before == nullptr || !(cell == (*before)[static_cast<std::size_t>(c)])) &&
          !(shown_[r][c] == lookOf(cell));
      todo_[r][c] = differs ? 1 : 0;
      if (differs) {
        if (first == kCols) first = c;
        last = c;
        ++changed;
      }
    }
    rowFirst_[r] = first;
    rowLast_[r] = last;
  }
  return changed;
}

// A run of blanks of one background, erased (ECH, or EL to the end of the row) where that is
// shorter than writing it. Returns the column after it, or c when not erased.
int ScreenWriter::eraseBlanks(const Row& want, int r, int c, int group, std::string& out) {
  const Cell& cell = want[static_cast<std::size_t>(c)];
  if (!options_.backgroundErase || !isBlank(cell)) return c;
  const int bg = cell.bg & 7;
  // Terminals differ on whether an erased cell takes reverse video: a reversed blank is written.
  if (options_.colors == ColorMode::Monochrome && lightBackground(bg)) return c;
  int end = c;
  int lastChanged = c;
  while (end < kCols && isBlank(want[static_cast<std::size_t>(end)]) &&
         (want[static_cast<std::size_t>(end)].bg & 7) == bg) {
    if (pending(r, end, group)) lastChanged = end;
    ++end;
  }
  const int n = lastChanged - c + 1;
  bool moreOnRow = false;
  for (int k = end; k <= rowLast_[r] && !moreOnRow; ++k) moreOnRow = pending(r, k, group);
  const bool toEnd = end == kCols;
  // Erasing leaves the cursor where it was: a later change on the row costs a step past the run.
  const int eraseCost = (toEnd ? kEraseToEndBytes : csiBytes(n)) + (moreOnRow ? kStepPastBytes : 0);
  const int writeCost = n;
  const bool lastCell = isLastCell(r, c);
  if (eraseCost >= writeCost && !(lastCell && !lastCellWritable())) return c;

  moveTo(r + 1, c + 1, out);
  setBackground(bg, out);
  const int upTo = toEnd ? kCols - 1 : lastChanged;
  if (toEnd) {
    out += "\x1b[K";
  } else {
    appendCsi(out, n, 'X');
  }
  for (int k = c; k <= upTo; ++k) todo_[r][k] = 0;
  return upTo + 1;
}

// A short stretch of cells between the cursor and column c that already show right: written
// again when that is shorter than moving over them and needs no change of colours.
void ScreenWriter::rewriteBefore(const Row& want, int r, int c, std::string& out) {
  if (cursor_.row != r + 1 || cursor_.wrapPending || cursor_.col - 1 >= c || !penKnown_) return;
  int cost = 0;
  for (int k = cursor_.col - 1; k < c; ++k) {
    const Cell& g = want[static_cast<std::size_t>(k)];
    if (todo_[r][k] != 0) return;  // another group's cell, not drawn yet
    const bool blank = drawnBlank(g);
    if (blank ? !blankFits(g.bg & 7) : !(penOf(coloursOf(g), isSolid(g.ch)) == pen_)) return;
    cost += blank ? 1 : glyphBytes(g.ch);
  }
  if (cost > moveBytes(r + 1, c + 1)) return;
  for (int k = cursor_.col - 1; k < c; ++k) {
    const Cell& g = want[static_cast<std::size_t>(k)];
    appendGlyph(drawnBlank(g) ? ' ' : g.ch, out);
  }
  cursor_.col = c + 1;
}

void ScreenWriter::passRow(const Screen& screen, int r, int group, std::string& out) {
  const Row& want = screen[static_cast<std::size_t>(r)];
  int c = rowFirst_[r];
  const int last = rowLast_[r];
  while (c <= last) {
    if (!pending(r, c, group)) {
      ++c;
      continue;
    }
    if (int next = eraseBlanks(want, r, c, group, out); next > c) {
      c = next;
      continue;
    }
    if (isLastCell(r, c) && !lastCellWritable()) {
      ++c;  // writing it would scroll the whole screen
      continue;
    }
    rewriteBefore(want, r, c, out);
    put(r, c, want[static_cast<std::size_t>(c)], out);
    ++c;
  }
}

int ScreenWriter::rowPassColourChanges(const Screen& screen) const {
  int changes = 0;
  bool known = penKnown_;
  Colours pen = penColours_;
  for (int r = 0; r < rows(); ++r) {
    for (int c = rowFirst_[r]; c <= rowLast_[r]; ++c) {
      if (todo_[r][c] == 0) continue;
      const Cell& cell = screen[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (isBlank(cell)) {
        if (!known || pen.bg != (cell.bg & 7)) {
          ++changes;
          pen.bg = static_cast<std::uint8_t>(cell.bg & 7);
          known = true;
        }
      } else if (const Colours k = coloursOf(cell); !known || !(k == pen)) {
        ++changes;
        pen = k;
        known = true;
      }
    }
  }
  return changes;
}

// Each changed glyph goes with its colours; a blank needs only its background and goes with the
// group of that background that has the most glyphs (or one of its own where none has it).
int ScreenWriter::groupByColour(const Screen& screen) {
  groups_.clear();
  groupRows_.clear();
  groupSizes_.clear();
  groupGlyphs(screen);
  groupBlanks(screen);
  return static_cast<int>(groups_.size());
}

int ScreenWriter::groupOf(const Colours& colours) {
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i] == colours) return static_cast<int>(i);
  }
  groups_.push_back(colours);
  groupRows_.push_back(0);
  groupSizes_.push_back(0);
  return static_cast<int>(groups_.size() - 1);
}

void ScreenWriter::joinGroup(int r, int c, int group) {
  group_[r][c] = static_cast<std::uint16_t>(group + 1);
  groupRows_[static_cast<std::size_t>(group)] |= 1u << r;
}

void ScreenWriter::groupGlyphs(const Screen& screen) {
  int last = -1;
  for (int r = 0; r < rows(); ++r) {
    for (int c = rowFirst_[r]; c <= rowLast_[r]; ++c) {
      const Cell& cell = screen[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (todo_[r][c] == 0 || isBlank(cell)) continue;
      // Glyphs come in runs of one colour: the last cell's group is the likely one.
      const Colours k = coloursOf(cell);
      if (last < 0 || !(groups_[static_cast<std::size_t>(last)] == k)) last = groupOf(k);
      ++groupSizes_[static_cast<std::size_t>(last)];
      joinGroup(r, c, last);
    }
  }
}

void ScreenWriter::groupBlanks(const Screen& screen) {
  std::array<int, 8> blankGroup;
  blankGroup.fill(-1);
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    int& b = blankGroup[groups_[g].bg];
    if (b < 0 || groupSizes_[g] > groupSizes_[static_cast<std::size_t>(b)]) {
      b = static_cast<int>(g);
    }
  }
  for (int r = 0; r < rows(); ++r) {
    for (int c = rowFirst_[r]; c <= rowLast_[r]; ++c) {
      const Cell& cell = screen[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (todo_[r][c] == 0 || !isBlank(cell)) continue;
      int& g = blankGroup[static_cast<std::size_t>(cell.bg & 7)];
      if (g < 0) g = groupOf(Colours{color::White, static_cast<std::uint8_t>(cell.bg & 7), false});
      joinGroup(r, c, g);
    }
  }
}

// Writes the changed cells colour by colour: each colour set once, the cursor moved between its
// cells. Where colours alternate along the rows (a backdrop with a box on it) this sends far fewer
// colour changes than row by row, above all with 24-bit colour's long ones.
void ScreenWriter::passByColour(const Screen& screen, int groups, std::string& out) {
  for (int g = 0; g < groups; ++g) {
    const std::uint32_t rowsOf = groupRows_[static_cast<std::size_t>(g)];
    for (int r = 0; r < rows(); ++r) {
      if (rowsOf & (1u << r)) passRow(screen, r, g + 1, out);
    }
  }
}

void ScreenWriter::restore(const State& s) {
  cursor_ = s.cursor;
  pen_ = s.pen;
  penColours_ = s.penColours;
  penKnown_ = s.penKnown;
  lineDrawingOn_ = s.lineDrawingOn;
}

void ScreenWriter::render(const Screen& screen, int cursorRow, int cursorCol, bool cursorVisible,
                          std::string& out) {
  if (!valid_) fullClear(screen, out);
  if (diff(screen) > 0) {
    writeChanges(screen, out);
    noteShown(screen);
  }
  for (int r = 0; r < rows(); ++r) {
    if (settled_[r]) drawn_[static_cast<std::size_t>(r)] = screen[static_cast<std::size_t>(r)];
  }
  placeCursor(screen, cursorRow, cursorCol, cursorVisible, out);
}

// The pass by colour sends at least one colour change per group of colours, and its moves are no
// shorter than row by row: it can only win where the rows change colours more often than there
// are groups. Only then are both tried, and the shorter sent.
void ScreenWriter::writeChanges(const Screen& screen, std::string& out) {
  if (const int changes = rowPassColourChanges(screen); changes > 1) {
    if (const int groups = groupByColour(screen); changes > groups) {
      writeShorterPass(screen, groups, out);
      return;
    }
  }
  passRows(screen, out);
}

void ScreenWriter::passRows(const Screen& screen, std::string& out) {
  for (int r = 0; r < rows(); ++r) passRow(screen, r, 0, out);
}

// Both passes start from the same state; the one kept leaves the writer as it left it.
void ScreenWriter::writeShorterPass(const Screen& screen, int groups, std::string& out) {
  const State before = state();
  std::uint8_t todo[kRows][kCols];
  std::memcpy(todo, todo_, sizeof todo);
  rowsOut_.clear();
  passRows(screen, rowsOut_);
  const State afterRows = state();
  std::uint8_t todoAfterRows[kRows][kCols];
  std::memcpy(todoAfterRows, todo_, sizeof todo);
  restore(before);
  std::memcpy(todo_, todo, sizeof todo);
  coloursOut_.clear();
  passByColour(screen, groups, coloursOut_);
  if (coloursOut_.size() < rowsOut_.size()) {
    out += coloursOut_;
  } else {
    restore(afterRows);
    std::memcpy(todo_, todoAfterRows, sizeof todo);
    out += rowsOut_;
  }
}

// What the terminal shows now: every changed cell written, but a last cell left alone.
void ScreenWriter::noteShown(const Screen& screen) {
  for (int r = 0; r < rows(); ++r) {
    const Row& want = screen[static_cast<std::size_t>(r)];
    bool settled = true;
    for (int c = rowFirst_[r]; c <= rowLast_[r]; ++c) {
      if (todo_[r][c] == 0) {
        shown_[r][c] = lookOf(want[static_cast<std::size_t>(c)]);
      } else {
        settled = false;
      }
    }
    settled_[r] = settled;
  }
}

void ScreenWriter::placeCursor(const Screen& screen, int cursorRow, int cursorCol, bool visible,
                               std::string& out) {
  if (!visible) {
    if (cursorShown_ != 0) out += options_.hideCursor;
    cursorShown_ = 0;
    return;
  }
  const int row = std::clamp(cursorRow, 1, rows());
  const int col = std::clamp(cursorCol, 1, kCols);
  moveTo(row, col, out);
  // A visible cursor is where the user types, and typing echoes in the colours already there
  // (a field's template): taking them now keeps each typed character to its own bytes.
  const Cell& under = screen[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
  setPen(coloursOf(under), isSolid(under.ch), out);
  if (cursorShown_ != 1) out += options_.showCursor;
  cursorShown_ = 1;
}

}  // namespace con::term
