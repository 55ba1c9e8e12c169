#include "rev_note.hpp"

#include "console.hpp"
#include "noterecord.hpp"
#include "screen.hpp"
#include "shell.hpp"

namespace notes {

namespace {

void carryOver(int& counter, const forms::Values& note) {
  if (counter == 1) con::openFreshForOutput(kScratchFileNumber, kScratchFile);
  writeNote(kScratchFileNumber, note);
  ++counter;
}

void drawEndOfFileBar() {
  forms::put(22, 10, 0, 7, std::string(62, ' '));
  forms::put(22, 29, 20, 7, "*                      *");
  forms::put(22, 31, 0, 7, "ESC = RETURN TO MENU");
  forms::put(22, 35, 4, 7, "=");
  kit::promptTone();
}

// Puts the kept notes in the data file's place. With notes kept, TEMP.DAT is renamed over the data
// file in one step, so there is never a moment without one of them. With none kept, the data file
// goes, and so does any TEMP.DAT an earlier, interrupted run left behind: a stale scratch file must
// never become the data file. A missing file here is passed over by the program's error handler.
void rewrite(std::string_view dataFile, int counter) {
  con::closeAll();
  if (counter > 1) {
    con::renameFile(kScratchFile, dataFile);
  } else {
    con::removeFile(dataFile);
    con::removeFile(kScratchFile);
  }
}

}  // namespace

void deleteTone() {
  for (int hertz = 550; hertz <= 830; hertz += 40) con::beep(hertz, 150.0 / hertz);
}

void reviewNotes(const NoteTexts& texts) {
  int counter = 1;
  con::openForInput(kDataFileNumber, texts.program.dataFile);
  kit::drawWorkScreen();
  forms::drawTitleBar(texts.titleBar);
  forms::drawLabels(kNoteForm);
  while (!con::atEndOfFile(kDataFileNumber)) {
    forms::Values note = readNote(kDataFileNumber);
    forms::showRecord(kNoteForm, note);
    forms::drawPromptBar(kRecordBar);
    std::string k = forms::waitKeyUpper();
    if (k == "D") {
      deleteTone();
      continue;
    }
    while (k == "C") {
      forms::correct(kNoteForm, note);
      forms::drawPromptBar(kAfterChangeBar);
      k = forms::waitKeyUpper();
    }
    carryOver(counter, note);
  }
  drawEndOfFileBar();
  while (forms::waitKeyUpper() != con::key::Esc) {
  }
  rewrite(texts.program.dataFile, counter);
}

}  // namespace notes
