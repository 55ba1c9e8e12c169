/*
 * Reviews a data file one record at a time. Each record is read from file 1, has its computed
 * fields recomputed when the form has any, and is shown; it is then either dropped or handed to
 * CarryOver, which writes it to the scratch file. CarryOver opens the scratch file only on the
 * first keep, so a review that keeps nothing never makes one. After the last record, the
 * end-of-file bar waits for Esc, and replaceDataFile then swaps in or removes the data file
 * according to whether anything was kept.
 */
#include "forms/review_session.hpp"

#include <string>

#include "forms/record_file.hpp"
#include "kit/backdrops.hpp"
#include "kit/console/colors.hpp"
#include "kit/console/console.hpp"
#include "kit/layout.hpp"
#include "kit/recordline.hpp"
#include "kit/shell.hpp"
#include "kit/tones.hpp"

namespace forms {

namespace {

// The records kept so far, carried over to TEMP.DAT, which the first of them opens.
class CarryOver {
 public:
  CarryOver(const Form& form, std::string_view dataFile) : form_(form), dataFile_(dataFile) {}
  void keep(const Values& record) {
    if (counter_ == 1) openScratchFile(dataFile_);
    writeRecordLine(kScratchFileNumber, form_, record);
    ++counter_;
  }
  bool anythingKept() const { return counter_ > 1; }

 private:
  const Form& form_;
  std::string_view dataFile_;
  // Starts at 1 and rises by one for each kept record, so 1 means none kept yet; after two keeps
  // it holds 3.
  int counter_ = 1;
};

}  // namespace

void drawEndOfFileBar() {
  using namespace con::color;
  using kit::layout::kMessageRow;
  con::put(kMessageRow, kit::layout::kWorkLeft, Black, White,
           std::string(kit::layout::kWorkWidth, ' '));
  con::put(kMessageRow, 29, blinking(Red), White, "*                      *");
  con::put(kMessageRow, 31, Black, White, "ESC = RETURN TO MENU");
  con::put(kMessageRow, 35, Red, White, "=");
  kit::promptTone();
}

void runReview(const ReviewProgram& program) {
  const Form& form = program.form;
  CarryOver kept(form, program.program.dataFile);
  const bool computes = hasComputed(form);
  con::openForInput(kDataFileNumber, program.program.dataFile);
  kit::drawWorkScreen(program.program.workBackground);
  drawTitleBar(program.titleBar);
  drawLabels(form);
  if (program.afterLabels) program.afterLabels();
  while (!kit::atEndOfRecords(kDataFileNumber)) {
    Values record = readRecordLine(kDataFileNumber, form);
    if (computes) recompute(form, record);
    showRecord(form, record);
    // Every key but C and D keeps the record; after a correction pass, D keeps it too.
    const PromptAnswer answer = waitAtPrompt(
        {.bar = program.recordBar, .afterChangeBar = program.afterChangeBar}, form, record);
    // A D that follows a correction pass falls through to keep, so a corrected record is never
    // dropped here.
    if (answer.key == "D" && !answer.corrected) {
      kit::deleteTone();
      continue;
    }
    kept.keep(record);
  }
  drawEndOfFileBar();
  while (waitKeyUpper() != con::key::Esc) {
  }
  replaceDataFile(program.program.dataFile, kept.anythingKept());
}

}  // namespace forms
