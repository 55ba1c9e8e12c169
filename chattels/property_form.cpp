/*
 * Checks at compile time that the screens' fixed texts have the widths the layout expects. It also
 * draws the category labels, each with its red "$" at the dollar column.
 */
#include "chattels/property_form.hpp"

#include <iterator>

#include "kit/console/colors.hpp"
#include "kit/console/console.hpp"

namespace chattels {

namespace {

// Every label's length, so that a mistyped point shows at once.
constexpr bool labelsFit() {
  for (const forms::Field& f : kCategoryFields) {
    // A label of any other length would push its dots out of line with the "$" at column 60.
    if (f.label.size() != 46) return false;
  }
  return true;
}
static_assert(labelsFit());
static_assert(kCategoryBar.size() == 62 && kItemsBar.size() == 62);
static_assert(kReviewCategoryBar.size() == 62 && kReviewItemsBar.size() == 62);
static_assert(kItemsHeading.size() == 56 && kReviewItemsHeading.size() == 56);
static_assert(kDescriptionTemplate.size() == 43);
// The items record holds five description and amount pairs, then the grand total at index 10. That
// last field's row is 0, so it is never drawn.
static_assert(std::size(kItemFields) == kGrandTotal + 1 && kItemFields[kGrandTotal].row == 0 &&
              2 * kItemCount == kGrandTotal);

}  // namespace

void drawCategoryLabels() {
  for (const forms::Field& f : kCategoryFields) {
    con::put(f.row, f.labelColumn, con::color::Red, con::color::Black, f.label);
    con::put(f.row, kDollarColumn, con::color::Red, con::color::Black, "$");
  }
}

}  // namespace chattels
