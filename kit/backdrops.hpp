// The two full-screen backdrops of the record programs: the menu screen and the work screen. Both
// redraw the whole screen from nothing with what they are given: the clock text (8 characters, or
// empty before the clock's first run) and the program's options and shading.
#pragma once

#include <span>
#include <string_view>

namespace kit {

// One line of a menu's option box: the text is written in 0 on 7 from column, on row; its dash,
// at column 32 in every menu, is then written again in red.
struct MenuOption {
  std::string_view text;
  int column;
  int row;
};
inline constexpr int kOptionDashColumn = 32;
// The inside of the option box, where every option text must stand: rows 12-18, columns 23-58.
inline constexpr int kOptionFirstRow = 12;
inline constexpr int kOptionLastRow = 18;
inline constexpr int kOptionLeft = 23;
inline constexpr int kOptionRight = 58;

// The menu screen with the given options; the title on row 10 is the caller's.
void drawMenuScreenWith(std::span<const MenuOption> options);
// The record programs' menu screen. hasAdd: the menu offers C, append to the data file.
void drawMenuScreen(bool hasAdd);
void drawWorkScreen(int workBackground);

}  // namespace kit
