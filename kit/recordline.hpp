// Record text lines: how the items of one record are written to a data file and read back, how a
// number is written in a line (number text), and how a number is laid out for the screen (print
// templates). The statement printer reads the same files, so these bytes are an external interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct Item {
  enum class Kind { Text, Double, Integer };
  Kind kind;
  std::string text;
  double number = 0;  // the value of a Double or an Integer item
};

Item textItem(std::string text);
Item doubleItem(double value);
Item integerItem(std::int16_t value);

// Number text: no spaces or plus sign, no trailing fraction zeros, no zero before the point
// (1500, .25, -1234.75); doubles with 16 significant digits at most, rounded to nearest. Every text
// written reads back, as a value written again as the same text: the largest doubles, whose rounded
// text would read back as beyond every double, are cut toward zero instead.
std::string numberText(double value);

// The value of a number text as the reader takes it (also the forms older systems wrote: a plus
// sign, a zero before the point, an exponent with D); nullopt for no number or one beyond the
// doubles.
std::optional<double> numberValue(std::string_view text);
std::string integerText(std::int16_t value);

// The line of one record, without its CR LF.
std::string encodeRecord(const std::vector<Item>& items);

// Writes one record line (CR LF ended) to file 1 or 2; a double beyond the doubles' range is
// console error 6 and nothing is written.
void writeRecord(int file, const std::vector<Item>& items);

// Reads the next item of file 1 or 2 as the given kind. A record cut short raises console error 62,
// an item that cannot be read as its kind 13, an unquoted text holding a double quotation mark
// too (the data file is never half understood, and every text read can be written back). An item
// longer than kLongestItem is no item a record writer makes: console error 23, and memory never
// grows with a damaged file. Whatever is read, written again, reads back the same.
inline constexpr std::size_t kLongestItem = 32767;  // the longest text the classic system held
std::string readText(int file);
double readDouble(int file);
std::int16_t readInteger(int file);

// Print templates: "$#,###,###" (money), " ##" and "###". A value that does not fit is written in
// full after "%".
std::string formatNumber(std::string_view templ, double value);
inline constexpr std::string_view kMoney = "$#,###,###";

}  // namespace kit
