// The drawing routines every record program uses: the framed box with its optional shadow, the
// clearing of the work area and the short date text of the backdrops.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// height is the number of frame rows plus one: the last row is the row of the bottom shadow.
// frameKind 2 gives a double-line frame; shadow 0 draws none; shade 1-4: 178, 177, 176, 219.
void drawBox(int top, int left, int width, int height, int foreground, int background,
             int shadowForeground, int shadowBackground, int frameKind, int shadow, int shade);

// Blanks rows 10-20 (white on black) and the message row 22 (black on white), columns 10-71.
void clearWorkArea();

// Today as "DEC 10, 1992" or "MAR 5, 1992".
std::string dateText();

}  // namespace kit
