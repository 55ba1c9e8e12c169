#include "screen.hpp"

#include <string>

#include "console.hpp"
#include "draw.hpp"
#include "shell.hpp"

namespace kit {

namespace {

// The shaded background, the large panel, the title box with the suite's name, the date, the clock
// and the work frame: what both backdrops share.
void drawCommon(int background) {
  con::openScreen();
  con::clearScreen();
  const std::string shade(80, '\xB2');
  for (int row = 1; row <= 25; ++row) {
    con::locate(row, 1);
    con::setColor(0, background);
    con::printText(shade);
  }
  drawBox(4, 6, 70, 21, 0, 7, 0, 0, 1, 1, 4);
  drawBox(2, 27, 28, 6, 0, 7, 0, 0, 1, 0, 0);
  const std::string band(24, '\xDB');
  for (int row = 3; row <= 5; ++row) {
    con::locate(row, 29);
    con::setColor(0, 7);
    con::printText(band);
  }
  put(4, 37, 15, 0, "VELMORA");
  put(5, 9, 0, 7, dateText());
  put(5, 65, 0, 7, clockText());
  drawBox(7, 9, 64, 16, 15, 0, 0, 0, 1, 0, 0);
}

struct Option {
  const char* text;
  int column;
  int row;        // in the programs with an append option
  int rowNoAdd;   // in the program without one; 0: not shown
};

constexpr Option kOptions[] = {
    {"A  - ENTER INFORMATION", 29, 12, 13},
    {"B  - REVIEW CURRENT FILE", 29, 14, 15},
    {"C  - ADD ANOTHER RECORD", 29, 16, 0},
    {"ESC - RETURN TO THE MENU", 28, 18, 17},
};

}  // namespace

void drawMenuScreen() {
  drawCommon(7);
  drawBox(9, 22, 38, 12, 0, 7, 0, 0, 1, 0, 0);
  put(11, 22, 0, 7, '\xC3' + std::string(36, '\xC4') + '\xB4');
  const bool hasAdd = currentProgram().hasAdd;
  for (const Option& o : kOptions) {
    int row = hasAdd ? o.row : o.rowNoAdd;
    if (row == 0) continue;
    put(row, o.column, 0, 7, o.text);
    put(row, 32, 4, 7, "-");
  }
}

void drawWorkScreen() {
  drawCommon(currentProgram().workBackground);
  put(9, 9, 15, 0, '\xC3' + std::string(62, '\xC4') + '\xB4');
}

}  // namespace kit
