#include "kit/backdrops.hpp"

#include <string>

#include "kit/console/colors.hpp"
#include "kit/console/console.hpp"
#include "kit/draw.hpp"
#include "kit/layout.hpp"

namespace kit {

namespace {

using namespace con::color;

// The clock as the screen shows it: a backdrop drawn again keeps it (the minute routine keeps it
// right; before its first run the place is blank).
std::string shownClock() {
  std::string text;
  const auto& row = con::screen()[layout::kClockRow - 1];
  for (int i = 0; i < layout::kClockWidth; ++i)
    text += static_cast<char>(row[layout::kClockColumn - 1 + i].ch);
  return text;
}

// The shaded background, the large panel, the title box with the suite's name, the date, the clock
// and the work frame: what both backdrops share.
void drawCommon(int background) {
  const std::string clockText = shownClock();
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
  con::put(4, 37, BrightWhite, Black, "VELMORA");
  con::put(5, 9, Black, White, dateText());
  con::put(layout::kClockRow, layout::kClockColumn, Black, White, clockText);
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

void drawMenuScreenWith(std::span<const MenuOption> options) {
  drawCommon(White);
  drawBox(9, 22, 38, 12, Black, White, Black, Black, 1, 0, 0);
  con::put(11, 22, Black, White, '\xC3' + std::string(36, '\xC4') + '\xB4');
  for (const MenuOption& o : options) {
    con::put(o.row, o.column, Black, White, o.text);
    con::put(o.row, kOptionDashColumn, Red, White, "-");
  }
}

void drawMenuScreen(bool hasAdd) {
  if (hasAdd) {
    drawMenuScreenWith(kWithAdd);
  } else {
    drawMenuScreenWith(kWithoutAdd);
  }
}

void drawWorkScreen(int workBackground) {
  drawCommon(workBackground);
  con::put(9, 9, BrightWhite, Black, '\xC3' + std::string(62, '\xC4') + '\xB4');
}

}  // namespace kit
