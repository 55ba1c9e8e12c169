// The shell's row of `receivables`.
#pragma once

#include "kit/programs.hpp"

namespace receivables {

inline constexpr kit::ProgramTexts kProgramTexts{
    .categoryTitle = "ACCOUNTS, LOANS, AND NOTES",
    .titleColumn = 28,
    .dataFile = "ACCOUNTS.DAT",
    .parent = "ASSETS",
    .hasAdd = true,
    .workBackground = 4,
    .passesOverFileNotFound = true,
};

}  // namespace receivables
