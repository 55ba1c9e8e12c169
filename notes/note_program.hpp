// The shell configuration of a notes program: its shell constants, the note entry form and the
// note review, all with the program's own texts.
#pragma once

#include <string_view>

#include "kit/shell.hpp"
#include "notes/note_form.hpp"

namespace notes {

// ENT-NOTE: in entry mode "ENT" the first note replaces the data file and one use takes at most 50
// notes; in "ADD" the notes go after the file's last line, without a limit.
inline void enterNotes(const NoteTexts& texts, std::string_view entryMode) {
  forms::runEntry(entryProgram(texts), forms::entryModeOf(entryMode));
}

// REV-NOTE: keep, delete or change each note; the data file is rewritten in one step at the end.
inline void reviewNotes(const NoteTexts& texts) { forms::runReview(reviewProgram(texts)); }

// texts must outlive the configuration (the programs' tables are constants).
inline kit::ProgramConfig programConfig(const NoteTexts& texts) {
  return kit::ProgramConfig{
      texts.program,
      [&texts](std::string_view entryMode) { enterNotes(texts, entryMode); },
      [&texts] { reviewNotes(texts); },
  };
}

}  // namespace notes
