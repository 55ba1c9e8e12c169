// REV-NOTE: the note review. Shows the data file's notes one at a time; the user keeps, deletes or
// changes each one. Kept notes go to TEMP.DAT as the review goes, and TEMP.DAT replaces the data
// file in one step when the user leaves after the last note. Until then the data file is untouched.
#pragma once

#include "note_form.hpp"

namespace notes {

void reviewNotes(const NoteTexts& texts);

// Eight rising tones, sounded when a note is dropped.
void deleteTone();

}  // namespace notes
