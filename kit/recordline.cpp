#include "kit/recordline.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "kit/console/console.hpp"

namespace kit {

Item textItem(std::string text) { return Item{Item::Kind::Text, std::move(text), 0}; }
Item doubleItem(double value) { return Item{Item::Kind::Double, {}, value}; }
Item integerItem(std::int16_t value) {
  return Item{Item::Kind::Integer, {}, static_cast<double>(value)};
}

// --- writing ------------------------------------------------------------------------------------

namespace {

// Sixteen significant digits of value in the general form (an exponent only where the digits
// would not fit), cut toward zero rather than rounded where cut is set; returns the text's end.
char* putSixteenDigits(char* out, double value, bool cut) {
  if (!cut) return std::to_chars(out, out + 32, value, std::chars_format::general, 16).ptr;
  // Cutting is asked only of the largest doubles, whose general form has an exponent: enough exact
  // digits of the scientific form, the mantissa cut after sixteen of them, its trailing zeros and a
  // bare point dropped.
  char wide[48];
  char* wideEnd =
      std::to_chars(wide, wide + sizeof wide, value, std::chars_format::scientific, 30).ptr;
  char* exponent = std::find(wide, wideEnd, 'e');
  char* mantissaEnd = wide + (wide[0] == '-' ? 1 : 0) + 17;  // sign, digit, point, 15 digits
  while (mantissaEnd[-1] == '0') --mantissaEnd;
  if (mantissaEnd[-1] == '.') --mantissaEnd;
  char* end = std::copy(wide, mantissaEnd, out);
  return std::copy(exponent, wideEnd, end);
}

// Number text into a buffer of at least 32 bytes; returns its end. At most sixteen significant
// digits, rounded to nearest: the statement printer has always been given these and no more.
// Two kinds of value need a second look, because a written text must read back, and read back as
// a value that is written as the same text (a file reviewed again and again never drifts):
// - the largest doubles, whose rounded text would read back as beyond every double: their digits
//   are cut instead (1.7976931348623157E308 is written 1.797693134862315E+308);
// - a few values just above a power of ten that no double holds (above 1E+22 or below 1E-10):
//   their rounded text, 1E+23, reads back as the double below the power, whose text is
//   9.999999999999999E+22. They are written as the value they will be read as.
char* putNumberText(char* out, double value) {
  if (value == 0 || std::isnan(value)) {  // no "-0"
    *out = '0';
    return out + 1;
  }
  // Independent of the locale: a decimal comma must never reach a record line.
  char* end = putSixteenDigits(out, value, false);
  double back = 0;
  if (std::from_chars(out, end, back).ec != std::errc() || !std::isfinite(back)) {
    end = putSixteenDigits(out, value, true);
  } else if (back != value) {
    end = putSixteenDigits(out, back, false);
  }
  for (char* c = out; c != end; ++c) {
    if (*c == 'e') *c = 'E';
  }
  // The general form drops trailing fraction zeros and a bare point; what is left is the leading
  // zero.
  char* digits = out + (*out == '-' ? 1 : 0);
  if (digits[0] == '0' && digits[1] == '.') {
    std::copy(digits + 1, end, digits);
    --end;
  }
  return end;
}

}  // namespace

std::string numberText(double value) {
  char buffer[32];
  return std::string(buffer, putNumberText(buffer, value));
}

std::string integerText(std::int16_t value) { return std::to_string(value); }

std::string encodeRecord(const std::vector<Item>& items) {
  std::size_t size = 0;
  for (const Item& item : items) size += item.text.size() + 32;
  std::string line;
  line.reserve(size);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ',';
    const Item& item = items[i];
    switch (item.kind) {
      case Item::Kind::Text:
        line += '"';
        line += item.text;
        line += '"';
        break;
      case Item::Kind::Double: {
        char buffer[32];
        line.append(buffer, putNumberText(buffer, item.number));
        break;
      }
      case Item::Kind::Integer:
        line += integerText(static_cast<std::int16_t>(item.number));
        break;
    }
  }
  return line;
}

void writeRecord(int file, const std::vector<Item>& items) {
  // Every number written must read back: a value beyond the doubles has no number text.
  for (const Item& item : items) {
    if (item.kind == Item::Kind::Double && std::isinf(item.number))
      return con::raise(con::err::Overflow);
  }
  con::writeLineBytes(file, encodeRecord(items));
}

// --- reading ------------------------------------------------------------------------------------

namespace {

constexpr std::string_view kMarkerInside = "an end marker (Ctrl-Z) with more of the file after it";

std::optional<Damage> g_damage;

// Raises the console error of a damaged file, with the damage kept for takeDamage and the report.
void damaged(int file, int code, int line, std::string reason) {
  // Kept before the error is raised: the handler may end the program or leave the reading.
  g_damage = Damage{con::readPlace(file).name, line, code, std::move(reason)};
  con::raiseDamaged(code, g_damage->file, line, g_damage->reason);
}

// An item's bytes as the report shows them: never a control byte on the user's terminal, never a
// whole damaged line.
std::string shown(std::string_view item) {
  constexpr std::size_t kMost = 40;
  std::string out;
  for (std::size_t i = 0; i < item.size() && i < kMost; ++i) {
    const auto u = static_cast<unsigned char>(item[i]);
    out += (u < 0x20 || u >= 0x7F) ? '?' : item[i];
  }
  if (item.size() > kMost) out += "...";
  return out;
}

// The next byte; -1 at the end of the file and at a Ctrl-Z, which the caller that stops there
// reports as damage (the console gives the final end marker as the end of the file already).
int peek(int file) {
  int c = con::peekByte(file);
  return c == con::kEndMarker ? -1 : c;
}

bool markerAhead(int file) { return con::peekByte(file) == con::kEndMarker; }

bool isLineEnd(int c) { return c == '\r' || c == '\n'; }

void skipBlanks(int file) {
  while (peek(file) == ' ' || peek(file) == '\t') con::nextByte(file);
}

// Before an item: spaces, and the line ends that separate the last item of a line from the next.
// False when the file holds no more data.
bool startItem(int file) {
  for (;;) {
    int c = peek(file);
    if (c < 0) return false;
    if (c == ' ' || c == '\t' || isLineEnd(c)) {
      con::nextByte(file);
      continue;
    }
    return true;
  }
}

// The console error of an item that is not there: the file ends, or an end marker stands where
// more of the file follows.
void missingItem(int file) {
  const con::ReadPlace place = con::readPlace(file);
  if (markerAhead(file))
    return damaged(file, con::err::InputPastEnd, place.line, std::string(kMarkerInside));
  if (place.lastFilledLine == 0) {
    return damaged(file, con::err::InputPastEnd, 1,
                   "no record: the file holds nothing but empty lines");
  }
  damaged(
      file, con::err::InputPastEnd, place.lastFilledLine,
      "a record cut short: the file ends after this line, where the record's next item should be");
}

// After an item: a comma, a line end (CR LF, LF or CR) or the end of the file. Anything else means
// the line is not what a record writer makes.
bool endItem(int file) {
  skipBlanks(file);
  int c = peek(file);
  if (c < 0) return true;
  if (c == ',') {
    con::nextByte(file);
    return true;
  }
  if (c == '\r') {
    con::nextByte(file);
    if (peek(file) == '\n') con::nextByte(file);
    return true;
  }
  if (c == '\n') {
    con::nextByte(file);
    return true;
  }
  return false;
}

// The characters of an unquoted item, up to the next comma or line end, outer blanks removed; false
// (the console error of a damaged line raised) for one no record writer makes. A double quotation
// mark inside one could never be written back inside quotation marks.
bool bareItem(int file, int line, std::string& s) {
  for (int c = peek(file); c >= 0 && c != ',' && !isLineEnd(c); c = peek(file)) {
    if (c == '"') {
      damaged(file, con::err::TypeMismatch, line,
              "a double quotation mark inside an unquoted item: " + shown(s + '"'));
      return false;
    }
    if (s.size() == kLongestItem) {
      damaged(file, con::err::LineBufferOverflow, line,
              "an item longer than " + std::to_string(kLongestItem) + " characters");
      return false;
    }
    s += static_cast<char>(c);
    con::nextByte(file);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the run of digits from i ends.
std::size_t skipDigits(std::string_view s, std::size_t i) {
  while (i < s.size() && isDigit(s[i])) ++i;
  return i;
}

// Past the sign at i, where there is one.
std::size_t skipSign(std::string_view s, std::size_t i) {
  return i < s.size() && (s[i] == '-' || s[i] == '+') ? i + 1 : i;
}

// Where the sign, digits and one point that begin s end; nullopt when they hold no digit.
std::optional<std::size_t> significandEnd(std::string_view s) {
  const std::size_t whole = skipSign(s, 0);
  std::size_t i = skipDigits(s, whole);
  bool digits = i > whole;
  if (i < s.size() && s[i] == '.') {
    const std::size_t fraction = i + 1;
    i = skipDigits(s, fraction);
    digits = digits || i > fraction;
  }
  if (!digits) return std::nullopt;
  return i;
}

// Older systems wrote the exponent with D.
bool isExponentMark(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Where the exponent at `from` ends: `from` itself where there is none, nullopt where its mark has
// no digits after it.
std::optional<std::size_t> exponentEnd(std::string_view s, std::size_t from) {
  if (from >= s.size() || !isExponentMark(s[from])) return from;
  const std::size_t digits = skipSign(s, from + 1);
  const std::size_t end = skipDigits(s, digits);
  if (end == digits) return std::nullopt;
  return end;
}

// Number text as written here or by older systems: sign, digits, one point, an exponent with E or
// D. Empty or anything else is no number; out is then 0, or infinite for a number beyond the
// doubles.
bool parseNumber(std::string_view text, double& out) {
  out = 0;
  const auto significand = significandEnd(text);
  if (!significand) return false;
  const auto end = exponentEnd(text, *significand);
  if (!end || *end != text.size()) return false;
  // from_chars takes neither a D exponent nor a leading '+'.
  std::string s(text);
  if (*end != *significand) s[*significand] = 'E';
  const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
  auto result = std::from_chars(begin, s.data() + s.size(), out);
  if (result.ec == std::errc::result_out_of_range) out = HUGE_VAL;
  return result.ec == std::errc() && std::isfinite(out);
}

// The next item as a number; false (the console error raised) when there is none. line: where the
// item begins.
bool readNumber(int file, double& value, int& line) {
  if (!startItem(file)) {
    missingItem(file);
    return false;
  }
  line = con::readPlace(file).line;
  if (peek(file) == '"') {
    damaged(file, con::err::TypeMismatch, line, "a text in quotation marks where a number belongs");
    return false;
  }
  std::string text;
  if (!bareItem(file, line, text)) return false;
  if (!parseNumber(text, value)) {
    const std::string reason = text.empty() ? "an empty item where a number belongs"
                               : std::isinf(value)
                                   ? "a number beyond the largest double: " + shown(text)
                                   : "not a number: " + shown(text);
    damaged(file, con::err::TypeMismatch, line, reason);
    return false;
  }
  if (!endItem(file)) {
    damaged(file, con::err::TypeMismatch, line,
            "more after the number " + shown(text) + " before the next comma");
    return false;
  }
  return true;
}

}  // namespace

std::optional<double> numberValue(std::string_view text) {
  double value = 0;
  if (!parseNumber(text, value)) return std::nullopt;
  return value;
}

std::string readText(int file) {
  if (!startItem(file)) {
    missingItem(file);
    return {};
  }
  const int line = con::readPlace(file).line;
  std::string text;
  if (peek(file) == '"') {
    con::nextByte(file);
    for (int c = peek(file); c != '"'; c = peek(file)) {
      if (c < 0 && markerAhead(file)) {
        damaged(file, con::err::InputPastEnd, con::readPlace(file).line,
                std::string(kMarkerInside));
        return {};
      }
      if (c < 0 || isLineEnd(c)) {  // a quotation that never closes: the line is damaged
        damaged(file, con::err::TypeMismatch, line,
                "a text whose closing quotation mark is missing");
        return {};
      }
      if (text.size() == kLongestItem) {
        damaged(file, con::err::LineBufferOverflow, line,
                "an item longer than " + std::to_string(kLongestItem) + " characters");
        return {};
      }
      text += static_cast<char>(c);
      con::nextByte(file);
    }
    con::nextByte(file);
  } else if (!bareItem(file, line, text)) {
    return {};
  }
  if (!endItem(file)) {
    damaged(file, con::err::TypeMismatch, line,
            "more after the closing quotation mark of \"" + shown(text) + "\"");
    return {};
  }
  return text;
}

double readDouble(int file) {
  double value = 0;
  int line = 0;
  return readNumber(file, value, line) ? value : 0;
}

std::int16_t readInteger(int file) {
  double value = 0;
  int line = 0;
  if (!readNumber(file, value, line)) return 0;
  double rounded = std::round(value);
  if (rounded < -32768 || rounded > 32767) {
    damaged(file, con::err::Overflow, line,
            "a whole number out of range (-32768 to 32767): " + numberText(value));
    return 0;
  }
  return static_cast<std::int16_t>(rounded);
}

bool atEndOfRecords(int file) {
  if (startItem(file)) return false;
  // A Ctrl-Z with more after it is no end: the record read next reports it.
  return !markerAhead(file);
}

void expectEndOfRecords(int file) {
  if (startItem(file)) {
    return damaged(file, con::err::TypeMismatch, con::readPlace(file).line,
                   "more after the file's last record (only empty lines may follow it)");
  }
  if (markerAhead(file))
    damaged(file, con::err::InputPastEnd, con::readPlace(file).line, std::string(kMarkerInside));
}

std::optional<Damage> takeDamage() { return std::exchange(g_damage, std::nullopt); }

std::string damageText(const Damage& damage) {
  return damage.file + ": reading line " + std::to_string(damage.line) + ": " + damage.reason;
}

// --- print templates ----------------------------------------------------------------------------

std::string formatNumber(std::string_view templ, double value) {
  std::size_t first = templ.find('#');
  std::string prefix(templ.substr(0, first == std::string_view::npos ? templ.size() : first));
  std::string_view field =
      first == std::string_view::npos ? std::string_view{} : templ.substr(first);
  bool commas = field.find(',') != std::string_view::npos;

  double rounded = std::round(value);  // halves away from zero
  if (rounded == 0) rounded = 0;       // no "-0"
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(rounded),
                              std::chars_format::fixed, 0);
  std::string digits(buffer, result.ptr);
  std::string body = rounded < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (commas && i > 0 && (digits.size() - i) % 3 == 0) body += ',';
    body += digits[i];
  }
  if (body.size() <= field.size())
    return prefix + std::string(field.size() - body.size(), ' ') + body;
  return prefix + "%" + body;
}

}  // namespace kit
