// The shell configuration of a notes program: its shell constants, the note entry form and the
// note review, all with the program's own texts.
#pragma once

#include "ent_note.hpp"
#include "rev_note.hpp"
#include "shell.hpp"

namespace notes {

// texts must outlive the configuration (the programs' tables are constants).
inline kit::ProgramConfig programConfig(const NoteTexts& texts) {
  return kit::ProgramConfig{
      texts.program,
      [&texts](std::string_view entryMode) { enterNotes(texts, entryMode); },
      [&texts] { reviewNotes(texts); },
  };
}

}  // namespace notes
