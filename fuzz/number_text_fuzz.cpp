// The number texts: every double written as number text reads back as itself; every typed amount
// is a number that is written and read back; the print templates show the rounded value in full.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "forms.hpp"
#include "recordline.hpp"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

void writtenReadsBack(double value) {
  const std::string text = kit::numberText(value);
  check(!text.empty() && text.size() <= 24);
  check(text[0] != '+' && text.find_first_of(" ,e") == std::string::npos);
  check(text.rfind("0.", 0) != 0 && text.rfind("-0.", 0) != 0);
  const auto back = kit::numberValue(text);
  check(back && *back == value);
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
  writtenReadsBack(amount);
  templateShowsTheRoundedValue(kit::kMoney, amount);

  if (size >= 8) {
    double value;
    std::memcpy(&value, data, sizeof value);
    if (std::isfinite(value)) {
      writtenReadsBack(value);
      templateShowsTheRoundedValue(kit::kMoney, value);
      if (std::fabs(value) < 1e6) {
        templateShowsTheRoundedValue(" ##", value);
        templateShowsTheRoundedValue("###", value);
      }
    }
  }
  return 0;
}
