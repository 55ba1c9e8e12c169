// The entry session of a record program: takes records one screen at a time on the program's form
// and writes every record the user confirms. The program hands it its form, its texts and, where it
// writes something of its own, hooks; the session does the rest:
//
//   start hook (if any), title bar; for each record: beforeRecord hook, labels, afterLabels hook,
//   note box, the fields typed (computed ones computed and shown); the choice bar and the prompt
//   tone; L writes the record and takes the next (work area cleared), F writes it and ends, C runs
//   correction mode and shows the choice bar again, any other key the wrong-key tune.
//
// Writing: the first record confirmed in one use opens the data file, with replace in
// EntryMode::NewFile (openForOutputKeepingBackup: a file that holds records is kept as its .BAK)
// and at its end (openForAppend) in EntryMode::Append; nothing on disk changes before it. In
// NewFile one use takes at most kEntryLimit records: the last brings up the limit box, any key,
// every file closed, the session ends. Append has no limit. The session closes every file when it
// ends.
//
//   constexpr forms::EntryProgram kEntry{kForm, kit::kCreditors, kTitleBar, "   50 MISC NOTES   ",
//                                        forms::kChoiceBar};
//   forms::runEntry(kEntry, forms::entryModeOf(shellText));
#pragma once

#include <string_view>

#include "forms/forms.hpp"
#include "kit/programs.hpp"

namespace forms {

inline constexpr int kEntryLimit = 50;

// The choice bar of the record entry forms.
inline constexpr std::string_view kChoiceBar =
    "L = LIST ANOTHER   C = CORRECT INFORMATION   F = FINISHED HERE";

// NewFile: the first record replaces the data file, one use takes at most kEntryLimit records.
// Append: records go after the file's last line, without a limit.
enum class EntryMode { NewFile, Append };

// The entry mode for the text the shell hands over: "ENT" is NewFile; anything else appends, since
// an unknown mode must never replace the data file.
EntryMode entryModeOf(std::string_view shellText);

struct EntryProgram {
  const Form& form;
  const kit::ProgramTexts& program;  // the data file's name
  TitleBar titleBar;
  std::string_view limitLine;  // first line of the limit box, 19 characters
  std::string_view choiceBar;  // kChoiceBar for the record programs
  // Hooks; null: nothing of the program's own.
  void (*start)() = nullptr;         // before the title bar
  void (*beforeRecord)() = nullptr;  // before the labels of each record
  void (*afterLabels)() = nullptr;   // after the labels of each record (and of the review)
};

void runEntry(const EntryProgram& program, EntryMode mode);

}  // namespace forms
