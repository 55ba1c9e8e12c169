// The rule a number's text in a record keeps, for the tests and the fuzz target that check it: at
// most sixteen significant digits, and the C library's rounding to sixteen digits wherever that
// text itself reads back and stays. No test framework here: the fuzz target includes it too.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "kit/recordline.hpp"

namespace test {

// The significant digits of a number's text (those of the mantissa, leading zeros not counted).
inline int significantDigits(const std::string& text) {
  int digits = 0;
  bool leading = true;
  for (char c : text) {
    if (c == 'E') break;
    if (c < '0' || c > '9') continue;
    if (c != '0') leading = false;
    if (!leading) ++digits;
  }
  return digits;
}

// The sixteen-digit text of a double as the C library rounds it, in the record's spelling.
inline std::string roundedSixteen(double value) {
  char printed[40];
  std::snprintf(printed, sizeof printed, "%.16G", value);
  std::string text = printed;
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  return value == 0 ? "0" : text;
}

// The text value must be written as: its rounded sixteen-digit text where that text reads back as a
// value that rounds to it again; nothing where it does not (the rule then asks only that the text
// written reads back and stays).
inline std::optional<std::string> stableRoundedSixteen(double value) {
  std::string rounded = roundedSixteen(value);
  const std::optional<double> back = kit::numberValue(rounded);
  if (back && roundedSixteen(*back) == rounded) return rounded;
  return std::nullopt;
}

}  // namespace test
