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
// grows with a damaged file. An integer beyond -32768 to 32767 is console error 6. Whatever is
// read, written again, reads back the same.
inline constexpr std::size_t kLongestItem = 32767;  // the longest text the classic system held
std::string readText(int file);
double readDouble(int file);
std::int16_t readInteger(int file);

// Every byte of a data file is accounted for: after its records a file may hold only empty lines
// (of spaces and tabs at most; a file edited by hand often ends in one) and one Ctrl-Z end marker
// as its very last bytes (older systems padded their last block with a run of them). Neither holds
// data, and neither is ever written back. A Ctrl-Z with anything else after it is a damaged file
// (console error 62), as is more after the last record of a file that holds a fixed number of them
// (13).
//
// Before a record: passes over empty lines; true when nothing but the end of the file (or its
// final end marker) is left.
bool atEndOfRecords(int file);
// After the last record of a file that holds a fixed number of them: anything left but empty lines
// and the final end marker raises console error 13 (62 for a Ctrl-Z with more after it).
void expectEndOfRecords(int file);

// What is wrong with a damaged data file, as the reader found it. Every console error a read
// raises (62, 13, 23, 6) comes with one, and the fatal report on standard error gives it as
// damageText does, so that a person can mend the file by hand. A program that shows a damaged file
// and goes on (its error handler passes over the error or leaves the reading) takes it from here.
struct Damage {
  std::string file;    // the file's name: "OTHRNOTE.DAT"
  int line = 0;        // 1 for the first line
  int code = 0;        // the console error raised
  std::string reason;  // "not a number: 12X", "a record cut short: ..."
};
// The damage behind the latest such console error, handed over once: nullopt when no read has found
// any since the last call.
std::optional<Damage> takeDamage();
// "OTHRNOTE.DAT: reading line 3: not a number: 12X", as on standard error.
std::string damageText(const Damage& damage);

// Print templates: "$#,###,###" (money), " ##" and "###". A value that does not fit is written in
// full after "%".
std::string formatNumber(std::string_view templ, double value);
inline constexpr std::string_view kMoney = "$#,###,###";

}  // namespace kit
