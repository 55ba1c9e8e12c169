#include "rev_loan.hpp"

#include "receivable_form.hpp"
#include "receivables_texts.hpp"
#include "review_session.hpp"

namespace receivables {

namespace {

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
