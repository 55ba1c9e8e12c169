// The key decoder on byte streams as terminals send them, with the times the bytes arrive: a
// simulated wait loop feeds each chunk at its time and wakes at the decoder's deadlines, as the
// terminal port does.
#include "kit/console/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "kit/console/console.hpp"

namespace con::term {
namespace {

using std::chrono::milliseconds;
using TimePoint = KeyDecoder::TimePoint;

// One read as the port would get it: its bytes and the millisecond, counted from the start of the
// run, at which they arrive. Chunks are fed in list order, so a case lists them in the order of
// their times.
struct Chunk {
  std::string bytes;
  int atMs = 0;
};

// One decoded input in describe()'s form, with the simulated millisecond at which next() returned
// it, so that a test can check when a held-back Esc was decided as well as what it became.
struct Reported {
  std::string what;  // see describe()
  int atMs;
};

// "00 48" for a key, "M 5,10" for a mouse press, "!" for a refused character, "P" for the keyboard
// protocol's answer.
std::string describe(const Input& in) {
  if (in.kind == Input::Kind::Refused) return "!";
  if (in.kind == Input::Kind::KeyboardProtocol) return "P";
  if (in.kind == Input::Kind::Mouse) {
    return "M " + std::to_string(in.press.row) + "," + std::to_string(in.press.col);
  }
  // A key is each of its bytes as two upper-case hex digits joined by spaces: the key made of byte
  // 0 and scan code 0x48 becomes "00 48", and a plain 'a' becomes "61".
  std::string s;
  char buf[4];
  for (unsigned char c : in.key) {
    std::snprintf(buf, sizeof buf, "%02X", c);
    if (!s.empty()) s += ' ';
    s += buf;
  }
  return s;
}

// Plays the port's wait loop against simulated time: between reads it wakes only at the decoder's
// deadlines, draining every input complete at each wake-up, then feeds the chunk and drains at its
// arrival time.
std::vector<Reported> run(KeyDecoder& d, const std::vector<Chunk>& chunks) {
  // The default time point is the origin of every simulated time, so ms() turns a TimePoint back
  // into the chunk's own millisecond count.
  const TimePoint t0{};
  auto ms = [&](TimePoint t) {
    return static_cast<int>(std::chrono::duration_cast<milliseconds>(t - t0).count());
  };
  std::vector<Reported> out;
  auto drain = [&](TimePoint now) {
    while (auto in = d.next(now)) out.push_back({describe(*in), ms(now)});
  };
  // A deadline falling at or before a chunk's arrival is served first, as a sleeping port would
  // wake for it before the read came. The loop ends only because next() at a deadline decides what
  // was held, which moves the deadline later or clears it.
  for (const Chunk& c : chunks) {
    TimePoint at = t0 + milliseconds(c.atMs);
    while (auto dl = d.deadline()) {
      if (*dl > at) break;
      drain(*dl);
    }
    d.feed(c.bytes, at);
    drain(at);
  }
  while (auto dl = d.deadline()) drain(*dl);
  return out;
}

// The keys reported, joined with " | ".
std::string keysOf(const std::vector<Chunk>& chunks) {
  // A fresh decoder for each case, so no held bytes or queued inputs carry over from one case to
  // the next.
  KeyDecoder d;
  std::string s;
  for (const auto& r : run(d, chunks)) s += (s.empty() ? "" : " | ") + r.what;
  return s;
}

// The whole byte string as one read at time 0, where no timeout can fall between its bytes.
std::string keysOf(const std::string& bytes) { return keysOf(std::vector<Chunk>{{bytes, 0}}); }

struct Case {
  const char* name;
  std::string bytes;
  std::string expected;
};

// Each case is decoded from a single read; a failure message names the case, as in every table
// test below.
TEST(KeyDecoder, KeySequencesOfTheCommonTerminalsBecomeDosKeys) {
  const Case cases[] = {
      // xterm, CSI and SS3 forms; modifiers ignored
      {"up", "\x1b[A", "00 48"},
      {"down", "\x1b[B", "00 50"},
      {"right", "\x1b[C", "00 4D"},
      {"left", "\x1b[D", "00 4B"},
      {"up SS3", "\x1bOA", "00 48"},
      {"left SS3", "\x1bOD", "00 4B"},
      {"ctrl+up", "\x1b[1;5A", "00 48"},
      {"shift+right", "\x1b[1;2C", "00 4D"},
      {"home", "\x1b[H", "00 47"},
      {"end", "\x1b[F", "00 4F"},
      {"home SS3", "\x1bOH", "00 47"},
      {"end SS3", "\x1bOF", "00 4F"},
      {"insert", "\x1b[2~", "00 52"},
      {"delete", "\x1b[3~", "00 53"},
      {"ctrl+delete", "\x1b[3;5~", "00 53"},
      {"page up", "\x1b[5~", "00 49"},
      {"page down", "\x1b[6~", "00 51"},
      {"F1", "\x1bOP", "00 3B"},
      {"F2", "\x1bOQ", "00 3C"},
      {"F3", "\x1bOR", "00 3D"},
      {"F4", "\x1bOS", "00 3E"},
      {"shift+F1", "\x1b[1;2P", "00 3B"},
      {"F5", "\x1b[15~", "00 3F"},
      {"F6", "\x1b[17~", "00 40"},
      {"F7", "\x1b[18~", "00 41"},
      {"F8", "\x1b[19~", "00 42"},
      {"F9", "\x1b[20~", "00 43"},
      {"F10", "\x1b[21~", "00 44"},
      {"F11", "\x1b[23~", "00 85"},
      {"F12", "\x1b[24~", "00 86"},
      {"shift+tab", "\x1b[Z", "00 0F"},
      {"keypad enter", "\x1bOM", "0D"},
      {"keypad 7", "\x1bOw", "37"},
      // rxvt
      {"rxvt home", "\x1b[7~", "00 47"},
      {"rxvt end", "\x1b[8~", "00 4F"},
      {"rxvt F1", "\x1b[11~", "00 3B"},
      {"rxvt F4", "\x1b[14~", "00 3E"},
      {"rxvt shift+insert", "\x1b[2$", "00 52"},
      {"rxvt ctrl+delete", "\x1b[3^", "00 53"},
      {"rxvt ctrl+shift+page up", "\x1b[5@", "00 49"},
      {"rxvt shift+up", "\x1b[a", "00 48"},
      {"rxvt ctrl+left", "\x1bOd", "00 4B"},
      {"rxvt alt+down", "\x1b\x1b[B", "00 50"},
      {"rxvt alt+up, SS3 form", "\x1b\x1bOA", "00 48"},
      // Linux console
      {"linux F1", "\x1b[[A", "00 3B"},
      {"linux F5", "\x1b[[E", "00 3F"},
      {"linux home", "\x1b[1~", "00 47"},
      {"linux end", "\x1b[4~", "00 4F"},
      // keys sent as character codes with modifiers
      {"modifyOtherKeys ctrl+i is Tab", "\x1b[27;5;105~", "09"},
      {"modifyOtherKeys alt+x", "\x1b[27;3;120~", "00 2D"},
      {"CSI u enter", "\x1b[13;2u", "0D"},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(c.bytes), c.expected) << c.name;
}

TEST(KeyDecoder, PlainBytesAndControlKeys) {
  // "\r\n" must give one Enter while "\r\r" gives two: only an LF directly after a CR is folded
  // into it.
  const Case cases[] = {
      {"letters", "aZ", "61 | 5A"},
      {"enter CR", "\r", "0D"},
      {"enter LF", "\n", "0D"},
      {"CR LF together is one Enter", "\r\n", "0D"},
      {"two Enters", "\r\r", "0D | 0D"},
      {"backspace 127", "\x7f", "08"},
      {"backspace 8", "\b", "08"},
      {"tab", "\t", "09"},
      {"ctrl+c is a key, not a signal", "\x03", "03"},
      {"ctrl+space", std::string(1, '\0'), "00 03"},
      {"keys and sequences mixed", "a\x1b[Bb\x1bOPc", "61 | 00 50 | 62 | 00 3B | 63"},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(c.bytes), c.expected) << c.name;
}

// The expected bytes are code page 437 positions; anything with no place there, or not well-formed
// UTF-8, is "!".
TEST(KeyDecoder, Utf8TypingBecomesCodePage437OrIsRefused) {
  const Case cases[] = {
      {"e acute", "\xC3\xA9", "82"},
      {"n tilde", "\xC3\xB1", "A4"},
      {"pound", "\xC2\xA3", "9C"},
      {"light shade", "\xE2\x96\x91", "B0"},
      {"no-break space", "\xC2\xA0", "FF"},
      {"greek beta as sharp s", "\xC3\x9F", "E1"},
      {"euro is not in code page 437", "\xE2\x82\xAC", "!"},
      {"snowman", "\xE2\x98\x83", "!"},
      {"emoji (4 bytes)", "\xF0\x9F\x98\x80", "!"},
      // Glyphs of control codes would act as Enter, Backspace, ... : refused
      {"eighth note (13, Enter)", "\xE2\x99\xAA", "!"},
      {"house (127, Backspace)", "\xE2\x8C\x82", "!"},
      {"smiley (1)", "\xE2\x98\xBA", "!"},
      {"stray continuation byte",
       "\x80"
       "a",
       "! | 61"},
      {"invalid lead byte",
       "\xFF"
       "a",
       "! | 61"},
      {"overlong encoding", "\xE0\x80\xAF", "!"},
      {"surrogate", "\xED\xA0\x80", "!"},
      {"cut by a new character",
       "\xC3"
       "a",
       "! | 61"},
      {"letters around", "x\xC3\xA9y", "78 | 82 | 79"},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(c.bytes), c.expected) << c.name;
}

TEST(KeyDecoder, SequencesItDoesNotKnowAreSwallowedWhole) {
  // Each case ends in a byte after the unknown sequence; seeing only that byte proves the sequence
  // was swallowed up to its final byte and no further. "far too long" runs past kMaxSequence, so
  // its tail is dropped by the cut-sequence rules.
  const Case cases[] = {
      {"unknown number", "\x1b[99~x", "78"},
      {"unknown final", "\x1b[1;5Yx", "78"},
      {"device attributes reply", "\x1b[?1;2cx", "78"},
      {"cursor restore is no key", "\x1b[ux", "78"},
      {"focus in and out", "\x1b[I\x1b[Ox", "78"},
      {"bracketed paste marks (text stays)", "\x1b[200~hi\x1b[201~", "68 | 69"},
      {"broken off by a control byte", "\x1b[1;\x01", "01"},
      {"broken off by Esc", "\x1b[12\x1b[A", "00 48"},
      {"far too long", "\x1b[" + std::string(200, '1') + "Ax", "78"},
      {"far too long SS3", "\x1bO" + std::string(200, '1') + "Ax", "78"},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(c.bytes), c.expected) << c.name;
}

// Keys the programs do not name are keys all the same: Alt with a character is its DOS Alt key, and
// a function key without a DOS code is the unnamed key (00 FF).
TEST(KeyDecoder, AltKeysAndFunctionKeysWithoutADosCodeAreKeys) {
  // Alt keys come as Esc followed by a character, or as "CSI u" reports with modifier parameter 3
  // (Alt) or 4 (Alt with Shift); combinations with no DOS code, such as Ctrl with Alt (7), give 00
  // FF.
  const Case cases[] = {
      {"alt+a",
       "\x1b"
       "a",
       "00 1E"},
      {"alt+shift+a",
       "\x1b"
       "A",
       "00 1E"},
      {"alt+x, then a key", "\x1bxy", "00 2D | 79"},
      {"Esc, then alt+x", "\x1b\x1bx", "1B | 00 2D"},
      {"alt+q and alt+m", "\x1bq\x1bm", "00 10 | 00 32"},
      {"alt+1 and alt+0",
       "\x1b"
       "1\x1b"
       "0",
       "00 78 | 00 81"},
      {"alt+minus", "\x1b-", "00 82"},
      {"alt+slash", "\x1b/", "00 35"},
      {"alt+enter", "\x1b\r", "00 1C"},
      {"alt+backspace", "\x1b\x7f", "00 0E"},
      {"alt+tab", "\x1b\t", "00 A5"},
      {"alt+space (no DOS code)", "\x1b ", "00 FF"},
      {"ctrl+alt+a", "\x1b\x01", "00 FF"},
      {"alt+e acute", "\x1b\xC3\xA9y", "00 FF | 79"},
      {"alt+euro", "\x1b\xE2\x82\xAC", "00 FF"},
      {"F13 (xterm shift+F1 on the console)", "\x1b[25~", "00 FF"},
      {"F14", "\x1b[26~", "00 FF"},
      {"help", "\x1b[28~", "00 FF"},
      {"F20", "\x1b[34~", "00 FF"},
      {"modified F13", "\x1b[25;2~", "00 FF"},
      {"rxvt shifted F13", "\x1b[25$", "00 FF"},
      {"keypad centre", "\x1b[E", "00 FF"},
      {"keypad centre (PuTTY)", "\x1b[G", "00 FF"},
      {"SS3 keypad centre", "\x1bOE", "00 FF"},
      {"SS3 unknown", "\x1bOzx", "00 FF | 78"},
      {"linux unknown", "\x1b[[Zx", "00 FF | 78"},
      // The "CSI u" form, with modifiers
      {"CSI u alt+a", "\x1b[97;3u", "00 1E"},
      {"CSI u alt+shift+a", "\x1b[97;4u", "00 1E"},
      {"CSI u ctrl+a", "\x1b[97;5u", "01"},
      {"CSI u ctrl+l", "\x1b[108;5u", "0C"},
      {"CSI u ctrl+space", "\x1b[32;5u", "00 03"},
      {"CSI u ctrl+alt+a", "\x1b[97;7u", "00 FF"},
      {"CSI u super+a", "\x1b[97;9u", "00 FF"},
      {"CSI u a with num lock", "\x1b[97;129u", "61"},
      {"CSI u esc", "\x1b[27u", "1B"},
      {"CSI u alt+esc", "\x1b[27;3u", "00 FF"},
      {"CSI u F13", "\x1b[57376u", "00 FF"},
      {"CSI u keypad 5", "\x1b[57404u", "35"},
      {"CSI u keypad enter", "\x1b[57414u", "0D"},
      {"CSI u keypad up", "\x1b[57419u", "00 48"},
      {"CSI u keypad delete", "\x1b[57426u", "00 53"},
      {"CSI u keypad centre", "\x1b[57427u", "00 FF"},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(c.bytes), c.expected) << c.name;
  // key::alt follows the DOS Alt scan codes: 'z' maps to extended 44 (0x2C), while '~' has no Alt
  // code and so is Unnamed.
  EXPECT_EQ(key::alt('z'), key::extended(44));
  EXPECT_EQ(key::alt('~'), key::Unnamed);
}

// The answers to the port's questions (the keyboard protocol's flags, the device attributes) are
// never keys, however they are split and whatever comes around them.
TEST(KeyDecoder, TheTerminalsAnswersAreNeverKeys) {
  struct TimedCase {
    const char* name;
    std::vector<Chunk> chunks;
    std::string expected;
  };
  // The timed cases lean on kReportTimeout: "CSI ?" completed 400 ms or 900 ms later is still a
  // whole answer, well inside 1000 ms, and a split 50 ms later is beyond kEscTimeout but still
  // waited for.
  const TimedCase cases[] = {
      {"protocol flags, then attributes", {{"\x1b[?0u\x1b[?62;22c", 0}}, "P"},
      {"flags set", {{"\x1b[?31u", 0}}, "P"},
      {"attributes alone", {{"\x1b[?1;2c", 0}}, ""},
      {"between keys", {{"a\x1b[?0ub\x1b[?64;1;22cc", 0}}, "61 | P | 62 | 63"},
      {"split after Esc [", {{"\x1b[", 0}, {"?0u", 10}}, "P"},
      {"split in the parameters", {{"\x1b[?6", 0}, {"2;22c", 50}}, ""},
      {"a slow connection: the rest long after", {{"\x1b[?", 0}, {"0u", 400}}, "P"},
      {"attributes cut long after", {{"\x1b[?62;", 0}, {"22cx", 900}}, "78"},
      {"Esc typed just before the answer", {{"\x1b\x1b[?0u", 0}}, "1B | P"},
      {"Esc typed, the answer split", {{"\x1b\x1b[", 0}, {"?0u", 5}}, "1B | P"},
      {"private sequences with other finals", {{"\x1b[?1;2$yx", 0}}, "78"},
  };
  for (const TimedCase& c : cases) EXPECT_EQ(keysOf(c.chunks), c.expected) << c.name;
}

TEST(KeyDecoder, UnderTheKeyboardProtocolEscIsKnownAtOnce) {
  KeyDecoder d;
  // "CSI 27 u" names Esc outright, so it is reported at 0 ms without the kEscTimeout wait a bare
  // Esc byte needs.
  auto reported = run(d, {{"\x1b[27u", 0}});
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].what, "1B");
  EXPECT_EQ(reported[0].atMs, 0) << "no wait for what might follow";
  // The same decoder is reused after it has seen "CSI 27 u"; a raw Esc byte still waits
  // kEscTimeout, since having once read that form does not change how a bare byte is treated.
  auto bare = run(d, {{"\x1b", 0}});
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_EQ(bare[0].atMs, KeyDecoder::kEscTimeout.count()) << "the bare byte still waits";
}

TEST(KeyDecoder, ANarrowLocaleTypesItsOwnCharacters) {
  // Byte 0x80 + i maps to code point 0x80 + i, so 0xE9 is é and becomes 0x82 in code page 437.
  std::array<char32_t, 128> latin1{};
  for (std::size_t i = 0; i < 128; ++i) latin1[i] = static_cast<char32_t>(0x80 + i);
  // Index 0x7F stands for byte 0xFF; marking it 0 lets the "no character" case check that such a
  // byte is refused.
  latin1[0x7F] = 0;  // a byte that is no character of the set
  const Case cases[] = {
      {"e acute", "\xE9", "82"},
      {"u umlaut and pound", "\xFC\xA3", "81 | 9C"},
      {"UTF-8 bytes are two characters, neither in code page 437", "\xC3\xA9", "! | !"},
      {"currency sign (not in code page 437)", "\xA4", "!"},
      {"no character", "\xFF", "!"},
      {"alt with one", "\x1b\xE9x", "00 FF | 78"},
      {"sequences as ever", "\x1b[A", "00 48"},
  };
  for (const Case& c : cases) {
    // keysOf builds a default decoder, so each case builds its own here to install the narrow
    // character set before feeding.
    KeyDecoder d;
    d.setNarrowCharset(latin1);
    std::string s;
    for (const auto& r : run(d, {{c.bytes, 0}})) s += (s.empty() ? "" : " | ") + r.what;
    EXPECT_EQ(s, c.expected) << c.name;
  }
}

TEST(KeyDecoder, MousePressesOfTheLeftButtonOnly) {
  // In the original form, each byte after "CSI M" is its value plus 32: ' ' (32) is button 0, the
  // left press, and '!' (33) is column 1 and row 1; '#' (35) is button 3, a release, so it gives
  // nothing.
  const Case cases[] = {
      {"SGR left press", "\x1b[<0;10;5M", "M 5,10"},
      {"SGR release", "\x1b[<0;10;5m", ""},
      {"SGR right press", "\x1b[<2;10;5M", ""},
      {"SGR middle press", "\x1b[<1;10;5M", ""},
      {"SGR wheel", "\x1b[<64;10;5M", ""},
      {"SGR drag", "\x1b[<32;11;5M", ""},
      {"SGR shift+left (modifiers ignored)", "\x1b[<4;3;2M", "M 2,3"},
      {"SGR far corner", "\x1b[<0;80;25M", "M 25,80"},
      {"SGR malformed", "\x1b[<0;10M", ""},
      {"original form left press", "\x1b[M !!", "M 1,1"},
      {"original form release", "\x1b[M#!!", ""},
      {"press then key", "\x1b[<0;1;1Mq", "M 1,1 | 71"},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(c.bytes), c.expected) << c.name;
}

TEST(KeyDecoder, LoneEscIsReportedAfterItsTimeoutAndNeverForASplitSequence) {
  struct TimedCase {
    const char* name;
    std::vector<Chunk> chunks;
    std::string expected;
  };
  // The "abandoned" cases send their next byte at 300 ms, past kSequenceTimeout (100 ms), so the
  // begun sequence is dropped and the late byte counts as input alone; the split cases keep their
  // gaps under every timeout.
  const TimedCase cases[] = {
      {"Esc alone", {{"\x1b", 0}}, "1B"},
      {"two Escs at once", {{"\x1b\x1b", 0}}, "1B | 1B"},
      {"Esc, then a letter later", {{"\x1b", 0}, {"x", 40}}, "1B | 78"},
      {"up split after Esc", {{"\x1b", 0}, {"[A", 5}}, "00 48"},
      {"up split in three", {{"\x1b", 0}, {"[", 10}, {"A", 20}}, "00 48"},
      {"ctrl+up split in every byte",
       {{"\x1b", 0}, {"[", 5}, {"1", 10}, {";", 15}, {"5", 20}, {"A", 25}},
       "00 48"},
      {"F1 split after SS3", {{"\x1bO", 0}, {"P", 20}}, "00 3B"},
      {"F5 split in the number", {{"\x1b[1", 0}, {"5~", 10}}, "00 3F"},
      {"linux F2 split", {{"\x1b[", 0}, {"[B", 10}}, "00 3C"},
      {"mouse split", {{"\x1b[<0;1", 0}, {"0;5M", 10}}, "M 5,10"},
      {"alt+up split", {{"\x1b\x1b", 0}, {"[A", 10}}, "00 48"},
      {"e acute split", {{"\xC3", 0}, {"\xA9", 10}}, "82"},
      // Given up once the next byte is long overdue: swallowed, never an Esc.
      {"sequence abandoned", {{"\x1b[", 0}, {"x", 300}}, "78"},
      {"rest of a sequence cut short, abandoned",
       {{"\x1b[" + std::string(70, '1'), 0}, {"x", 300}},
       "78"},
      {"CR, then LF long after: two Enters", {{"\r", 0}, {"\n", 300}}, "0D | 0D"},
      {"character cut short", {{"\xE2\x96", 0}}, "!"},
  };
  for (const TimedCase& c : cases) EXPECT_EQ(keysOf(c.chunks), c.expected) << c.name;

  KeyDecoder d;
  auto reported = run(d, {{"\x1b", 0}});
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].atMs, KeyDecoder::kEscTimeout.count())
      << "reported as soon as it is decided";
  // The Esc timeout must leave room for waking and drawing within 30 ms of the byte's arrival.
  EXPECT_LT(KeyDecoder::kEscTimeout.count(), 30);
  EXPECT_FALSE(d.deadline()) << "nothing held: no more wake-ups";

  KeyDecoder quiet;
  quiet.feed("a", TimePoint{});
  // A complete key held nothing back, so the port has no reason to wake before the next read.
  EXPECT_FALSE(quiet.deadline()) << "complete keys leave nothing to wait for";
}

// Every way of splitting the same bytes into reads gives the same keys as one read: into two reads
// at every place, into three at every pair of places for the shorter cases, and byte by byte.
TEST(KeyDecoder, TheSameBytesGiveTheSameKeysHoweverTheReadsFall) {
  // 76 bytes, so the cut at kMaxSequence falls inside the '&' intermediates; the '8' after them is
  // a parameter byte that cannot follow intermediates, so it ends the sequence and it and the rest
  // count as input: 38 38 38 4D.
  const std::string longParams = "\x1b[8888" + std::string(70, '&') + "888M";
  const Case cases[] = {
      {"pasted DOS lines", "AB\r\nCD\r\n\r\nE", "41 | 42 | 0D | 43 | 44 | 0D | 0D | 45"},
      {"Alt and a sequence cut short", "\x1b\x1b[" + std::string(70, '1') + "Ax", "78"},
      {"a parameter after intermediates ends the sequence", longParams, "38 | 38 | 38 | 4D"},
      {"rxvt's final byte after a long run", "\x1b[" + std::string(62, '2') + "$x", "78"},
      {"private parameters, then '$' and a final", "\x1b[?" + std::string(70, '1') + "$px", "78"},
      {"long SS3", "\x1bO" + std::string(70, '1') + "Px", "78"},
      {"sequences, UTF-8 and mouse", "\x1b[A\xC3\xA9\x1b[<0;10;5M\x1bOP\x1b\x1b[B\r\n",
       "00 48 | 82 | M 5,10 | 00 3B | 00 50 | 0D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(keysOf(c.bytes), c.expected);
    // Every chunk arrives at time 0, so only where the reads split can differ, never a timeout.
    const std::size_t n = c.bytes.size();
    for (std::size_t i = 1; i < n; ++i) {
      EXPECT_EQ(keysOf({{c.bytes.substr(0, i), 0}, {c.bytes.substr(i), 0}}), c.expected)
          << "split at " << i;
      // Three-way splits number (n-1)(n-2)/2, 741 runs for n = 40, so they are tried only on the
      // shorter cases.
      if (n > 40) continue;
      for (std::size_t k = i + 1; k < n; ++k) {
        EXPECT_EQ(
            keysOf(
                {{c.bytes.substr(0, i), 0}, {c.bytes.substr(i, k - i), 0}, {c.bytes.substr(k), 0}}),
            c.expected)
            << "split at " << i << " and " << k;
      }
    }
    std::vector<Chunk> bytes;
    for (char b : c.bytes) bytes.push_back({std::string(1, b), 0});
    EXPECT_EQ(keysOf(bytes), c.expected) << "byte by byte";
  }
}

TEST(KeyDecoder, HoldsBackNoMoreThanOneSequenceAndGivesUpTheRestOfALongOneAtItsDeadline) {
  KeyDecoder d;
  std::size_t most = 0;
  // Each byte fed alone at time 0 with no next() between, so the held count shows the most the
  // decoder keeps while a sequence runs past its cut.
  for (char b : "\x1b\x1b[" + std::string(200, '1')) {
    d.feed(std::string_view(&b, 1), TimePoint{});
    most = std::max(most, d.held());
  }
  EXPECT_EQ(most, KeyDecoder::kMaxSequence) << "Esc, and a sequence up to where it is cut";
  EXPECT_LE(most, KeyDecoder::kMaxHeld);
  ASSERT_TRUE(d.deadline()) << "the rest of the cut sequence is still swallowed";
  // At the deadline the rest of the cut sequence is given up and nothing is reported for it.
  EXPECT_FALSE(d.next(*d.deadline()));
  EXPECT_FALSE(d.deadline()) << "given up at its deadline";
  // At 500 ms, after the give-up, 'A' is a new key; had the swallow still been running, it would
  // have been taken as the cut sequence's final byte and dropped.
  d.feed("A", TimePoint{} + milliseconds(500));
  auto typed = d.next(TimePoint{} + milliseconds(500));
  ASSERT_TRUE(typed);
  EXPECT_EQ(describe(*typed), "41") << "new input, not the cut sequence's final byte";
}

TEST(KeyDecoder, SequencesFromTheTerminalDescriptionTakePrecedence) {
  KeyDecoder d;
  // key::F(11) is 00 85, so the first read checks that an added form is found even where the
  // built-in rules would swallow it.
  d.addSequence("\x1b[=a", key::F(11));  // a form the built-in rules would swallow
  d.addSequence("\x1b[A", key::Down);    // overriding a built-in one
  d.addSequence("x", key::F(1));         // not a sequence: ignored
  std::string s;
  // "\x1b[" and "A" arrive 5 ms apart, within the timeouts, so the overriding entry must match
  // across reads; the "x" at 20 ms is a plain key, since addSequence took no entry without a
  // leading Esc.
  for (const auto& r : run(d, {{"\x1b[=a", 0}, {"\x1b[", 10}, {"A", 15}, {"x", 20}}))
    s += r.what + ";";
  EXPECT_EQ(s, "00 85;00 50;78;");
}

}  // namespace
}  // namespace con::term
