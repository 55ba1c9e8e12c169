#include "backdrops.hpp"

#include <string>

#include "colors.hpp"
#include "console.hpp"
#include "draw.hpp"
#include "layout.hpp"

namespace kit {

namespace {

using namespace con::color;

// The shaded background, the large panel, the title box with the suite's name, the date, the clock
// and the work frame: what both backdrops share.
void drawCommon(int background, std::string_view clockText) {
  con::openScreen();
  con::clearScreen();
  const std::string shade(80, '\xB2');
  for (int row = 1; row <= 25; ++row) {
    con::locate(row, 1);
    con::setColor(Black, background);
    con::printText(shade);
  }
  drawBox(4, 6, 70, 21, Black, White, Black, Black, 1, 1, 4);
  drawBox(2, 27, 28, 6, Black, White, Black, Black, 1, 0, 0);
  const std::string band(24, '\xDB');
  for (int row = 3; row <= 5; ++row) {
    con::locate(row, 29);
    con::setColor(Black, White);
    con::printText(band);
  }
  put(4, 37, BrightWhite, Black, "VELMORA");
  put(5, 9, Black, White, dateText());
  put(layout::kClockRow, layout::kClockColumn, Black, White, clockText);
  drawBox(7, 9, 64, 16, BrightWhite, Black, Black, Black, 1, 0, 0);
}

// The record programs' options: those with an append option, and chattels without one.
constexpr MenuOption kWithAdd[] = {
    {"A  - ENTER INFORMATION", 29, 12},
    {"B  - REVIEW CURRENT FILE", 29, 14},
    {"C  - ADD ANOTHER RECORD", 29, 16},
    {"ESC - RETURN TO THE MENU", 28, 18},
};
constexpr MenuOption kWithoutAdd[] = {
    {"A  - ENTER INFORMATION", 29, 13},
    {"B  - REVIEW CURRENT FILE", 29, 15},
    {"ESC - RETURN TO THE MENU", 28, 17},
};

}  // namespace

void drawMenuScreenWith(std::span<const MenuOption> options, std::string_view clockText) {
  drawCommon(White, clockText);
  drawBox(9, 22, 38, 12, Black, White, Black, Black, 1, 0, 0);
  put(11, 22, Black, White, '\xC3' + std::string(36, '\xC4') + '\xB4');
  for (const MenuOption& o : options) {
    put(o.row, o.column, Black, White, o.text);
    put(o.row, kOptionDashColumn, Red, White, "-");
  }
}

void drawMenuScreen(bool hasAdd, std::string_view clockText) {
  if (hasAdd) {
    drawMenuScreenWith(kWithAdd, clockText);
  } else {
    drawMenuScreenWith(kWithoutAdd, clockText);
  }
}

void drawWorkScreen(int workBackground, std::string_view clockText) {
  drawCommon(workBackground, clockText);
  put(9, 9, BrightWhite, Black, '\xC3' + std::string(62, '\xC4') + '\xB4');
}

}  // namespace kit
