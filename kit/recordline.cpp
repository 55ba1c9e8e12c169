#include "recordline.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "console.hpp"

namespace kit {

Item textItem(std::string text) { return Item{Item::Kind::Text, std::move(text), 0}; }
Item doubleItem(double value) { return Item{Item::Kind::Double, {}, value}; }
Item integerItem(std::int16_t value) { return Item{Item::Kind::Integer, {}, static_cast<double>(value)}; }

// --- writing ------------------------------------------------------------------------------------

std::string numberText(double value) {
  if (value == 0 || std::isnan(value)) return "0";  // no "-0"
  // Independent of the locale: a decimal comma must never reach a record line.
  char buffer[40];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 16);
  std::string s(buffer, result.ptr);
  for (char& c : s) {
    if (c == 'e') c = 'E';
  }
  // The general form drops trailing fraction zeros and a bare point; what is left is the leading
  // zero.
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  return s;
}

std::string integerText(std::int16_t value) { return std::to_string(value); }

std::string encodeRecord(const std::vector<Item>& items) {
  std::string line;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ',';
    const Item& item = items[i];
    switch (item.kind) {
      case Item::Kind::Text:
        line += '"';
        line += item.text;
        line += '"';
        break;
      case Item::Kind::Double: line += numberText(item.number); break;
      case Item::Kind::Integer: line += integerText(static_cast<std::int16_t>(item.number)); break;
    }
  }
  return line;
}

void writeRecord(int file, const std::vector<Item>& items) { con::writeLineBytes(file, encodeRecord(items)); }

// --- reading ------------------------------------------------------------------------------------

namespace {

constexpr int kCtrlZ = 26;

int peek(int file) {
  int c = con::peekByte(file);
  return c == kCtrlZ ? -1 : c;  // a Ctrl-Z ends files made on older systems
}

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

// The characters of an unquoted item, up to the next comma or line end, outer blanks removed.
std::string bareItem(int file) {
  std::string s;
  for (int c = peek(file); c >= 0 && c != ',' && !isLineEnd(c); c = peek(file)) {
    s += static_cast<char>(c);
    con::nextByte(file);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// Number text as written here or by older systems: sign, digits, one point, an exponent with E or
// D. Empty or anything else is no number.
bool parseNumber(std::string s, double& out) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  bool digits = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, digits = true;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, digits = true;
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    s[i] = 'E';
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    bool expDigits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, expDigits = true;
    if (!expDigits) return false;
  }
  if (i != s.size()) return false;
  const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
  auto result = std::from_chars(begin, s.data() + s.size(), out);
  return result.ec == std::errc() && std::isfinite(out);
}

bool readNumber(int file, double& value) {
  if (!startItem(file)) {
    con::raise(con::err::InputPastEnd);
    return false;
  }
  if (!parseNumber(bareItem(file), value) || !endItem(file)) {
    con::raise(con::err::TypeMismatch);
    return false;
  }
  return true;
}

}  // namespace

std::string readText(int file) {
  if (!startItem(file)) {
    con::raise(con::err::InputPastEnd);
    return {};
  }
  std::string text;
  if (peek(file) == '"') {
    con::nextByte(file);
    for (int c = peek(file); c != '"'; c = peek(file)) {
      if (c < 0 || isLineEnd(c)) {  // a quotation that never closes: the line is damaged
        con::raise(con::err::TypeMismatch);
        return {};
      }
      text += static_cast<char>(c);
      con::nextByte(file);
    }
    con::nextByte(file);
  } else {
    text = bareItem(file);
  }
  if (!endItem(file)) {
    con::raise(con::err::TypeMismatch);
    return {};
  }
  return text;
}

double readDouble(int file) {
  double value = 0;
  return readNumber(file, value) ? value : 0;
}

std::int16_t readInteger(int file) {
  double value = 0;
  if (!readNumber(file, value)) return 0;
  double rounded = std::round(value);
  if (rounded < -32768 || rounded > 32767) {
    con::raise(con::err::Overflow);
    return 0;
  }
  return static_cast<std::int16_t>(rounded);
}

// --- print templates ----------------------------------------------------------------------------

std::string formatNumber(std::string_view templ, double value) {
  std::size_t first = templ.find('#');
  std::string prefix(templ.substr(0, first == std::string_view::npos ? templ.size() : first));
  std::string_view field = first == std::string_view::npos ? std::string_view{} : templ.substr(first);
  bool commas = field.find(',') != std::string_view::npos;

  double rounded = std::round(value);  // halves away from zero
  if (rounded == 0) rounded = 0;       // no "-0"
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(rounded), std::chars_format::fixed, 0);
  std::string digits(buffer, result.ptr);
  std::string body = rounded < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (commas && i > 0 && (digits.size() - i) % 3 == 0) body += ',';
    body += digits[i];
  }
  if (body.size() <= field.size()) return prefix + std::string(field.size() - body.size(), ' ') + body;
  return prefix + "%" + body;
}

}  // namespace kit
