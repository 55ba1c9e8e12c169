/*
 * Builds a new statement in two steps. The category screen reads six amounts and waits for T.
 * startStatement then takes those amounts and returns their sum. The items screen reads ten fields
 * and waits for F, and finishStatement writes the whole statement with that sum, keeping any old
 * MISC.DAT as MISC.BAK. The category screen can't be reached again, so its sum is the only part of
 * it the second step needs.
 */
#include "chattels/ent_misc.hpp"

#include <string>

#include "chattels/property_form.hpp"
#include "chattels/statement.hpp"
#include "kit/console/colors.hpp"
#include "kit/console/console.hpp"
#include "kit/draw.hpp"
#include "kit/layout.hpp"
#include "kit/tones.hpp"

namespace chattels {

namespace {

using namespace con::color;
using kit::layout::kMessageRow;
using kit::layout::kTitleRow;
using kit::layout::kWorkLeft;
using kit::layout::kWorkTop;

// Spaces as wide as the work area, used to blank the title and message rows before each screen is
// drawn.
const std::string kBlankRow(kit::layout::kWorkWidth, ' ');

// Shows the bar with the prompt tone until the bar's key; correction mode over the screen's form on
// C.
void promptUntil(std::string_view bar, std::string_view key, const forms::Form& form,
                 forms::Values& values) {
  forms::waitAtPrompt({.bar = bar, .tone = true, .leaving = {key}}, form, values);
}

}  // namespace

void enterStatement() {
  kit::clearWorkArea();
  con::put(kTitleRow, kWorkLeft, White, Black, kBlankRow);
  forms::drawTitleBar(kTitleBar);
  con::put(kMessageRow, kWorkLeft, Black, White, kBlankRow);

  drawCategoryLabels();
  forms::drawNoteBox();
  forms::Values categories = forms::readRecord(kCategoryForm);
  promptUntil(kCategoryBar, "T", kCategoryForm, categories);
  // The categories leave the screen from here on. Their sum is kept so the grand total written by
  // finishStatement still counts them.
  const double sum = startStatement(categories);

  // Only the work area is cleared, so the title bar on the row above stays in place for the items
  // screen.
  kit::clearWorkArea();
  con::put(kMessageRow, kWorkLeft, Black, White, kBlankRow);
  con::put(kWorkTop, 12, Red, Black, kItemsHeading);
  forms::drawLabels(kItemsForm);
  forms::drawNoteBox();
  forms::Values items = forms::readRecord(kItemsForm);
  promptUntil(kItemsBar, "F", kItemsForm, items);
  // KeptAsBackup is what leaves the previous MISC.DAT behind as MISC.BAK; the review passes
  // Replaced instead.
  finishStatement(items, sum, OldStatement::KeptAsBackup);
}

}  // namespace chattels
