// The screen writer, checked the way a user would: its bytes go into a terminal emulator
// (libvterm) and every cell must show the right glyph and colours; and checked for what it costs:
// only changed cells, nothing at all when nothing changed.
#include "kit/console/terminal/screen_writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "kit/console/cp437.hpp"
#include "kit/console/terminal/narrow_glyphs.hpp"
#include "tests/e2e/virtual_screen.hpp"
#include "tests/screen_util.hpp"

namespace con::term {
namespace {

// A terminal as the port leaves it before drawing: autowrap off unless the case says otherwise.
struct Terminal {
  explicit Terminal(bool autowrapOff = true, int rows = kRows, int cols = kCols) : v(rows, cols) {
    if (autowrapOff) v.feed("\x1b[?7l");
  }
  e2e::VirtualScreen v;
};

// The glyph a terminal shows for a cell: code page 437 as Unicode, or where the writer is narrow
// its ASCII stand-in or the piece the emulator draws from the DEC line-drawing set.
char32_t expectedGlyph(std::uint8_t ch, const WriterOptions* narrow) {
  if (narrow == nullptr || !narrow->narrow) return ch == 0 ? U' ' : cp437ToUnicode(ch);
  NarrowGlyph n = narrowGlyph(ch);
  if (n.piece == 0 || narrow->enterLineDrawing.empty()) return static_cast<char32_t>(n.ch);
  const std::string pieces = "jklmnqtuvwxa";
  const char32_t drawn[] = {U'\u2518', U'\u2510', U'\u250C', U'\u2514', U'\u253C', U'\u2500',
                            U'\u251C', U'\u2524', U'\u2534', U'\u252C', U'\u2502', U'\u2592'};
  return drawn[pieces.find(n.piece)];
}

// On a monochrome terminal: whether a glyph in these colours shows in reverse video. Light grey
// is the one light background; otherwise the lighter of the two colours (by their luma) is shown
// as the background.
bool monochromeReversed(int fg, int bg) {
  const int luma[16] = {0, 19, 100, 119, 51, 70, 101, 170, 85, 110, 185, 205, 136, 156, 236, 255};
  return bg == 7 || luma[bg] > luma[fg & 15];
}

// The line-drawing set as xterm's description gives it.
WriterOptions narrowOptions(bool lineDrawing) {
  WriterOptions o;
  o.narrow = true;
  if (lineDrawing) {
    o.enterLineDrawing = "\x1b(0";
    o.exitLineDrawing = "\x1b(B";
    for (char c : std::string("ajklmnqtuvwx")) o.lineDrawing[static_cast<std::size_t>(c)] = c;
  }
  return o;
}

// Differences between what the emulator shows and the screen, "" when none.
std::string differences(const e2e::VirtualScreen& v, const Screen& s, ColorMode mode,
                        bool skipLastCell = false, const WriterOptions* narrow = nullptr) {
  std::ostringstream out;
  int shown = 0;
  const bool mono = mode == ColorMode::Monochrome;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      if (skipLastCell && r == kRows && c == kCols) continue;
      const Cell& want = s[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
      e2e::CellView got = v.cell(r, c);
      // Shown by its background alone: a blank, or without colours a glyph in its background's
      // colour.
      const bool blank =
          want.ch == 0 || want.ch == ' ' || (mono && (want.fg & 15) == (want.bg & 7));
      const char32_t glyph = blank ? U' ' : expectedGlyph(want.ch, narrow);
      const bool solid =
          !blank && narrow != nullptr && narrow->narrow && narrowGlyph(want.ch).solid;
      const int fg = want.fg & 15, bg = want.bg & 7;
      bool ok = got.ch == glyph && got.width == 1;
      if (mono) {
        const bool reversed = blank ? bg == 7 : monochromeReversed(fg, bg) != solid;
        ok = ok && got.fg == e2e::kDefault && got.bg == e2e::kDefault && got.reverse == reversed;
        if (!blank) ok = ok && got.bold == (fg > 8) && got.blink == (want.fg >= 16);
      } else {
        ok = ok && got.bg == bg && got.reverse == solid;
        if (!blank) {
          ok = ok && got.ibmFg(mode == ColorMode::Indexed8) == fg && got.blink == (want.fg >= 16);
        }
      }
      if (!ok && shown++ < 5) {
        out << "cell " << r << "," << c << ": want U+" << std::hex << static_cast<unsigned>(glyph)
            << std::dec << " fg " << int(want.fg) << " bg " << int(want.bg)
            << (solid ? " solid" : "") << ", got U+" << std::hex << static_cast<unsigned>(got.ch)
            << std::dec << " fg " << got.fg << (got.bold ? " bold" : "")
            << (got.blink ? " blink" : "") << (got.reverse ? " reverse" : "") << " bg " << got.bg
            << "\n";
      }
    }
  }
  if (shown > 5) out << "... " << shown << " cells in all\n";
  return out.str();
}

Screen blankScreen(std::uint8_t fg = 7, std::uint8_t bg = 0) {
  Screen s;
  for (auto& row : s) row.fill(Cell{' ', fg, bg});
  return s;
}

// Screens that change a little or a lot from one to the next, with every glyph and colour pair,
// blanks of every colour and runs of them (where erasing pays).
class ScreenMaker {
 public:
  explicit ScreenMaker(unsigned seed) : rng_(seed) {}
  Cell randomCell() {
    std::uint8_t ch = pick(4) == 0 ? ' ' : static_cast<std::uint8_t>(pick(256));
    return Cell{ch, static_cast<std::uint8_t>(pick(32)), static_cast<std::uint8_t>(pick(8))};
  }
  Screen next(const Screen& from) {
    Screen s = from;
    int edits = pick(3) == 0 ? 400 : 1 + pick(30);
    for (int i = 0; i < edits; ++i) {
      int r = pick(kRows), c = pick(kCols);
      if (pick(5) == 0) {  // a run of one cell
        Cell cell = pick(2) ? Cell{' ', static_cast<std::uint8_t>(pick(32)),
                                   static_cast<std::uint8_t>(pick(8))}
                            : randomCell();
        int len = 1 + pick(kCols - c);
        for (int k = 0; k < len; ++k) s[r][c + k] = cell;
      } else {
        s[r][c] = randomCell();
      }
    }
    return s;
  }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

 private:
  std::mt19937 rng_;
};

struct Variant {
  const char* name;
  WriterOptions options;
  bool autowrapOff;
  bool skipLastCell = false;  // the terminal wraps at once: its last cell is never written
};

std::vector<Variant> variants() {
  std::vector<Variant> v;
  for (ColorMode mode : {ColorMode::Indexed16, ColorMode::TrueColor, ColorMode::Indexed8}) {
    for (bool erase : {true, false}) {
      WriterOptions o;
      o.colors = mode;
      o.backgroundErase = erase;
      v.push_back({"", o, true});
    }
  }
  for (bool erase : {true, false}) {  // no colours: attributes alone
    WriterOptions mono;
    mono.colors = ColorMode::Monochrome;
    mono.backgroundErase = erase;
    v.push_back({"", mono, true});
  }
  WriterOptions monoNarrow = narrowOptions(true);
  monoNarrow.colors = ColorMode::Monochrome;
  v.push_back({"narrow, line drawing", monoNarrow, true});
  WriterOptions deferredWrap;  // autowrap left on: a terminal that defers the wrap at the margin
  deferredWrap.margin = Margin::DefersWrap;
  v.push_back({"autowrap on", deferredWrap, false});
  deferredWrap.backgroundErase = false;
  v.push_back({"autowrap on", deferredWrap, false});
  WriterOptions immediateWrap;
  immediateWrap.margin = Margin::Wraps;
  v.push_back({"autowrap on, wraps at once", immediateWrap, false, true});
  WriterOptions plainMoves;  // no column or row address (CHA, VPA): relative moves and CUP only
  plainMoves.columnAddress = plainMoves.rowAddress = false;
  v.push_back({"no CHA or VPA", plainMoves, true});
  for (bool lineDrawing : {true, false}) {  // a character set other than UTF-8
    WriterOptions narrow = narrowOptions(lineDrawing);
    v.push_back({lineDrawing ? "narrow, line drawing" : "narrow, ASCII lines", narrow, true});
  }
  WriterOptions absolute;  // a terminal whose cursor addressing is not the ANSI one
  absolute.cursorAddress = [](int r, int c) {
    return "\x1b[" + std::to_string(r) + ";" + std::to_string(c) + "f";
  };
  v.push_back({"own cursor addressing", absolute, true});
  return v;
}

std::string nameOf(const Variant& v) {
  const char* modes[] = {"8 colours", "16 colours", "24-bit", "monochrome"};
  return std::string(modes[static_cast<int>(v.options.colors)]) +
         (v.options.backgroundErase ? " erase" : " no erase") + " " + v.name;
}

TEST(ScreenWriter, EveryScreenInASeriesOfChangesShowsExactlyInAnEmulator) {
  for (const Variant& variant : variants()) {
    ScreenMaker maker(7);
    ScreenWriter writer(variant.options);
    Terminal t(variant.autowrapOff);
    Screen s = blankScreen();
    for (int frame = 0; frame < 60; ++frame) {
      s = maker.next(s);
      int row = 1 + maker.pick(kRows), col = 1 + maker.pick(kCols);
      bool visible = maker.pick(2) == 0;
      std::string out = writer.render(s, row, col, visible);
      t.v.feed(out);
      ASSERT_EQ(differences(t.v, s, variant.options.colors, variant.skipLastCell, &variant.options),
                "")
          << nameOf(variant) << ", frame " << frame;
      ASSERT_EQ(t.v.bells(), 0) << "a glyph went out as a control code";
      EXPECT_EQ(t.v.cursorVisible(), visible);
      if (visible) {
        EXPECT_EQ(t.v.cursorRow(), row);
        EXPECT_EQ(t.v.cursorCol(), col);
      }
      EXPECT_EQ(writer.render(s, row, col, visible), "") << "nothing changed, nothing sent";
    }
  }
}

TEST(ScreenWriter, LastCellIsWrittenWithoutScrollingOrLeftAloneWhereItWouldScroll) {
  Screen s = blankScreen(7, 1);
  s[0][0] = Cell{'T', 15, 1};  // would move up and away if the screen scrolled
  s[24][79] = Cell{'Z', 14, 4};
  s[24][78] = Cell{'Y', 14, 4};

  WriterOptions deferring;
  deferring.margin = Margin::DefersWrap;
  ScreenWriter wraps(deferring);  // autowrap on, terminal defers the wrap: written
  Terminal deferred(false);
  deferred.v.feed(wraps.render(s, 1, 1, false));
  EXPECT_EQ(differences(deferred.v, s, ColorMode::Indexed16), "");

  WriterOptions o;
  o.margin = Margin::Wraps;
  ScreenWriter careful(o);
  Terminal plain(false);
  plain.v.feed(careful.render(s, 1, 1, false));
  EXPECT_EQ(differences(plain.v, s, ColorMode::Indexed16, /*skipLastCell=*/true), "");
  EXPECT_EQ(plain.v.cell(25, 80).ch, U' ') << "left alone";
  s[24][79] = Cell{' ', 7, 2};  // a blank can still be erased into place
  plain.v.feed(careful.render(s, 1, 1, false));
  EXPECT_EQ(plain.v.cell(25, 80).bg, 2);
  EXPECT_EQ(plain.v.cell(1, 1).ch, U'T');
}

TEST(ScreenWriter, OnlyChangedCellsAreSent) {
  ScreenMaker maker(11);
  Screen s = maker.next(blankScreen());
  for (int i = 0; i < 5; ++i) s = maker.next(s);
  ScreenWriter writer;
  writer.render(s, 1, 1, false);

  Screen one = s;
  one[9][9] = Cell{0xB2, 14, 1};  // ▓
  std::string out = writer.render(one, 1, 1, false);
  EXPECT_NE(out.find("\xE2\x96\x93"), std::string::npos);
  EXPECT_LE(out.size(), 8u /*cup*/ + 14u /*colours*/ + 3u /*glyph*/) << out;

  // The same cell again with the same colours: no colours sent, only the move back and the glyph.
  one[9][9] = Cell{0xB1, 14, 1};
  EXPECT_EQ(writer.render(one, 1, 1, false), "\b\xE2\x96\x92");

  // Neighbours: written on from where the cursor is, no move at all.
  one[9][10] = Cell{'A', 14, 1};
  one[9][11] = Cell{'B', 14, 1};
  EXPECT_EQ(writer.render(one, 1, 1, false), "AB");

  // The cursor alone moves: the move, and the colours of the cell it lands on, ready for typing.
  EXPECT_EQ(writer.render(one, 3, 4, true), "\x1b[3;4H\x1b[37;40m\x1b[?25h");
  EXPECT_EQ(writer.render(one, 3, 5, true), "\x1b[C");
  EXPECT_EQ(writer.render(one, 3, 5, true), "");

  // A character typed at the visible cursor in the colours already there is its own bytes alone.
  Screen field = one;
  field[4][9] = field[4][10] = Cell{'_', 7, 0};  // a template
  writer.render(field, 5, 10, true);
  field[4][9] = Cell{'F', 7, 0};
  EXPECT_EQ(writer.render(field, 5, 11, true), "F");
}

// The cursor takes the shortest way to the next cell: line feeds, carriage returns, backspaces, the
// relative steps, a column or row address, or the full address. After the last column it is where
// the terminal leaves it: on that column with autowrap off; with the wrap deferred, a pending wrap
// that only a carriage return clears the same way everywhere.
TEST(ScreenWriter, TheCursorTakesTheShortestWayAndIsKnownAfterTheLastColumn) {
  struct Case {
    Margin margin;
    int fromRow, fromCol;  // the cell written before: the cursor is just after it
    int row, col;          // the cell changed next
    std::string move;
  } cases[] = {
      {Margin::Stays, 5, 10, 6, 1, "\r\n"},
      {Margin::Stays, 5, 10, 6, 11, "\n"},
      {Margin::Stays, 5, 10, 8, 11, "\n\n\n"},
      {Margin::Stays, 5, 10, 12, 11, "\x1b[7B"},
      {Margin::Stays, 5, 10, 2, 11, "\x1b[3A"},
      {Margin::Stays, 5, 10, 5, 9, "\b\b"},
      {Margin::Stays, 5, 10, 5, 2, "\r\x1b[C"},
      {Margin::Stays, 5, 10, 5, 13, "  "},  // the blanks between rewritten
      {Margin::Stays, 5, 10, 5, 16, "\x1b[5C"},
      {Margin::Stays, 5, 10, 5, 1, "\r"},
      {Margin::Stays, 12, 5, 12, 100 - 20, "\x1b[74C"},
      {Margin::Stays, 3, 4, 20, 3, "\x1b[20;3H"},
      {Margin::Stays, 20, 50, 21, 5, "\x1b[5G\n"},
      {Margin::Stays, 3, 80, 4, 1, "\r\n"},
      {Margin::Stays, 3, 80, 4, 80, "\n"},
      {Margin::Stays, 3, 80, 3, 79, "\b"},
      {Margin::DefersWrap, 3, 80, 4, 1, "\r\n"},
      {Margin::DefersWrap, 13, 80, 14, 80, "\r\x1b[79C\n"},
      {Margin::DefersWrap, 3, 80, 3, 79, "\r\x1b[78C"},
      {Margin::Wraps, 3, 80, 4, 1, "\x1b[4H"},
  };
  for (const Case& k : cases) {
    WriterOptions o;
    o.margin = k.margin;
    ScreenWriter w(o);
    Terminal t(k.margin == Margin::Stays);
    Screen s = blankScreen(7, 1);
    s[k.fromRow - 1][k.fromCol - 1] = Cell{'A', 14, 1};
    t.v.feed(w.render(s, 1, 1, false));
    s[k.row - 1][k.col - 1] = Cell{'B', 14, 1};
    const std::string out = w.render(s, 1, 1, false);
    t.v.feed(out);
    EXPECT_EQ(out, k.move + "B") << k.fromRow << "," << k.fromCol << " to " << k.row << ","
                                 << k.col;
    EXPECT_EQ(differences(t.v, s, ColorMode::Indexed16), "") << k.row << "," << k.col;
  }
}

TEST(ScreenWriter, AChangeOfColourAloneIsSentUnlessItCannotBeSeen) {
  struct Case {
    const char* name;
    Cell from, to;
    bool sent;
  };
  const Case cases[] = {
      {"foreground of a letter", {'A', 7, 0}, {'A', 14, 0}, true},
      {"blinking of a letter", {'A', 7, 0}, {'A', 7 + 16, 0}, true},
      {"background of a letter", {'A', 7, 0}, {'A', 7, 1}, true},
      {"background of a blank", {' ', 7, 0}, {' ', 7, 2}, true},
      {"blank to code 0", {' ', 7, 0}, {0, 7, 0}, false},
      {"foreground of a blank", {' ', 7, 0}, {' ', 14, 0}, false},
      {"blinking of a blank", {' ', 7, 0}, {' ', 7 + 16, 0}, false},
  };
  for (const Case& c : cases) {
    ScreenWriter w;
    Terminal t;
    Screen s = blankScreen();
    s[5][5] = c.from;
    t.v.feed(w.render(s, 1, 1, false));
    s[5][5] = c.to;
    std::string out = w.render(s, 1, 1, false);
    t.v.feed(out);
    EXPECT_EQ(!out.empty(), c.sent) << c.name;
    EXPECT_EQ(differences(t.v, s, ColorMode::Indexed16), "") << c.name;
  }
}

TEST(ScreenWriter, IbmColoursBecomeTheRightTerminalColours) {
  struct Case {
    ColorMode mode;
    Cell cell;
    std::string sgr;  // the colour change written before the glyph
  };
  const Case cases[] = {
      {ColorMode::Indexed16, {'x', 1, 4}, "\x1b[34;41m"},   // IBM blue on red: ANSI 4 and 1
      {ColorMode::Indexed16, {'x', 6, 3}, "\x1b[33;46m"},   // brown on cyan
      {ColorMode::Indexed16, {'x', 9, 0}, "\x1b[94m"},      // light blue; the background stays
      {ColorMode::Indexed16, {'x', 14, 1}, "\x1b[93;44m"},  // yellow on blue
      {ColorMode::Indexed16, {'x', 15 + 16, 4}, "\x1b[5;97;41m"},  // blinking white on red
      {ColorMode::Indexed8, {'x', 14, 1}, "\x1b[1;33;44m"},        // bright by bold
      {ColorMode::Indexed8, {'x', 12 + 16, 0}, "\x1b[5;1;31m"},
      {ColorMode::TrueColor, {'x', 6, 1}, "\x1b[38;2;170;85;0;48;2;0;0;170m"},
      {ColorMode::TrueColor, {'x', 13, 7}, "\x1b[38;2;255;85;255;48;2;170;170;170m"},
  };
  for (const Case& c : cases) {
    WriterOptions o;
    o.colors = c.mode;
    o.backgroundErase = false;
    ScreenWriter w(o);
    Screen s = blankScreen(7, 0);
    w.render(s, 1, 1, false);
    s[4][4] = c.cell;
    EXPECT_EQ(w.render(s, 1, 1, false), "\x1b[5;5H" + std::string(c.sgr) + "x")
        << "fg " << int(c.cell.fg) << " bg " << int(c.cell.bg);
  }
  // Attributes turned off one by one instead of a full reset.
  ScreenWriter w;
  Screen s = blankScreen();
  s[0][0] = Cell{'a', 12 + 16, 1};
  s[0][1] = Cell{'b', 12, 1};
  std::string out = w.render(s, 1, 1, false);
  EXPECT_NE(out.find("a\x1b[25mb"), std::string::npos) << out;
}

TEST(ScreenWriter, ControlCodesAndCode0ShowAsGlyphs) {
  Screen s = blankScreen();
  const std::uint8_t codes[] = {0, 7, 8, 10, 13, 27, 127, 155, 255};
  for (std::size_t i = 0; i < std::size(codes); ++i) s[0][i] = Cell{codes[i], 7, 0};
  ScreenWriter w;
  Terminal t;
  std::string out = w.render(s, 1, 1, false);
  t.v.feed(out);
  EXPECT_EQ(
      t.v.text(1, 1, 9),
      " \xE2\x80\xA2\xE2\x97\x98\xE2\x97\x99\xE2\x99\xAA\xE2\x86\x90\xE2\x8C\x82\xC2\xA2\xC2\xA0");
  EXPECT_EQ(t.v.bells(), 0);
  for (unsigned char c : out) {
    bool move = c == '\r' || c == '\n' || c == '\b';  // the writer's own cursor moves
    EXPECT_TRUE(c >= 0x20 || c == 0x1b || move) << "control byte " << int(c) << " sent";
  }
}

TEST(ScreenWriter, ALargerWindowKeepsItsOwnColoursOutsideTheScreen) {
  Screen s = blankScreen(15, 1);
  s[24][79] = Cell{'Z', 14, 1};
  for (bool erase : {true, false}) {
    WriterOptions o;
    o.backgroundErase = erase;
    ScreenWriter w(o);
    w.invalidate(30, 100);
    Terminal t(true, 30, 100);
    t.v.feed("\x1b[41m\x1b[2J");  // whatever was there before
    t.v.feed(w.render(s, 1, 1, false));
    EXPECT_EQ(differences(t.v, s, ColorMode::Indexed16), "");
    EXPECT_EQ(t.v.cell(1, 81).bg, e2e::kDefault);
    EXPECT_EQ(t.v.cell(26, 1).bg, e2e::kDefault);
    EXPECT_EQ(t.v.cell(30, 100).bg, e2e::kDefault);
  }
}

TEST(ScreenWriter, AFullMenuScreenFitsIn6000Bytes) {
  auto menu = test::goldenScreen("chattels-menu");
  if (!menu) GTEST_SKIP() << "no menu picture";
  for (ColorMode mode : {ColorMode::Indexed16, ColorMode::TrueColor, ColorMode::Indexed8}) {
    for (bool erase : {true, false}) {
      WriterOptions o;
      o.colors = mode;
      o.backgroundErase = erase;
      ScreenWriter w(o);
      Terminal t;
      std::string out = w.render(*menu, 1, 1, false);
      t.v.feed(out);
      EXPECT_EQ(differences(t.v, *menu, mode), "");
      EXPECT_LE(out.size(), 6000u) << "mode " << static_cast<int>(mode) << (erase ? " erase" : "");
    }
  }
}

// Every screen of the suite reads back cell for cell in every colour mode, with and without
// erasing, and no repeat (REP) is ever sent: terminals that do not honour it are common, and
// which one is drawing cannot be told from TERM.
TEST(ScreenWriter, EveryScreenPictureReadsBackCellForCellWithoutARepeat) {
  const char* names[] = {"chattels-menu",        "creditors-menu",     "receivables-menu",
                         "chattels-work",        "receivables-work",   "creditors-work",
                         "creditors-entry-form", "lenders-entry-form", "creditors-review",
                         "lenders-review",       "guidebook-title",    "guidebook-page"};
  for (const char* name : names) {
    auto picture = test::goldenScreen(name);
    ASSERT_TRUE(picture) << name;
    for (ColorMode mode : {ColorMode::Indexed16, ColorMode::TrueColor, ColorMode::Indexed8}) {
      for (bool erase : {true, false}) {
        WriterOptions o;
        o.colors = mode;
        o.backgroundErase = erase;
        std::string out = ScreenWriter(o).render(*picture, 1, 1, false);
        Terminal t;
        t.v.feed(out);
        EXPECT_EQ(differences(t.v, *picture, mode), "") << name;
        for (std::size_t at = out.find("\x1b["); at != std::string::npos;
             at = out.find("\x1b[", at + 1)) {
          std::size_t end = at + 2;
          while (end < out.size() && out[end] >= '0' && out[end] <= '9') ++end;
          EXPECT_FALSE(end < out.size() && out[end] == 'b') << name << ": a repeat";
        }
      }
    }
  }
}

// What a monochrome terminal shows: the text, then for each cell its attributes as a digit, the
// sum of 1 reverse video, 2 bold and 4 blinking.
std::string monochromePicture(const e2e::VirtualScreen& v) {
  std::string text, attributes;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const e2e::CellView cell = v.cell(r, c);
      text += cell.text.empty() ? " " : cell.text;
      attributes += static_cast<char>('0' + (cell.reverse ? 1 : 0) + (cell.bold ? 2 : 0) +
                                      (cell.blink ? 4 : 0));
    }
    text += '\n';
    attributes += '\n';
  }
  return text + '\n' + attributes;
}

// On a terminal without colours (vt100, vt220, xterm-mono) no colour is sent, and each screen stays
// legible in attributes: boxes on light grey in reverse video, bright text bold, the correction
// marker and the notice's stars blinking, the black-on-blue shading dark.
TEST(ScreenWriter, MonochromeScreensShowInAttributesAlone) {
  for (const char* name : {"creditors-menu", "creditors-correction", "creditors-notice"}) {
    auto picture = test::goldenScreen(name);
    ASSERT_TRUE(picture) << name;
    WriterOptions o;
    o.colors = ColorMode::Monochrome;
    o.backgroundErase = false;  // as the monochrome descriptions have it
    o.margin = Margin::DefersWrap;
    const std::string out = ScreenWriter(o).render(*picture, 1, 1, false);
    Terminal t(false);
    t.v.feed(out);
    EXPECT_EQ(differences(t.v, *picture, ColorMode::Monochrome), "") << name;
    // Every attribute sent is one a VT100 has: reset, bold, blinking, reverse.
    for (std::size_t at = out.find("\x1b["); at != std::string::npos;
         at = out.find("\x1b[", at + 1)) {
      const std::size_t end = out.find_first_not_of("0123456789;", at + 2);
      if (end == std::string::npos || out[end] != 'm') continue;
      std::istringstream codes(out.substr(at + 2, end - at - 2));
      for (std::string code; std::getline(codes, code, ';');) {
        EXPECT_TRUE(code == "0" || code == "1" || code == "5" || code == "7")
            << name << ": SGR " << code;
      }
    }
    EXPECT_EQ(test::compareGoldenText(std::string("mono-") + name, monochromePicture(t.v), kRows),
              "")
        << name;
  }
}

// Where the character set is not UTF-8, every screen keeps its shape: lines, boxes and shading from
// the line-drawing set (or ASCII without one), the full block a reversed blank, the rest ASCII, and
// no byte beyond ASCII sent. The title band stays solid and the shading around it stippled.
TEST(ScreenWriter, NarrowScreensKeepTheirShapeInAsciiAndLinePieces) {
  for (const char* name : {"creditors-menu", "creditors-entry-form"}) {
    auto picture = test::goldenScreen(name);
    ASSERT_TRUE(picture) << name;
    for (bool lineDrawing : {true, false}) {
      WriterOptions o = narrowOptions(lineDrawing);
      std::string out = ScreenWriter(o).render(*picture, 1, 1, false);
      Terminal t;
      t.v.feed(out);
      EXPECT_EQ(differences(t.v, *picture, ColorMode::Indexed16, false, &o), "") << name;
      EXPECT_EQ(std::count_if(out.begin(), out.end(), [](char c) { return c & 0x80; }), 0) << name;
      EXPECT_EQ(t.v.cell(2, 27).ch, lineDrawing ? U'\u250C' : U'+') << name;
      EXPECT_EQ(t.v.cell(1, 1).ch, lineDrawing ? U'\u2592' : U'#') << name << ": shading";
      const e2e::CellView band = t.v.cell(3, 29);  // a full block, black on light grey
      EXPECT_EQ(band.ch, U' ') << name;
      EXPECT_TRUE(band.reverse) << name;
      EXPECT_EQ(band.fg, 0) << name << ": shown black, as the block was";
    }
  }
}

}  // namespace
}  // namespace con::term
