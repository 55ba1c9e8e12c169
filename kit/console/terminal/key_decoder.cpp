#include "kit/console/terminal/key_decoder.hpp"

#include <algorithm>

#include "kit/console/console.hpp"
#include "kit/console/cp437.hpp"

namespace con::term {

namespace {

constexpr char kEsc = '\x1b';

Input keyInput(std::string k) { return Input{Input::Kind::Key, std::move(k), {}}; }
Input refused() { return Input{Input::Kind::Refused, {}, {}}; }

// A character typed (or named by a sequence) as its code page 437 key. Bytes below 32 and 127 are
// the control keys (Enter, Backspace, ...): a character whose glyph has such a code cannot be told
// from that key, so it is refused rather than acted on.
Input typed(char32_t c) {
  if (c < 0x20) {
    if (c == '\r' || c == '\n') return keyInput(key::Enter);
    if (c == 8) return keyInput(key::Backspace);
    if (c == 0) return keyInput(key::extended(3));
    return keyInput(std::string(1, static_cast<char>(c)));
  }
  if (c == 0x7F) return keyInput(key::Backspace);
  auto b = unicodeToCp437(c);
  if (!b || *b < 0x20 || *b == 0x7F) return refused();
  return keyInput(std::string(1, static_cast<char>(*b)));
}

// The numbered keys of "CSI n ~" (xterm, rxvt, Linux console, screen).
std::optional<std::string> tildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return key::Home;
    case 2:
      return key::Insert;
    case 3:
      return key::Delete;
    case 4:
    case 8:
      return key::End;
    case 5:
      return key::PageUp;
    case 6:
      return key::PageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return key::F(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return key::F(n - 11);
    case 23:
      return key::F(11);
    case 24:
      return key::F(12);
    default:
      // F13 and up, Help, Menu: keys all the same, without a DOS code. Larger numbers are not
      // keys (the paste marks 200 and 201).
      if (n >= 1 && n <= 34) return key::Unnamed;
      return std::nullopt;
  }
}

std::optional<std::string> letterKey(char final) {
  switch (final) {
    case 'A':
    case 'a':
      return key::Up;
    case 'B':
    case 'b':
      return key::Down;
    case 'C':
    case 'c':
      return key::Right;
    case 'D':
    case 'd':
      return key::Left;
    case 'H':
      return key::Home;
    case 'F':
      return key::End;
    case 'P':
      return key::F(1);
    case 'Q':
      return key::F(2);
    case 'R':
      return key::F(3);
    case 'S':
      return key::F(4);
    case 'E':
    case 'G':
      return key::Unnamed;  // the keypad's centre key
    default:
      return std::nullopt;
  }
}

// Esc followed by a character: that character with Alt.
Input altKey(unsigned char c) {
  switch (c) {
    case '\r':
    case '\n':
      return keyInput(key::extended(28));
    case 8:
    case 0x7F:
      return keyInput(key::extended(14));
    case '\t':
      return keyInput(key::extended(165));
    default:
      return keyInput(c >= 0x20 && c < 0x7F ? key::alt(static_cast<char>(c)) : key::Unnamed);
  }
}

// The keys of the progressive keyboard protocol that have code points of their own (a private use
// range): the keypad's as the keys they stand for, the rest (F13 and up, media keys) unnamed.
Input functionalKey(int code) {
  static constexpr int kKeypad = 57399;  // KP_0, then 1-9, '.', '/', '*', '-', '+', Enter, '=', ','
  static constexpr char kKeypadChars[] = "0123456789./*-+\r=,";
  if (code >= kKeypad && code < kKeypad + 19)
    return keyInput(std::string(1, kKeypadChars[code - kKeypad]));
  switch (code) {
    case 57417:
      return keyInput(key::Left);
    case 57418:
      return keyInput(key::Right);
    case 57419:
      return keyInput(key::Up);
    case 57420:
      return keyInput(key::Down);
    case 57421:
      return keyInput(key::PageUp);
    case 57422:
      return keyInput(key::PageDown);
    case 57423:
      return keyInput(key::Home);
    case 57424:
      return keyInput(key::End);
    case 57425:
      return keyInput(key::Insert);
    case 57426:
      return keyInput(key::Delete);
    default:
      return keyInput(key::Unnamed);
  }
}

// A character with modifiers, as "CSI code ; modifiers u" and xterm's "CSI 27 ; modifiers ; code ~"
// report it. Modifiers are 1 + the bits 1 Shift, 2 Alt, 4 Ctrl, 8 Super, 16 Hyper, 32 Meta, 64
// Caps Lock, 128 Num Lock. Shift is in the character already and the lock keys change nothing;
// Ctrl gives the control character a terminal would send, Alt the DOS Alt key.
Input modifiedKey(int code, int modifiers) {
  if (code >= 57344 && code <= 63743) return functionalKey(code);
  const int bits = modifiers > 1 ? (modifiers - 1) & ~(1 | 64 | 128) : 0;
  const bool alt = bits == 2;
  const bool ctrl = bits == 4;
  if (bits != 0 && !alt && !ctrl) return keyInput(key::Unnamed);  // Ctrl+Alt, Super, ...
  if (alt) return code < 0x80 ? altKey(static_cast<unsigned char>(code)) : keyInput(key::Unnamed);
  if (ctrl) {
    if (code >= 'a' && code <= 'z') return typed(static_cast<char32_t>(code - 'a' + 1));
    if (code >= '@' && code <= '_') return typed(static_cast<char32_t>(code - '@'));
    if (code == ' ') return typed(0);
    if (code == '\r' || code == '\t' || code == 0x1B || code == 0x7F || code == 8) {
      return typed(static_cast<char32_t>(code));
    }
    return keyInput(key::Unnamed);
  }
  return typed(static_cast<char32_t>(code));
}

// Parameters "a;b:c;d" as numbers (sub-parameters after ':' dropped; missing ones are -1).
std::vector<int> numbers(std::string_view params) {
  std::vector<int> out;
  int value = -1;
  bool sub = false;
  for (char c : params) {
    if (c == ';') {
      out.push_back(value);
      value = -1;
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub) {
      value = std::min(value < 0 ? 0 : value, 100000) * 10 + (c - '0');
    }
  }
  out.push_back(value);
  return out;
}

bool isParam(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediate(unsigned char c) { return c >= 0x20 && c <= 0x2F; }
bool isFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

std::optional<Input> mousePress(int button, int col, int row) {
  // Bits 0-1: button (0 = left); 32: motion; 64 and up: wheel and extra buttons. Shift, Alt and
  // Ctrl (4, 8, 16) are ignored like every modifier.
  if ((button & 3) != 0 || (button & ~0x1C) != 0) return std::nullopt;
  if (row < 1 || col < 1) return std::nullopt;
  Input in;
  in.kind = Input::Kind::Mouse;
  in.press = {row, col};
  return in;
}

// Where a run of the bytes `in` accepts, from `from`, ends: at the first other byte, the end of the
// bytes so far, or kMaxSequence.
std::size_t skipWithin(std::string_view b, std::size_t from, bool (*in)(unsigned char)) {
  std::size_t j = from;
  while (j < b.size() && j < KeyDecoder::kMaxSequence && in(static_cast<unsigned char>(b[j]))) ++j;
  return j;
}

// Parameters that begin with '<', '=', '>' or '?' are private to the terminal: answers and mouse
// reports, never the keys of the xterm forms.
bool hasPrivateMark(std::string_view params) {
  return !params.empty() &&
         (params[0] == '<' || params[0] == '=' || params[0] == '>' || params[0] == '?');
}

// '?' and digits only: the keyboard protocol's answer ("CSI ? flags u") has these parameters.
bool isFlagsAnswer(std::string_view params) {
  return params == "?" || (params.size() > 1 && params[0] == '?' &&
                           params.find_first_not_of("0123456789", 1) == std::string_view::npos);
}

// The key a control sequence without private parameters or intermediates names, by its final byte
// and its parameters as numbers.
std::optional<Input> csiKey(const std::vector<int>& n, char final) {
  switch (final) {
    case '~':
    case '$':
    case '^':
    case '@':
      if (final == '~' && n.size() == 3 && n[0] == 27 && n[2] >= 0 && n[2] <= 0x10FFFF)
        return modifiedKey(n[2], n[1]);  // xterm's modifyOtherKeys
      if (auto k = tildeKey(n[0])) return keyInput(*k);
      return std::nullopt;
    case 'u':  // a key in the "CSI code ; modifiers u" form
      if (n[0] >= 0 && n[0] <= 0x10FFFF) return modifiedKey(n[0], n.size() > 1 ? n[1] : 1);
      return std::nullopt;
    case 'Z':
      return keyInput(key::ShiftTab);
    default:
      if (auto k = letterKey(final)) return keyInput(*k);
      return std::nullopt;
  }
}

// What a whole control sequence gives: a key, a mouse press, the keyboard protocol's answer, or
// nothing (the terminal's other answers and the paste marks are swallowed).
std::optional<Input> sequenceInput(std::string_view params, char final, bool intermediates) {
  if (isFlagsAnswer(params)) {
    if (final == 'u' && !intermediates) return Input{Input::Kind::KeyboardProtocol, {}, {}};
    return std::nullopt;
  }
  if (!params.empty() && params[0] == '<') {  // SGR mouse report: Esc [ < b ; x ; y M (press)
    if (final != 'M' || intermediates) return std::nullopt;
    auto n = numbers(params.substr(1));
    if (n.size() == 3) return mousePress(n[0], n[1], n[2]);
    return std::nullopt;
  }
  if (hasPrivateMark(params) || intermediates) return std::nullopt;
  return csiKey(numbers(params), final);
}

}  // namespace

void KeyDecoder::addSequence(std::string sequence, std::string k) {
  if (sequence.size() < 2 || sequence.size() > kMaxSequence || sequence[0] != kEsc || k.empty())
    return;
  for (auto& entry : table_) {
    if (entry.first == sequence) {
      entry.second = std::move(k);
      return;
    }
  }
  table_.emplace_back(std::move(sequence), std::move(k));
}

void KeyDecoder::setNarrowCharset(const std::array<char32_t, 128>& high) { narrow_ = high; }

void KeyDecoder::feed(std::string_view bytes, TimePoint now) {
  if (bytes.empty()) return;
  // The LF of a CR LF pair whose CR ended the last read: the pair was one Enter, already given.
  if (crEnded_ && bytes[0] == '\n' && now - last_ <= kSequenceTimeout) bytes.remove_prefix(1);
  crEnded_ = false;
  last_ = now;
  if (bytes.empty()) return;
  pending_.append(bytes);
  decode(false);
}

std::optional<Input> KeyDecoder::next(TimePoint now) {
  if (ready_.empty()) {
    auto d = deadline();
    if (d && now >= *d) {
      rest_ = Rest::None;  // the rest of a cut sequence never came: what comes next is new input
      decode(true);
    }
  }
  if (ready_.empty()) return std::nullopt;
  Input in = std::move(ready_.front());
  ready_.pop_front();
  return in;
}

std::optional<KeyDecoder::TimePoint> KeyDecoder::deadline() const {
  if (pending_.empty()) {
    if (rest_ == Rest::None) return std::nullopt;
    return last_ +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(kSequenceTimeout);
  }
  using D = std::chrono::steady_clock::duration;
  if (pending_.find_first_not_of(kEsc) == std::string::npos)
    return last_ + std::chrono::duration_cast<D>(kEscTimeout);
  if (pending_.starts_with("\x1b[?")) return last_ + std::chrono::duration_cast<D>(kReportTimeout);
  return last_ + std::chrono::duration_cast<D>(kSequenceTimeout);
}

void KeyDecoder::clear() {
  pending_.clear();
  ready_.clear();
  rest_ = Rest::None;
  crEnded_ = false;
}

// One byte of the rest of a sequence cut short; false when the byte is not part of it (it is then
// input again).
bool KeyDecoder::skipRest(unsigned char c) {
  switch (rest_) {
    case Rest::CsiParams:
    case Rest::CsiPrivateParams:
      if (isParam(c)) return true;
      if (c == '$' && rest_ == Rest::CsiParams) break;  // rxvt's final byte
      if (isIntermediate(c)) {
        rest_ = Rest::CsiIntermediates;
        return true;
      }
      break;
    case Rest::CsiIntermediates:
      if (isIntermediate(c)) return true;
      break;
    case Rest::Ss3Params:
      if ((c >= '0' && c <= '9') || c == ';') return true;
      break;
    case Rest::None:
      return false;
  }
  const bool final = isFinal(c) || (c == '$' && rest_ == Rest::CsiParams);
  rest_ = Rest::None;
  return final;
}

// With timedOut, nothing more will come for the bytes held: every step then takes bytes.
void KeyDecoder::decode(bool timedOut) {
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    if (rest_ != Rest::None) {
      if (skipRest(static_cast<unsigned char>(pending_[pos]))) ++pos;
      continue;
    }
    Step s = parse(std::string_view(pending_).substr(pos), timedOut);
    if (s.length == 0) break;
    if (s.input) ready_.push_back(std::move(*s.input));
    rest_ = s.rest;
    pos += s.length;
    crEnded_ = s.length == 1 && pending_[pos - 1] == '\r' && pos == pending_.size();
  }
  pending_.erase(0, pos);
}

KeyDecoder::Step KeyDecoder::parse(std::string_view b, bool timedOut) const {
  unsigned char c = static_cast<unsigned char>(b[0]);
  if (c == 0x1B) return parseEscape(b, timedOut);
  if (c == '\r') {
    // CR LF together is one Enter (terminals in newline mode, pasted DOS lines).
    std::size_t n = b.size() >= 2 && b[1] == '\n' ? 2 : 1;
    return {n, keyInput(key::Enter)};
  }
  if (c < 0x80) return {1, typed(c)};
  if (narrow_) {
    const char32_t ch = (*narrow_)[c - 0x80];
    return {1, ch != 0 ? typed(ch) : refused()};
  }
  return parseUtf8(b, timedOut);
}

std::optional<KeyDecoder::Step> KeyDecoder::matchTable(std::string_view b, bool timedOut) const {
  std::size_t best = 0;
  const std::string* bestKey = nullptr;
  bool longerPossible = false;
  for (const auto& [seq, k] : table_) {
    if (b.substr(0, seq.size()) == seq) {
      if (seq.size() > best) {
        best = seq.size();
        bestKey = &k;
      }
    } else if (b.size() < seq.size() && std::string_view(seq).substr(0, b.size()) == b) {
      longerPossible = true;
    }
  }
  if (longerPossible && !timedOut) return Step{};
  if (bestKey) return Step{best, keyInput(*bestKey)};
  return std::nullopt;
}

KeyDecoder::Step KeyDecoder::parseEscape(std::string_view b, bool timedOut) const {
  if (b.size() == 1) return timedOut ? Step{1, keyInput(key::Esc)} : Step{};
  if (auto s = matchTable(b, timedOut)) return *s;
  unsigned char c = static_cast<unsigned char>(b[1]);
  if (c == '[') return parseCsi(b, timedOut);
  if (c == 'O') return parseSs3(b, timedOut);
  if (c == 0x1B) return parseEscEscape(b, timedOut);
  if (c >= 0x80) return parseAltBeyondAscii(b, timedOut);
  return {2, altKey(c)};
}

// Esc Esc [ ... is a key with Alt (rxvt); otherwise two presses of Esc.
KeyDecoder::Step KeyDecoder::parseEscEscape(std::string_view b, bool timedOut) const {
  if (b.size() == 2) return timedOut ? Step{1, keyInput(key::Esc)} : Step{};
  // Esc, then one of the terminal's answers: no key comes with Alt that way.
  if (b.size() >= 4 && b[2] == '[' && b[3] == '?') return {1, keyInput(key::Esc)};
  if (b[2] != '[' && b[2] != 'O') return {1, keyInput(key::Esc)};
  Step s = parseEscape(b.substr(1), timedOut);
  if (s.length == 0) return s;
  ++s.length;
  return s;
}

// Alt with a character beyond ASCII: a key without a DOS code.
KeyDecoder::Step KeyDecoder::parseAltBeyondAscii(std::string_view b, bool timedOut) const {
  if (narrow_) return {2, keyInput(key::Unnamed)};
  Step s = parseUtf8(b.substr(1), timedOut);
  if (s.length == 0) return s;
  return {s.length + 1, keyInput(key::Unnamed)};
}

// Bytes that may be the start of a sequence: more are waited for, unless none will come.
KeyDecoder::Step KeyDecoder::incomplete(std::string_view b, bool timedOut) {
  return timedOut ? Step{b.size(), std::nullopt} : Step{};
}

KeyDecoder::Step KeyDecoder::parseCsi(std::string_view b, bool timedOut) const {
  if (b.size() == 2) return incomplete(b, timedOut);
  if (b[2] == '[') return parseLinuxFunctionKey(b, timedOut);
  if (b[2] == 'M') return parseX10Mouse(b, timedOut);
  return parseControlSequence(b, timedOut);
}

// The Linux console's F1-F5: Esc [ [ A..E.
KeyDecoder::Step KeyDecoder::parseLinuxFunctionKey(std::string_view b, bool timedOut) {
  if (b.size() == 3) return incomplete(b, timedOut);
  unsigned char c = static_cast<unsigned char>(b[3]);
  if (c >= 'A' && c <= 'E') return {4, keyInput(key::F(c - 'A' + 1))};
  if (isFinal(c)) return {4, keyInput(key::Unnamed)};
  return {3, std::nullopt};
}

// The original mouse report: Esc [ M and three bytes, each 32 more than its number.
KeyDecoder::Step KeyDecoder::parseX10Mouse(std::string_view b, bool timedOut) {
  if (b.size() < 6) return incomplete(b, timedOut);
  int button = static_cast<unsigned char>(b[3]) - 32;
  int col = static_cast<unsigned char>(b[4]) - 32;
  int row = static_cast<unsigned char>(b[5]) - 32;
  return {6, mousePress(button, col, row)};
}

// Parameters, intermediates, final byte. A sequence that reaches kMaxSequence bytes is cut there,
// at the same byte whether it arrived whole or in pieces, and its rest swallowed.
KeyDecoder::Step KeyDecoder::parseControlSequence(std::string_view b, bool timedOut) {
  std::size_t j = skipWithin(b, 2, isParam);
  const std::size_t paramEnd = j;
  const std::string_view params = b.substr(2, paramEnd - 2);
  const bool privateParams = hasPrivateMark(params);
  if (j >= kMaxSequence)
    return {j, std::nullopt, privateParams ? Rest::CsiPrivateParams : Rest::CsiParams};
  // rxvt's shifted keys end in '$', which elsewhere is an intermediate.
  const bool rxvtShifted = j < b.size() && b[j] == '$' && !privateParams;
  if (!rxvtShifted) {
    j = skipWithin(b, j, isIntermediate);
    if (j >= kMaxSequence) return {j, std::nullopt, Rest::CsiIntermediates};
    if (j >= b.size()) return incomplete(b, timedOut);
    // Broken off: swallowed up to the stray byte.
    if (!isFinal(static_cast<unsigned char>(b[j]))) return {j, std::nullopt};
  }
  return {j + 1, sequenceInput(params, b[j], j > paramEnd)};
}

KeyDecoder::Step KeyDecoder::parseSs3(std::string_view b, bool timedOut) const {
  // Esc O, then (old modified forms) digits and ';', then one letter.
  std::size_t j = 2;
  while (j < b.size() && j < kMaxSequence && ((b[j] >= '0' && b[j] <= '9') || b[j] == ';')) ++j;
  if (j >= kMaxSequence) return {j, std::nullopt, Rest::Ss3Params};
  if (j >= b.size()) return timedOut ? Step{b.size(), std::nullopt} : Step{};
  unsigned char c = static_cast<unsigned char>(b[j]);
  if (!isFinal(c)) return {j, std::nullopt};
  Step step{j + 1, std::nullopt};
  if (auto k = letterKey(static_cast<char>(c))) {
    step.input = keyInput(*k);
  } else if (c == 'M') {
    step.input = keyInput(key::Enter);  // keypad Enter
  } else if (c >= 'j' && c <= 'y') {    // keypad in application mode
    static constexpr char kPad[] = "*+,-./0123456789";
    step.input = keyInput(std::string(1, kPad[c - 'j']));
  } else if (c == 'X') {
    step.input = keyInput("=");
  } else {
    step.input = keyInput(key::Unnamed);  // only keys come as SS3: one without a DOS code
  }
  return step;
}

KeyDecoder::Step KeyDecoder::parseUtf8(std::string_view b, bool timedOut) const {
  unsigned char lead = static_cast<unsigned char>(b[0]);
  std::size_t len;
  char32_t cp;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    cp = lead & 0x07;
  } else {
    return {1, refused()};  // a stray continuation byte, or a lead byte UTF-8 never uses
  }
  for (std::size_t k = 1; k < len; ++k) {
    if (k >= b.size()) return timedOut ? Step{b.size(), refused()} : Step{};
    unsigned char c = static_cast<unsigned char>(b[k]);
    if ((c & 0xC0) != 0x80) return {k, refused()};
    cp = (cp << 6) | (c & 0x3F);
  }
  bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  if (overlong || surrogate || cp > 0x10FFFF) return {len, refused()};
  return {len, typed(cp)};
}

}  // namespace con::term
