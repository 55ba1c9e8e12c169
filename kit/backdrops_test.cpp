// Drawing routines and the two backdrops, checked cell by cell.
#include <gtest/gtest.h>

#include "kit/backdrops.hpp"
#include "kit/console/console.hpp"
#include "kit/draw.hpp"
#include "kit/shell.hpp"
#include "tests/screen_util.hpp"
#include "tests/scripted_console.hpp"

namespace kit {
namespace {

// Each test starts the scripted console at 9:05 on 1 January 2027, so the date the drawing
// routines read is fixed.
class DrawTest : public test::ScriptedConsole {
 protected:
  void SetUp() override { start(con::localTime(2027, 1, 1, 9, 5)); }
};

TEST_F(DrawTest, BoxFramesAreSingleOrDoubleLineAndDrawNothingOutside) {
  for (int kind : {0, 1, 2, 3}) {
    con::setColor(7, 1);
    con::clearScreen();
    // Snapshot taken before drawing, so every cell outside the box can be checked as untouched.
    const con::Screen before = con::screen();
    // With the shadow arguments at 0, the frame runs rows 12-18 and columns 31-51: it takes all 21
    // columns but one row fewer than the height of 8.
    drawBox(12, 31, 21, 8, 0, 7, 0, 0, kind, 0, 0);
    // Only kind 2 gives the double-line corners; kinds 0, 1 and 3 all give single-line ones.
    const char* corners = kind == 2 ? "\xC9\xBB\xC8\xBC" : "\xDA\xBF\xC0\xD9";
    EXPECT_EQ(test::cells(12, 31, 1)[0], corners[0]);
    EXPECT_EQ(test::cells(12, 51, 1)[0], corners[1]);
    EXPECT_EQ(test::cells(18, 31, 1)[0], corners[2]);
    EXPECT_EQ(test::cells(18, 51, 1)[0], corners[3]);
    EXPECT_EQ(test::cells(15, 31, 21),
              (kind == 2 ? "\xBA" : "\xB3") + std::string(19, ' ') + (kind == 2 ? "\xBA" : "\xB3"));
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        bool inside = r >= 12 && r <= 18 && c >= 31 && c <= 51;
        const con::Cell& cell = con::screen()[r - 1][c - 1];
        if (inside) {
          EXPECT_EQ(cell.fg, 0);
          EXPECT_EQ(cell.bg, 7);
        } else {
          EXPECT_EQ(cell, before[r - 1][c - 1]) << r << "," << c;
        }
      }
    }
  }
}

// Box at row 4, column 6, width 70, height 21: the frame ends at row 23 and column 75.
TEST_F(DrawTest, ShadowLiesOneRowBelowAndTwoColumnsRight) {
  con::setColor(7, 1);
  con::clearScreen();
  drawBox(4, 6, 70, 21, 0, 7, 0, 0, 1, 1, 4);
  EXPECT_EQ(test::cells(24, 8, 70), std::string(70, '\xDB'));
  EXPECT_EQ(test::cells(24, 7, 1), " ") << "the cell left of the bottom shadow is not shadow";
  EXPECT_EQ(test::cells(5, 76, 2), "\xDB\xDB");
  EXPECT_EQ(test::cells(4, 76, 2), "  ");
  EXPECT_EQ(test::cells(23, 6, 1), "\xC0");
  // Row 24, column 8: a full block drawn black on black.
  EXPECT_EQ(con::screen()[23][7], (con::Cell{0xDB, 0, 0}));
  for (int shade : {1, 2, 3}) {
    drawBox(2, 2, 5, 4, 0, 7, 8, 0, 1, 1, shade);
    // Shades 1-3 give glyphs 0xB2, 0xB1 and 0xB0, while the shade 4 above gives the full block
    // 0xDB.
    EXPECT_EQ(static_cast<unsigned char>(test::cells(3, 7, 1)[0]), 0xB3 - shade);
  }
}

TEST_F(DrawTest, DateTextHasNoLeadingZeroInTheDay) {
  EXPECT_EQ(dateText(), "JAN 1, 2027");
  start(con::localTime(1992, 12, 10, 9, 5));
  EXPECT_EQ(dateText(), "DEC 10, 1992");
}

TEST_F(DrawTest, ClearWorkAreaBlanksTheBodyAndTheMessageRow) {
  con::setColor(14, 4);
  con::clearScreen();
  clearWorkArea();
  // The body runs rows 10-20 and columns 10-71 in 7 on 0; message row 22 is 0 on 7.
  EXPECT_EQ(con::screen()[9][9], (con::Cell{' ', 7, 0}));
  EXPECT_EQ(con::screen()[19][70], (con::Cell{' ', 7, 0}));
  EXPECT_EQ(con::screen()[21][9], (con::Cell{' ', 0, 7}));
  EXPECT_EQ(con::screen()[20][9], (con::Cell{' ', 14, 4})) << "row 21 is not touched";
  EXPECT_EQ(con::screen()[9][71], (con::Cell{' ', 14, 4})) << "column 72 is not touched";
}

}  // namespace
}  // namespace kit
