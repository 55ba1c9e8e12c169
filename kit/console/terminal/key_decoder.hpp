// The terminal's input bytes as the keys a program sees: one byte, or byte 0 and a DOS scan code,
// and left-button mouse presses. A pure function of the bytes and the times they arrived, so that
// every rule below is tested without a terminal.
//
// - Esc alone is a key once nothing has followed it for kEscTimeout. Bytes that follow sooner make
//   it the start of a sequence, and a sequence is never reported as Esc, however its bytes were
//   split between reads.
// - The same bytes give the same keys however the reads fall: a CR LF pair split between two reads
//   is one Enter, and a sequence longer than kMaxSequence is cut at that length whether it came in
//   one read or many, the rest of it swallowed by the same rules.
// - Cursor, editing and function keys in the xterm (CSI and SS3, modifiers ignored), rxvt and
//   Linux console forms. Every key the keyboard gives is a key: Alt with a character (Esc and the
//   character, or a "CSI u" report) is its DOS Alt key, and a function key without a DOS code is
//   key::Unnamed. Sequences that are not keys (the terminal's answers, paste marks) are swallowed
//   whole.
// - The terminal's answers to the questions the port asks are taken whenever they come, split or
//   not, and never give a key; a report begun ("CSI ?") waits kReportTimeout for its end.
// - Enter (CR or LF) is "\r", Backspace (8 or 127) is "\b", UTF-8 characters (or, in a narrow
//   locale, the locale's characters) become their code page 437 byte. Characters code page 437 does
//   not have, and malformed UTF-8, are Refused so that the terminal can ring the bell: the user is
//   answered, the program sees nothing.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/console/port.hpp"

namespace con::term {

struct Input {
  // KeyboardProtocol: the terminal answered the progressive keyboard protocol's query ("CSI ? u"):
  // it can be asked to report Esc and Alt keys unambiguously. Never a key.
  enum class Kind { Key, Mouse, Refused, KeyboardProtocol };
  Kind kind = Kind::Key;
  std::string key;   // Key: one byte, or byte 0 and a scan code
  MousePress press;  // Mouse: 1-based cell
  friend bool operator==(const Input&, const Input&) = default;
};

class KeyDecoder {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // Below 30 ms so that the key is in the program's hands within 30 ms of its arrival, waking up
  // and drawing included; far above the gap between the reads of one sequence.
  static constexpr std::chrono::milliseconds kEscTimeout{20};
  // A sequence begun (Esc and at least one more byte) or a UTF-8 character cut short is given up
  // (swallowed, or refused) after this long without its next byte.
  static constexpr std::chrono::milliseconds kSequenceTimeout{100};
  // The terminal's answers come whole but may cross a slow connection in pieces: once begun, one
  // is waited for this long. No key starts the way an answer does.
  static constexpr std::chrono::milliseconds kReportTimeout{1000};
  // No sequence that means anything is longer; a longer one is swallowed at once.
  static constexpr std::size_t kMaxSequence = 64;

  // Extra sequences, e.g. from the terminal's description; they take precedence over the built-in
  // forms. Only sequences that start with Esc and have at least two bytes are taken.
  void addSequence(std::string sequence, std::string key);

  // Typed bytes in a locale whose character set is not UTF-8 but one byte a character: byte
  // 0x80 + i is the character high[i] (0 where the byte is none).
  void setNarrowCharset(const std::array<char32_t, 128>& high);

  void feed(std::string_view bytes, TimePoint now);

  // The next input that is complete at `now`.
  std::optional<Input> next(TimePoint now);

  // When bytes held back (a lone Esc, a sequence or character begun) will be decided without more
  // input; nullopt when nothing is held back.
  std::optional<TimePoint> deadline() const;

  // Forgets everything held and queued.
  void clear();

  // Bytes held back undecided; never more than kMaxHeld.
  std::size_t held() const { return pending_.size(); }
  static constexpr std::size_t kMaxHeld = kMaxSequence + 1;  // Esc and a sequence (Alt+key)

 private:
  // Where the rest of a sequence cut short at kMaxSequence is swallowed: its parameters, then its
  // intermediates, then its final byte. A byte the sequence cannot hold there ends it and counts
  // as input again, as it does in a sequence that is not cut.
  enum class Rest { None, CsiParams, CsiPrivateParams, CsiIntermediates, Ss3Params };

  struct Step {
    std::size_t length = 0;  // bytes taken; 0 = more bytes needed
    std::optional<Input> input;
    Rest rest = Rest::None;  // a sequence too long to be ours: how its remaining bytes are dropped
  };
  bool skipRest(unsigned char c);
  void decode(bool timedOut);
  Step parse(std::string_view b, bool timedOut) const;
  Step parseEscape(std::string_view b, bool timedOut) const;
  Step parseEscEscape(std::string_view b, bool timedOut) const;
  Step parseAltBeyondAscii(std::string_view b, bool timedOut) const;
  Step parseCsi(std::string_view b, bool timedOut) const;
  static Step incomplete(std::string_view b, bool timedOut);
  static Step parseLinuxFunctionKey(std::string_view b, bool timedOut);
  static Step parseX10Mouse(std::string_view b, bool timedOut);
  static Step parseControlSequence(std::string_view b, bool timedOut);
  Step parseSs3(std::string_view b, bool timedOut) const;
  Step parseUtf8(std::string_view b, bool timedOut) const;
  std::optional<Step> matchTable(std::string_view b, bool timedOut) const;

  std::string pending_;
  Rest rest_ = Rest::None;  // dropping the rest of a sequence that was cut short
  bool crEnded_ = false;    // the last byte taken was a CR at the end of the input so far
  std::deque<Input> ready_;
  TimePoint last_{};
  std::vector<std::pair<std::string, std::string>> table_;
  std::optional<std::array<char32_t, 128>> narrow_;
};

}  // namespace con::term
