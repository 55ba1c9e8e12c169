// The program shell of the four record programs: menu, clock, tones, the probe before a review or
// an append, the work screen before an entry form, the parent program on Esc and the one error
// handler of the program.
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

// The running program's constants (for the backdrops).
const ProgramTexts& currentProgram();

// The program-wide clock text, 8 characters once set, empty at start.
const std::string& clockText();
void clockRoutine();

// Tones the forms use: one 850 Hz tick; seven ticks alternating 1260 and 1530 Hz.
void promptTone();
void wrongKeyTune();

// The program's error handler: passes over 53 where the program does, else the fatal error report.
void errorHandler(int code);

}  // namespace kit
