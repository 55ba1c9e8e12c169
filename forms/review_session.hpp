// The review session of a record program: shows the data file's records one at a time on the
// program's form; the user keeps, deletes or changes each one. Kept records go to TEMP.DAT as the
// review goes, and TEMP.DAT replaces the data file in one step when the user leaves after the last
// record (replaceDataFile). Until then the data file is untouched.
//
//   open the data file (file 1); the work screen (the program's shading, the shell's clock text);
//   title bar, labels, afterLabels hook; until the end of the records (empty lines and a final
//   Ctrl-Z hold none): read a record by the form's table (readRecordLine), recompute its computed
//   fields, show it, the record bar; D: the delete tone, not kept; C: correction mode, the
//   after-change bar, C again or any other key keeps it; any other key keeps it. Kept: written to
//   TEMP.DAT, which the first kept record opens. At end of file the end-of-file bar and the prompt
//   tone; only Esc leaves, and the rewrite follows.
//
//   constexpr forms::ReviewProgram kReview{kForm, kit::kCreditors, kTitleBar, forms::kRecordBar,
//                                          forms::kAfterChangeBar};
//   forms::runReview(kReview);
#pragma once

#include <string_view>

#include "forms/forms.hpp"
#include "kit/programs.hpp"

namespace forms {

// The bars of the record reviews.
inline constexpr std::string_view kRecordBar =
    "SPACE BAR = ANOTHER   D = DELETE THIS RECORD   C = CHANGE INFO";
inline constexpr std::string_view kAfterChangeBar =
    "  SPACE BAR = REVIEW ANOTHER         C = CORRECT INFORMATION  ";

struct ReviewProgram {
  const Form& form;
  const kit::ProgramTexts& program;  // the data file's name and the work screen's shading
  TitleBar titleBar;
  std::string_view recordBar;       // kRecordBar for the record programs
  std::string_view afterChangeBar;  // kAfterChangeBar for the record programs
  void (*afterLabels)() = nullptr;  // after the labels, once; null: nothing of the program's own
};

void runReview(const ReviewProgram& program);

// The end-of-file bar on row 22 and the prompt tone.
void drawEndOfFileBar();

}  // namespace forms
