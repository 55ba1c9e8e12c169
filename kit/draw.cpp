/*
 * Draws screens through the console: a framed box with an optional two-column shadow, a blank work
 * area and message row, and today's date as text.
 */
#include "kit/draw.hpp"

#include <string>

#include "kit/console/colors.hpp"
#include "kit/console/console.hpp"
#include "kit/layout.hpp"

namespace kit {

namespace {

struct Frame {
  char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

constexpr Frame kSingle{'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
constexpr Frame kDouble{'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};

char shadeChar(int shade) {
  switch (shade) {
    case 1:
      return '\xB2';
    case 2:
      return '\xB1';
    case 3:
      return '\xB0';
    default:
      return '\xDB';
  }
}

// A zero or negative count gives an empty string, so narrow boxes still get their corners.
std::string repeat(char c, int n) {
  return n > 0 ? std::string(static_cast<std::size_t>(n), c) : std::string();
}

}  // namespace

void drawBox(int top, int left, int width, int height, int foreground, int background,
             int shadowForeground, int shadowBackground, int frameKind, int shadow, int shade) {
  // Any frameKind other than 2 gives the single frame.
  const Frame& f = frameKind == 2 ? kDouble : kSingle;
  con::setColor(foreground, background);
  con::locate(top, left);
  con::printLine(f.topLeft + repeat(f.horizontal, width - 2) + f.topRight);
  // The row at top + height - 2 is the bottom edge and top + height - 1 is left for the shadow.
  // For example, top 5 and height 6 give the top edge on row 5, sides on rows 6-8 and the bottom
  // on row 9.
  for (int row = top + 1; row <= top + height - 3; ++row) {
    con::locate(row, left);
    con::printText(f.vertical + repeat(' ', width - 2) + f.vertical);
  }
  con::locate(top + height - 2, left);
  con::printText(f.bottomLeft + repeat(f.horizontal, width - 2) + f.bottomRight);
  if (shadow != 0) {
    con::setColor(shadowForeground, shadowBackground);
    char c = shadeChar(shade);
    // The side shadow runs down to the shadow row. The bottom shadow starts two columns in and
    // spans width - 1 columns, ending at column left + width, where it meets the side shadow.
    for (int row = top + 1; row <= top + height - 1; ++row) {
      con::locate(row, left + width);
      con::printText(repeat(c, 2));
    }
    con::locate(top + height - 1, left + 2);
    con::printText(repeat(c, width - 1));
  }
}

void clearWorkArea() {
  using namespace con::color;
  using namespace layout;
  const std::string blanks(kWorkWidth, ' ');
  for (int row = kWorkTop; row <= kWorkBottom; ++row)
    con::put(row, kWorkLeft, White, Black, blanks);
  con::put(kMessageRow, kWorkLeft, Black, White, blanks);
}

std::string dateText() {
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::string date = con::currentDate();  // MM-DD-YYYY
  int month = std::stoi(date.substr(0, 2));
  int day = std::stoi(date.substr(3, 2));
  // std::stoi drops the leading zero, so "03-05-1992" becomes "MAR 5, 1992".
  return std::string(kMonths[month - 1]) + " " + std::to_string(day) + ", " + date.substr(6, 4);
}

}  // namespace kit
