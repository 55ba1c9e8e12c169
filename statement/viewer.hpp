// The statement on the screen, in the suite's look: the work backdrop, the statement a page of the
// work area at a time, and the keys of a reader: Space or PgDn the next page, PgUp the one before,
// Up and Down a line, Left and Right a page, Home the first page, End the last; P writes the
// statement on paper to STATEMENT.TXT in the folder and says where; Esc goes back to the menu
// program that started the statement (from), or ends it when no menu did.
//
// The screen holds the statement's lines; the paper text is built again from the files when it
// is written, a page at a time.
#pragma once

#include <string>
#include <string_view>

namespace statement {

// Shows the statement of the current folder until Esc. Ends the program (con::ProgramEnd) or starts
// the menu program in its place.
[[noreturn]] void runViewer(std::string_view from);

// The menu programs a statement may be started from, and to which Esc goes back.
bool isMenuProgram(std::string_view name);

inline constexpr std::string_view kTextFile = "STATEMENT.TXT";
inline constexpr std::string_view kScratchText = "STATEMENT.TMP";

// Writes the paper statement to STATEMENT.TXT in the current folder, readable and writable by its
// owner only: whole into a scratch file first, synced, then renamed over STATEMENT.TXT, so that
// STATEMENT.TXT is at every moment the old statement or the new one. Gives "" or the system's
// reason for the failure (the scratch file then removed).
std::string writeTextFile(std::string_view date);

}  // namespace statement
