// The two full-screen backdrops of the record programs: the menu screen and the work screen. Both
// redraw the whole screen from nothing with what they are given: the clock text (8 characters, or
// empty before the clock's first run) and the program's options and shading.
#pragma once

#include <string_view>

namespace kit {

// hasAdd: the menu offers C, append to the data file.
void drawMenuScreen(bool hasAdd);
void drawWorkScreen(int workBackground);

}  // namespace kit
