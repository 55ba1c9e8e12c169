// The program shell of the four record programs: menu, clock, the probe before a review or an
// append, the work screen before an entry form, the parent program on Esc and the one error handler
// of the program. Each program hands its own row of texts to runShell; nothing of it is kept
// program-wide, and the clock lives on the screen, where the minute routine writes it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "kit/console/console.hpp"
#include "kit/programs.hpp"

namespace kit {

struct ProgramConfig {
  ProgramTexts texts;
  // The entry form, handed the entry mode "ENT" (new data file) or "ADD" (append); chattels'
  // entry takes none and ignores it.
  std::function<void(std::string_view entryMode)> entryForm;
  std::function<void()> review;
};

// Runs the program: start, menu loop, forms. Ends only by ending the program (con::ProgramEnd).
[[noreturn]] void runShell(const ProgramConfig& config);

// Writes the clock from the console's time on the backdrop; cursor and colours are put back. Runs
// every minute while the shell runs.
void clockRoutine();

// Holds the current folder for the program (con::holdFolder) before it reads or writes a data
// file. While another program of the suite holds it, the work screen says so and what to do (end
// that program, or Esc to leave), with the clock running; any other key gets the wrong-key tune,
// and the program goes on by itself as soon as the folder is free. Esc leaves by the way out
// (con::setWayOut), as Esc at the menu does. A program that only reads data files takes it with
// con::FolderUse::Read.
void takeFolder(con::FolderUse use);

// The texts of the notice of a folder in use: the title, the lines of the work area, and the
// message row's line between its blinking stars.
inline constexpr const char* kFolderInUseTitle = "FOLDER IN USE";
inline constexpr const char* kFolderInUseLines[] = {
    "ANOTHER VELMORA PROGRAM IS WORKING IN THIS FOLDER.",
    "ONLY ONE AT A TIME MAY CHANGE ITS DATA FILES.",
    "",
    "THIS PROGRAM GOES ON BY ITSELF AS SOON AS",
    "THE OTHER ONE HAS ENDED.",
};
inline constexpr const char* kFolderInUseBar = "END THE OTHER PROGRAM - OR HIT ESC TO LEAVE";

// The program's error handler: passes over 53 where the program does, else the fatal error report.
void errorHandler(int code, bool passOverFileNotFound);

// A notice on the panel's row 22 below the option box, as the missing-file notice: blinking
// asterisks at columns 15 and 66, the text in red from column with its dash in black, the
// wrong-key tune; any key takes it away again.
void notice(std::string_view text, int column);

// The fatal error report over the top two rows, its tune, and the end of the program (status 1).
[[noreturn]] void fatalReport(int code);

}  // namespace kit
