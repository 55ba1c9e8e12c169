// ENT-NOTE: the note entry form. Takes notes one screen at a time and writes every note the user
// confirms: in entry mode "ENT" the first note replaces the data file and one use takes at most 50
// notes; in "ADD" the notes go after the file's last line, without a limit.
#pragma once

#include <string_view>

#include "note_form.hpp"

namespace notes {

inline constexpr int kEntLimit = 50;

void enterNotes(const NoteTexts& texts, std::string_view entryMode);

}  // namespace notes
