// The reader's own drawing routines: the fixed backgrounds of its screens, drawn at fixed places.
// Each one writes every cell it paints with a place and colours of its own, like every write of the
// reader, so nothing depends on what an earlier write left behind.
#pragma once

#include <string_view>

namespace guide {

// con::put without the move to the next row (printText), for row 25 and the bottom lines.
void putText(int row, int column, int fg, int bg, std::string_view text);

// A red double-line frame from row 2 to 23 and column 2 to 79 on a white screen.
void drawTitleFrame();
// Two red panels with white double-line frames and grey shade shadows, over the title frame.
void drawTitlePanels();
// A black screen with a red border shaded light to dark, three characters deep, around the inside
// from row 5 to 20 and column 8 to 73. Clears the whole screen first.
void drawPageFrame();
// A red box with a bright white double-line frame from row 4 to 20, column 5 to 76, with a shadow.
void drawClosingBox();
// THE END in block letters on rows 9 to 15 inside the closing box.
void drawEndBanner();

}  // namespace guide
