#include "ent_note.hpp"

#include "console.hpp"
#include "draw.hpp"
#include "noterecord.hpp"
#include "shell.hpp"

namespace notes {

namespace {

enum class After { NextNote, Ended };

// Writes the note on the screen; the first note of this use opens the data file. Ended when the
// limit box has closed the form.
After writeNoteOnScreen(const NoteTexts& texts, bool newFile, int& counter, const forms::Values& note) {
  if (counter == 1) {
    if (newFile) {
      con::openForOutput(kDataFileNumber, texts.program.dataFile);
    } else {
      con::openForAppend(kDataFileNumber, texts.program.dataFile);
    }
  }
  writeNote(kDataFileNumber, note);
  ++counter;
  if (newFile && counter == kEntLimit + 1) {
    forms::showLimitBox(texts.limitLine);
    con::closeAll();
    return After::Ended;
  }
  return After::NextNote;
}

}  // namespace

void enterNotes(const NoteTexts& texts, std::string_view entryMode) {
  // Anything but "ENT" appends: an unknown mode must never replace the data file.
  const bool newFile = entryMode == "ENT";
  forms::drawTitleBar(texts.titleBar);
  int counter = 1;
  for (;;) {
    forms::drawLabels(kNoteForm);
    forms::drawNoteBox();
    forms::Values note = forms::readRecord(kNoteForm);
    bool nextNote = false;
    while (!nextNote) {
      forms::drawPromptBar(kChoiceBar);
      kit::promptTone();
      for (;;) {
        std::string k = forms::waitKeyUpper();
        if (k == "L" || k == "F") {
          if (writeNoteOnScreen(texts, newFile, counter, note) == After::Ended) return;
          if (k == "F") {
            con::closeAll();
            return;
          }
          kit::clearWorkArea();
          nextNote = true;
          break;
        }
        if (k == "C") {
          forms::correct(kNoteForm, note);
          break;  // the choice bar and its tone again
        }
        kit::wrongKeyTune();
      }
    }
  }
}

}  // namespace notes
