// The shell's row of `chattels`.
#pragma once

#include "kit/programs.hpp"

namespace chattels {

inline constexpr kit::ProgramTexts kProgramTexts{
    .categoryTitle = "MISCELLANEOUS PROPERTY",
    .titleColumn = 30,
    .dataFile = "MISC.DAT",
    .parent = "ASSETS",
    .hasAdd = false,
    .workBackground = 4,
    .passesOverFileNotFound = false,
};

}  // namespace chattels
