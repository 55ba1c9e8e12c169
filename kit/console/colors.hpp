// The IBM text-mode colour numbers every screen is written in, by name. Foregrounds 0-15 (8-15
// bright), backgrounds 0-7; a foreground plus 16 blinks.
#pragma once

namespace con::color {

inline constexpr int Black = 0;
inline constexpr int Blue = 1;
inline constexpr int Green = 2;
inline constexpr int Cyan = 3;
inline constexpr int Red = 4;
inline constexpr int Magenta = 5;
inline constexpr int Brown = 6;
inline constexpr int White = 7;  // light grey, the screen's usual text
inline constexpr int Grey = 8;
inline constexpr int LightBlue = 9;
inline constexpr int LightGreen = 10;
inline constexpr int LightCyan = 11;
inline constexpr int LightRed = 12;
inline constexpr int LightMagenta = 13;
inline constexpr int Yellow = 14;
inline constexpr int BrightWhite = 15;

// The same foreground, blinking.
constexpr int blinking(int foreground) { return foreground | 16; }

// Whether a foreground blinks, and the colour it blinks in.
constexpr bool blinks(int foreground) { return foreground >= 16; }
constexpr int steady(int foreground) { return foreground & 15; }

// The highest foreground (a blinking bright white) and background.
inline constexpr int LastForeground = blinking(BrightWhite);
inline constexpr int LastBackground = White;

}  // namespace con::color
