// Screen pictures for tests: the text of a region, and whole-screen golden pictures (the character
// and colours of every cell) kept as text files beside the tests.
#pragma once

#include <optional>
#include <string>

#include "kit/console/port.hpp"

namespace test {

// The code page 437 bytes of row, from col, len cells.
std::string cells(int row, int col, int len);

// The cell at a screen place (row 1-25, column 1-80).
con::Cell at(int row, int col);

// The whole screen as a picture: 25 lines of glyphs (UTF-8), an empty line, then 25 lines giving
// each cell's foreground (0-9, a-v) and background (0-7) as two characters.
std::string picture(const con::Screen& screen);

// Compares the console's screen with tests/golden/<name>.txt. With VELMORA_UPDATE_GOLDEN=1 in the
// environment the file is written instead (a deliberate change of a picture).
// Returns "" when they agree, else a description of the first differences.
std::string compareGolden(const std::string& name);
std::string compareGolden(const std::string& name, const con::Screen& screen);  // any screen
// Any text picture against tests/golden/<name>.txt: rows of text, a blank line, rows of what the
// text shows in; firstPart is how many rows of text come first (for the report).
std::string compareGoldenText(const std::string& name, const std::string& actual, int firstPart);

// The screen a golden picture shows, or nothing when there is no such picture.
std::optional<con::Screen> goldenScreen(const std::string& name);

}  // namespace test
