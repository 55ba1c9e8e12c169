// The mouse driver layer: what a press counts as, where the pointer may be, and what a reset
// forgets.
#include <gtest/gtest.h>

#include "guidebook/guidebook_scenario.hpp"
#include "guidebook/moussubs.hpp"

namespace guide {
namespace {

// The fixture is ReaderScenario unchanged. These tests call the mouse functions directly instead
// of going through a wait.
class MouseDriver : public ReaderScenario {};

// Traced with x limited to columns 21 to 58 and y to row 20. While the pointer is hidden, the
// press at row 20, column 30 is dropped. Once shown, that press counts, row 19 and column 59 fall
// outside, and column 21 counts. The query then gives 2 at xOf(21) = 160, and it clears only the
// count.
TEST_F(MouseDriver, PressesCountOnlyOnAShownPointerWithinItsRanges) {
  start();
  EXPECT_TRUE(mouseReset());
  EXPECT_FALSE(port->mouseEnabled) << "a reset hides the pointer";
  mouseLimitX(xOf(21), xOf(58));
  mouseLimitY(yOf(20), yOf(20));
  mousePressed({20, 30});
  EXPECT_EQ(mouseLastPress().count, 0) << "hidden: nothing to click with";

  mouseShow();
  EXPECT_TRUE(port->mouseEnabled);
  mousePressed({20, 30});
  mousePressed({19, 30});  // above the range
  mousePressed({20, 59});  // right of it
  mousePressed({20, 21});
  LastPress p = mouseLastPress();
  EXPECT_EQ(p.count, 2);
  EXPECT_EQ(p.x, xOf(21));
  EXPECT_EQ(p.y, yOf(20));
  p = mouseLastPress();
  EXPECT_EQ(p.count, 0) << "counted since the last query";
  EXPECT_EQ(p.x, xOf(21)) << "the place of the most recent press is kept";

  EXPECT_TRUE(mouseReset());
  p = mouseLastPress();
  EXPECT_EQ(p.count + p.x + p.y, 0) << "a reset forgets earlier presses";
  mouseShow();
  mousePressed({1, 1});
  EXPECT_EQ(mouseLastPress().count, 1) << "and frees the ranges";
  mouseHide();
  EXPECT_FALSE(port->mouseEnabled);
}

// With start(false), mouseReset reports no mouse, so pointerSetUp stops right after it. mouseShow
// and mousePressed then return at once, and count, x and y stay zero.
TEST_F(MouseDriver, WithoutAMouseResetSaysSoAndNothingIsShown) {
  start(false);
  EXPECT_FALSE(mouseReset());
  pointerSetUp({xOf(21), yOf(20), xOf(21), xOf(58), yOf(20), yOf(20)});
  mouseShow();
  EXPECT_FALSE(port->mouseEnabled);
  mousePressed({20, 30});
  const LastPress p = mouseLastPress();
  EXPECT_EQ(p.count + p.x + p.y, 0);
}

}  // namespace
}  // namespace guide
