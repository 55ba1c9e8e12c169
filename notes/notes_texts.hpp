// The shell's rows of the two notes programs, `creditors` and `lenders`.
#pragma once

#include "kit/programs.hpp"

namespace notes {

inline constexpr kit::ProgramTexts kCreditorsTexts{
    .categoryTitle = "ANY OTHER CURRENTLY DUE NOTE",
    .titleColumn = 27,
    .dataFile = "OTHRNOTE.DAT",
    .parent = "LIABILTY",
    .hasAdd = true,
    .workBackground = 1,
    .passesOverFileNotFound = true,
};

inline constexpr kit::ProgramTexts kLendersTexts{
    .categoryTitle = "CURRENTLY DUE BANK NOTES",
    .titleColumn = 29,
    .dataFile = "BANKNOTE.DAT",
    .parent = "LIABILTY",
    .hasAdd = true,
    .workBackground = 1,
    .passesOverFileNotFound = true,
};

}  // namespace notes
