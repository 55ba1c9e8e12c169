/*
 * Fills in the shared review session's settings for receivables and runs that session.
 */
#include "receivables/rev_loan.hpp"

#include "forms/review_session.hpp"
#include "receivables/receivable_form.hpp"
#include "receivables/receivables_texts.hpp"

namespace receivables {

namespace {

// After the labels are drawn, whitenHolderEquals writes the holder kind's two equals signs again
// in white.
constexpr forms::ReviewProgram kReview{
    .form = kForm,
    .program = kProgramTexts,
    .titleBar = kTitleBar,
    .recordBar = forms::kRecordBar,
    .afterChangeBar = forms::kAfterChangeBar,
    .afterLabels = whitenHolderEquals,
};

}  // namespace

void reviewAccounts() { forms::runReview(kReview); }

}  // namespace receivables
