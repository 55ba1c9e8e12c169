/*
 * Paints fixed screen backgrounds by writing whole rows of frame and shade characters, each with
 * its own row, column and colours. `edge` builds one row of a frame: a left character, a repeated
 * middle, and a right character. `box` stacks a top edge, blank-filled side rows and a bottom
 * edge. `shadow` adds light shade to the right of a box and below it. `drawTitleFrame` and
 * `drawPageFrame` clear the screen first, while the panels, the closing box and the banner paint
 * over whatever is already shown.
 */
#include "guidebook/draw.hpp"

#include <string>

#include "kit/console/console.hpp"

namespace guide {

namespace {

using namespace con::color;

// Code page 437 characters of the frames and shades.
constexpr char kLight = '\xB0';
constexpr char kMedium = '\xB1';
constexpr char kDark = '\xB2';
constexpr char kTopLeft = '\xC9';
constexpr char kTopRight = '\xBB';
constexpr char kBottomLeft = '\xC8';
constexpr char kBottomRight = '\xBC';
constexpr char kLine = '\xCD';
constexpr char kSide = '\xBA';
constexpr char kBlank = '\0';  // shows as a blank cell in the current colours

std::string times(int n, char c) { return std::string(static_cast<std::size_t>(n), c); }

// The row is inside + 2 wide, so an inside of 76 at column 2 spans columns 2 to 79.
std::string edge(char left, int inside, char middle, char right) {
  return left + times(inside, middle) + right;
}

// A double-line box of `inside` columns between its sides, from row top to row bottom.
void box(int top, int bottom, int column, int inside, int fg, int bg) {
  con::put(top, column, fg, bg, edge(kTopLeft, inside, kLine, kTopRight));
  // Only the rows strictly between top and bottom get sides; with top 3 and bottom 9 these are
  // rows 4 to 8.
  for (int row = top + 1; row < bottom; ++row)
    con::put(row, column, fg, bg, edge(kSide, inside, kBlank, kSide));
  con::put(bottom, column, fg, bg, edge(kBottomLeft, inside, kLine, kBottomRight));
}

// A shade shadow one column right of a box and one row below it.
void shadow(int fromRow, int toRow, int rightColumn, int bottomRow, int bottomFrom,
            int bottomLength) {
  // A box at column 10 with 60 inside ends at column 71, so its shadow goes in column 72, and the
  // bottom strip runs from column 11 for 62 cells, to column 72.
  for (int row = fromRow; row <= toRow; ++row)
    con::put(row, rightColumn, Grey, Black, std::string(1, kLight));
  con::put(bottomRow, bottomFrom, Grey, Black, times(bottomLength, kLight));
}

}  // namespace

void putText(int row, int column, int fg, int bg, std::string_view text) {
  con::locate(row, column);
  con::setColor(fg, bg);
  con::printText(text);
}

void drawTitleFrame() {
  con::openScreen();
  con::setColor(Black, White);
  con::clearScreen();
  con::put(2, 2, Red, White, edge(kTopLeft, 76, kLine, kTopRight));
  // Rows 3 to 22 lie between the top edge on row 2 and the bottom edge on row 23.
  for (int row = 3; row <= 22; ++row) con::put(row, 2, Red, White, edge(kSide, 76, kBlank, kSide));
  // The last line stays where it was written: no move to a next row.
  putText(23, 2, Red, White, edge(kBottomLeft, 76, kLine, kBottomRight));
}

void drawTitlePanels() {
  con::openScreen();
  box(3, 9, 10, 60, White, Red);
  shadow(4, 9, 72, 10, 11, 62);
  box(12, 20, 10, 60, White, Red);
  shadow(13, 20, 72, 21, 11, 62);
}

void drawPageFrame() {
  con::openScreen();
  con::setColor(White, Black);
  con::clearScreen();
  const std::string outer = times(78, kLight);
  const std::string second = times(2, kLight) + times(74, kMedium) + times(2, kLight);
  // Each ring is 78 wide at column 2, like `outer`: here 2 + 2 + 70 + 2 + 2.
  const std::string third = times(2, kLight) + times(2, kMedium) + times(70, kDark) +
                            times(2, kMedium) + times(2, kLight);
  // Six shade cells on each side leave blank columns 8 to 73, which is 66 cells.
  const std::string side = times(2, kLight) + times(2, kMedium) + times(2, kDark) +
                           times(66, kBlank) + times(2, kDark) + times(2, kMedium) +
                           times(2, kLight);
  con::put(2, 2, Red, Black, outer);
  con::put(3, 2, Red, Black, second);
  con::put(4, 2, Red, Black, third);
  for (int row = 5; row <= 20; ++row) con::put(row, 2, Red, Black, side);
  con::put(21, 2, Red, Black, third);
  con::put(22, 2, Red, Black, second);
  con::put(23, 2, Red, Black, outer);
}

void drawClosingBox() {
  // Inside columns 6 to 75 and a right side at 76; the shadow column is 77, and the bottom strip
  // on row 21 runs from column 7 to 77.
  box(4, 20, 5, 70, BrightWhite, Red);
  shadow(5, 20, 77, 21, 7, 71);
}

void drawEndBanner() {
  static constexpr std::string_view kBanner[] = {
      "#######..#.....#..#######.........#######..#.....#..#####..",
      "...#.....#.....#..#...............#........##....#..#....#.",
      "...#.....#.....#..#...............#........#.#...#..#.....#",
      "...#.....#######..######..........######...#..#..#..#.....#",
      "...#.....#.....#..#...............#........#...#.#..#.....#",
      "...#.....#.....#..#...............#........#....##..#....#.",
      "...#.....#.....#..#######.........#######..#.....#..#####..",
  };
  int row = 9;
  for (std::string_view pattern : kBanner) {
    std::string line;
    // Each pattern is 59 cells wide, so at column 12 it fills columns 12 to 70, inside the closing
    // box.
    for (char c : pattern) line += c == '#' ? kDark : kBlank;
    con::put(row++, 12, White, Red, line);
  }
}

}  // namespace guide
