#include "chattels/rev_misc.hpp"

#include <string>

#include "chattels/chattels_texts.hpp"
#include "chattels/property_form.hpp"
#include "chattels/statement.hpp"
#include "forms/record_file.hpp"
#include "kit/backdrops.hpp"
#include "kit/console/colors.hpp"
#include "kit/console/console.hpp"
#include "kit/layout.hpp"
#include "kit/shell.hpp"
#include "kit/tones.hpp"

namespace chattels {

namespace {

using namespace con::color;
using kit::layout::kMessageRow;
using kit::layout::kWorkLeft;
using kit::layout::kWorkTop;

// Shows the stored other items: the rest of the category label on each row blanked, the description
// as stored in red, the amount in white over the category amount that stood there.
void showItems(const forms::Values& items) {
  for (std::size_t i = 0; i < kItemCount; ++i) {
    const forms::Field& description = kItemFields[2 * i];
    const forms::Field& amount = kItemFields[2 * i + 1];
    con::put(description.row, 14, White, Black, std::string(44, ' '));
    con::put(description.row, description.valueColumn, Red, Black,
             std::get<std::string>(items[2 * i]));
    forms::showAmount(amount, std::get<double>(items[2 * i + 1]));
  }
}

}  // namespace

void reviewStatement() {
  con::openForInput(forms::kDataFileNumber, kDataFile);
  kit::drawWorkScreen(kProgramTexts.workBackground);
  forms::drawTitleBar(kTitleBar);
  drawCategoryLabels();
  // The whole statement is read before the first key: a damaged MISC.DAT is reported before any
  // correction is typed, and before TEMP.DAT is made.
  forms::Values categories = readCategoryLine();
  forms::Values items = readItemsLine();
  forms::showRecord(kCategoryForm, categories);

  // Every key but C moves on: the category screen cannot be left without going to the next.
  forms::waitAtPrompt({.bar = kReviewCategoryBar}, kCategoryForm, categories);
  const double sum = startStatement(categories);

  con::put(kMessageRow, kWorkLeft, Black, White, std::string(kit::layout::kWorkWidth, ' '));
  con::put(kWorkTop, kWorkLeft, White, Black, std::string(61, ' '));
  con::put(kWorkTop, 12, White, Black, kReviewItemsHeading);
  forms::drawLabels(kItemsForm);
  showItems(items);

  forms::waitAtPrompt({.bar = kReviewItemsBar, .leaving = {con::key::Esc}}, kItemsForm, items);
  finishStatement(items, sum, OldStatement::Replaced);
}

}  // namespace chattels
