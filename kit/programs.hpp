// What the record programs' shells differ in: each program keeps its own row of these in its
// folder and hands it to the shell and the sessions.
#pragma once

#include <string_view>

namespace kit {

struct ProgramTexts {
  std::string_view categoryTitle;  // on the menu, in red on row 10
  int titleColumn;
  std::string_view dataFile;
  std::string_view parent;      // the program started on Esc at the menu
  bool hasAdd;                  // menu option C, append to the data file
  int workBackground;           // background colour of the work screen's shading
  bool passesOverFileNotFound;  // console error 53 goes on instead of the fatal report
};

}  // namespace kit
