#include "receivables/ent_loan.hpp"

#include <string>

#include "forms/entry_session.hpp"
#include "kit/console/console.hpp"
#include "kit/draw.hpp"
#include "receivables/receivable_form.hpp"
#include "receivables/receivables_texts.hpp"

namespace receivables {

namespace {

// The heading row is blanked before the title bar: the work screen's shading ends there.
void startForm() {
  kit::clearWorkArea();
  con::put(8, 10, 7, 0, std::string(62, ' '));
}

// The message row is blanked before each record, so the note box stands on a clean bar.
void blankMessageRow() { con::put(22, 10, 0, 7, std::string(62, ' ')); }

constexpr forms::EntryProgram kEntry{
    .form = kForm,
    .program = kProgramTexts,
    .titleBar = kTitleBar,
    .limitLine = kLimitLine,
    .choiceBar = forms::kChoiceBar,
    .start = startForm,
    .beforeRecord = blankMessageRow,
    .afterLabels = whitenHolderEquals,
};

}  // namespace

void enterAccounts(std::string_view entryMode) {
  forms::runEntry(kEntry, forms::entryModeOf(entryMode));
}

}  // namespace receivables
