// The shell configuration of `receivables`: its shell constants, the receivable entry form and the
// receivable review.
#pragma once

#include "ent_loan.hpp"
#include "receivables_texts.hpp"
#include "rev_loan.hpp"
#include "shell.hpp"

namespace receivables {

inline kit::ProgramConfig programConfig() {
  return kit::ProgramConfig{kProgramTexts, enterAccounts, reviewAccounts};
}

}  // namespace receivables
