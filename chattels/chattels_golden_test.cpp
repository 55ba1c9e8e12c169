// Whole-screen pictures (character and colours of every cell) of the property statement's two
// screens in the entry and in the review, kept in tests/golden. To change one deliberately, run
// with VELMORA_UPDATE_GOLDEN=1 and review the difference of the text files.
#include <gtest/gtest.h>

#include "chattels/chattels_scenario.hpp"
#include "tests/screen_util.hpp"

namespace chattels {
namespace {

class ChattelsPictures : public ChattelsScenario {};

TEST_F(ChattelsPictures, BothScreensOfTheEntryAndOfTheReview) {
  start();
  port->keys("a");
  type(kHome);
  EXPECT_TRUE(runChattels().scriptRanOut());
  EXPECT_EQ(test::compareGolden("chattels-entry-categories"), "");

  start();
  port->keys("a");
  type(kHome);
  port->keys("t");
  type(kHomeItems);
  EXPECT_TRUE(runChattels().scriptRanOut());
  EXPECT_EQ(test::compareGolden("chattels-entry-items"), "");

  test::writeFile("MISC.DAT", kHomeFile);
  start();
  port->keys("b");
  EXPECT_TRUE(runChattels().scriptRanOut());
  EXPECT_EQ(test::compareGolden("chattels-review-categories"), "");

  start();
  port->keys("b ");
  EXPECT_TRUE(runChattels().scriptRanOut());
  EXPECT_EQ(test::compareGolden("chattels-review-items"), "");
}

}  // namespace
}  // namespace chattels
