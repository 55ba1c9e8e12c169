// The reader's flow: the title screen, the introduction page, the selection menu with its keys and
// clicks, and the closing screen through which every way out passes.
#pragma once

namespace guide {

// The whole program, from the title screen to the end; ends with con::endProgram.
[[noreturn]] void runGuidebook();

// The closing screen and its wait; then the screen is cleared white on blue and the program ends.
[[noreturn]] void closingScreen();

// Writes the selection menu over the page frame.
void writeMenu();

}  // namespace guide
