// The shell configuration of `receivables`: its shell constants, the receivable entry form and the
// receivable review.
#pragma once

#include "kit/shell.hpp"
#include "receivables/ent_loan.hpp"
#include "receivables/receivables_texts.hpp"
#include "receivables/rev_loan.hpp"

namespace receivables {

inline kit::ProgramConfig programConfig() {
  return kit::ProgramConfig{kProgramTexts, enterAccounts, reviewAccounts};
}

}  // namespace receivables
