// The keys of the notes programs, as --help lists them: creditors and lenders share them.
#pragma once

#include <string_view>

namespace notes {

// The help text that creditors and lenders both pass in their ProgramInfo, so --help reads the
// same in each. Under each heading, every line is two spaces and then the key, padded to seven
// columns, followed by what it does. The text ends in a newline.
inline constexpr std::string_view kNoteKeys =
    "  At the menu (letters in either case):\n"
    "  A      enter a new set of notes; the first note written replaces the data file\n"
    "  B      review the notes one by one: keep, delete or change each\n"
    "  C      add notes at the end of the data file\n"
    "  Esc    leave (starts LIABILTY if it is installed beside this program)\n"
    "  In the entry form:\n"
    "  Enter  ends a field\n"
    "  L      write the note and take another\n"
    "  C      correct: a marker walks the fields; Enter retypes one, Space passes it\n"
    "  F      write the note and return to the menu\n"
    "  In the review:\n"
    "  Space  keep the note shown and go on; D deletes it, C changes it\n"
    "  Esc    after the last note: keep the review's result and return to the menu\n"
    "  Anywhere:\n"
    "  Ctrl-C interrupts (exit status 130); Ctrl-Z suspends; Ctrl-\\ quits\n";

}  // namespace notes
