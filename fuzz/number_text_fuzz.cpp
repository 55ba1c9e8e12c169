// The number texts: every double is written with at most sixteen significant digits, rounded to
// nearest wherever that text reads back and stays; every text written reads back, and the value
// read is written as the same text (a file reviewed again and again never drifts); every typed
// amount is such a number; the print templates show the rounded value in full.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "forms/forms.hpp"
#include "kit/recordline.hpp"
#include "tests/number_text_rule.hpp"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

void writtenReadsBackAndStays(double value) {
  const std::string text = kit::numberText(value);
  check(!text.empty() && text.size() <= 24);
  check(text[0] != '+' && text.find_first_of(" ,e") == std::string::npos);
  check(text.rfind("0.", 0) != 0 && text.rfind("-0.", 0) != 0);
  check(test::significantDigits(text) <= 16);
  const auto back = kit::numberValue(text);
  check(back.has_value());
  check(kit::numberText(*back) == text);
  if (const auto rounded = test::stableRoundedSixteen(value)) check(text == *rounded);
}

// The digits a template shows, as a number: the rounded value, whatever the field's width.
void templateShowsTheRoundedValue(std::string_view templ, double value) {
  const std::string shown = kit::formatNumber(templ, value);
  std::string digits;
  for (char c : shown) {
    if ((c >= '0' && c <= '9') || c == '-') digits += c;
  }
  double back = 0;
  check(std::from_chars(digits.data(), digits.data() + digits.size(), back).ec == std::errc());
  double rounded = std::round(value);
  check(back == rounded);
  check(shown.size() >= templ.size());
  if (shown.size() == templ.size()) check(shown.find('%') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  const double amount = forms::amountOf(typed);
  check(std::isfinite(amount) && amount >= 0);
  writtenReadsBackAndStays(amount);
  templateShowsTheRoundedValue(kit::kMoney, amount);

  if (size >= 8) {
    double value;
    std::memcpy(&value, data, sizeof value);
    if (std::isfinite(value)) {
      writtenReadsBackAndStays(value);
      templateShowsTheRoundedValue(kit::kMoney, value);
      if (std::fabs(value) < 1e6) {
        templateShowsTheRoundedValue(" ##", value);
        templateShowsTheRoundedValue("###", value);
      }
    }
  }
  return 0;
}
