// The property statement's sums: the grand total is the category sum plus the item sum, each added
// in order, so the figure in MISC.DAT is the one the statement printer would add up the same way.
#include "chattels/statement.hpp"

#include <gtest/gtest.h>

#include "chattels/property_form.hpp"

namespace chattels {
namespace {

forms::Values items(double a, double b) {
  return {std::string("A"),
          a,
          std::string(),
          b,
          std::string(),
          0.0,
          std::string(),
          0.0,
          std::string(),
          0.0,
          0.0};
}

TEST(Statement, TheGrandTotalAddsTheCategorySumToTheItemSum) {
  // One running sum over all eleven amounts would lose both ones to rounding: 1e16 + 1 is 1e16.
  const forms::Values categories{1e16, 0.0, 0.0, 0.0, 0.0, 0.0};
  EXPECT_EQ(grandTotal(categorySum(categories), items(1, 1)), 1e16 + 2);
  // The stored total takes no part.
  forms::Values stored = items(250, 1200.5);
  stored[kGrandTotal] = 99999.0;
  EXPECT_EQ(grandTotal(3800.25, stored), 5250.75);
}

}  // namespace
}  // namespace chattels
