// The two full-screen backdrops of the record programs: the menu screen and the work screen. Both
// redraw the whole screen from nothing, with the running program's shading and options.
#pragma once

namespace kit {

void drawMenuScreen();
void drawWorkScreen();

}  // namespace kit
