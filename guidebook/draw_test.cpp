// The drawing routines where a whole-screen picture would not show a fault: the cursor after the
// title frame's bottom line, and the page frame wiping an earlier screen.
#include <gtest/gtest.h>

#include "guidebook/draw.hpp"
#include "guidebook/guidebook_scenario.hpp"

namespace guide {
namespace {

class Drawing : public ReaderScenario {};

TEST_F(Drawing, TitleFrameBottomLineLeavesTheCursorOnRow23) {
  start();
  drawTitleFrame();
  EXPECT_EQ(con::cursorRow(), 23);
  EXPECT_EQ(con::cursorColumn(), 80);
}

TEST_F(Drawing, PageFrameLeavesNothingOfTheScreenBefore) {
  start();
  drawTitleFrame();
  drawTitlePanels();
  putText(25, 1, 15, 4, std::string(80, 'X'));
  drawPageFrame();
  for (int row : {1, 24, 25}) {
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(at(row, col), (con::Cell{' ', 7, 0})) << row << "," << col;
  }
  for (int row = 5; row <= 20; ++row) {
    for (int col = 8; col <= 73; ++col) ASSERT_EQ(at(row, col).bg, 0) << row << "," << col;
  }
}

}  // namespace
}  // namespace guide
