// What the four record programs' shells differ in: one row of constants each.
#pragma once

#include <string_view>

namespace kit {

struct ProgramTexts {
  std::string_view categoryTitle;
  int titleColumn;
  std::string_view dataFile;
  std::string_view parent;
  bool hasAdd;                  // menu option C, append to the data file
  int workBackground;           // background colour of the work screen's shading
  bool passesOverFileNotFound;  // console error 53 goes on instead of the fatal report
};

inline constexpr ProgramTexts kChattels{"MISCELLANEOUS PROPERTY", 30, "MISC.DAT", "ASSETS", false, 4, false};
inline constexpr ProgramTexts kReceivables{"ACCOUNTS, LOANS, AND NOTES", 28, "ACCOUNTS.DAT", "ASSETS", true, 4, true};
inline constexpr ProgramTexts kCreditors{"ANY OTHER CURRENTLY DUE NOTE", 27, "OTHRNOTE.DAT", "LIABILTY", true, 1, true};
inline constexpr ProgramTexts kLenders{"CURRENTLY DUE BANK NOTES", 29, "BANKNOTE.DAT", "LIABILTY", true, 1, true};

}  // namespace kit
