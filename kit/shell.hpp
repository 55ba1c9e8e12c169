// The program shell of the four record programs: menu, clock, the probe before a review or an
// append, the work screen before an entry form, the parent program on Esc and the one error handler
// of the program. Each program hands its own row of texts to runShell; nothing of it is kept
// program-wide, and the clock lives on the screen, where the minute routine writes it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "programs.hpp"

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

// The program's error handler: passes over 53 where the program does, else the fatal error report.
void errorHandler(int code, bool passOverFileNotFound);

}  // namespace kit
