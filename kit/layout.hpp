// Rows and columns of the 80 x 25 screen that several parts of the programs write at.
#pragma once

namespace kit::layout {

inline constexpr int kTitleRow = 8;     // the title bar of a form
inline constexpr int kWorkTop = 10;     // first row of the work area
inline constexpr int kWorkBottom = 20;  // last row of the work area
inline constexpr int kWorkLeft = 10;    // first column of the work area and the message row
inline constexpr int kWorkWidth = 62;   // columns 10-71
inline constexpr int kMessageRow = 22;  // prompt bars, notes and notices
inline constexpr int kClockRow = 5;     // the clock of the backdrops
inline constexpr int kClockColumn = 65;
inline constexpr int kClockWidth = 8;  // "12:07 AM"

}  // namespace kit::layout
