// The shell configuration of `chattels`: its shell constants, the property entry (which takes no
// entry mode) and the property review.
#pragma once

#include "chattels_texts.hpp"
#include "ent_misc.hpp"
#include "rev_misc.hpp"
#include "shell.hpp"

namespace chattels {

inline kit::ProgramConfig programConfig() {
  return kit::ProgramConfig{
      kProgramTexts,
      [](std::string_view) { enterStatement(); },
      [] { reviewStatement(); },
  };
}

}  // namespace chattels
