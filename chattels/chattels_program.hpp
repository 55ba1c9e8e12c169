// The shell configuration of `chattels`: its shell constants, the property entry (which takes no
// entry mode) and the property review.
#pragma once

#include "chattels/chattels_texts.hpp"
#include "chattels/ent_misc.hpp"
#include "chattels/rev_misc.hpp"
#include "kit/shell.hpp"

namespace chattels {

inline kit::ProgramConfig programConfig() {
  return kit::ProgramConfig{
      kProgramTexts,
      [](std::string_view) { enterStatement(); },
      [] { reviewStatement(); },
  };
}

}  // namespace chattels
