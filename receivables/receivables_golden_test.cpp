// Whole-screen pictures (character and colours of every cell) of the receivable entry form and
// review, kept in tests/golden. To change one deliberately, run with VELMORA_UPDATE_GOLDEN=1 and
// review the difference of the text files.
#include <gtest/gtest.h>

#include "receivables/receivables_scenario.hpp"
#include "tests/screen_util.hpp"

namespace receivables {
namespace {

class ReceivablesPictures : public ReceivablesScenario {};

TEST_F(ReceivablesPictures, EntryFormAfterACompleteAccountAndReviewShowingAnAccount) {
  start();
  port->keys("a");
  typeAccount(kAcme);
  EXPECT_TRUE(runReceivables().scriptRanOut());
  EXPECT_EQ(test::compareGolden("receivables-entry-form"), "");

  test::writeFile("ACCOUNTS.DAT", kAcmeLine);
  start();
  port->keys("b");
  EXPECT_TRUE(runReceivables().scriptRanOut());
  EXPECT_EQ(test::compareGolden("receivables-review"), "");
}

}  // namespace
}  // namespace receivables
