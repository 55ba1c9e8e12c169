// Code page 437 glyphs and their Unicode code points, for the terminal's edge only: inside the
// programs every text is code page 437 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace con {

const std::array<char32_t, 256>& cp437Glyphs();
char32_t cp437ToUnicode(std::uint8_t byte);
std::optional<std::uint8_t> unicodeToCp437(char32_t c);
void appendUtf8(std::string& out, char32_t c);

}  // namespace con
