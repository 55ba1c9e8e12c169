// What the terminal descriptions give the back end: read from the system's terminfo.
#include "kit/console/terminal/capabilities.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "tests/screen_util.hpp"
#include "tests/scripted_console.hpp"

namespace con::term {
namespace {

Capabilities load(const char* term, bool utf8 = true) {
  test::ScopedEnv notInScreen("STY", "");
  int fd = ::open("/dev/null", O_RDWR);
  Capabilities caps = loadCapabilities(fd, term, nullptr, utf8);
  ::close(fd);
  return caps;
}

// What the cursor does at the margin and which addresses the moves may use, as each description
// says; the port turns autowrap off where the description tells how (rmam).
TEST(Capabilities, MarginAndAddressesFollowTheDescription) {
  struct Case {
    const char* term;
    Margin margin;
    bool columnAndRow;
  } cases[] = {
      {"xterm-256color", Margin::Stays, true},   {"linux", Margin::Stays, true},
      {"vt100", Margin::Stays, false},           {"screen", Margin::DefersWrap, true},
      {"xterm-mono", Margin::DefersWrap, false}, {"ansi", Margin::Wraps, true},
  };
  for (const Case& k : cases) {
    Capabilities caps = load(k.term);
    ASSERT_EQ(caps.description, k.term) << "no terminfo entry for " << k.term;
    EXPECT_EQ(caps.writer.margin, k.margin) << k.term;
    EXPECT_EQ(caps.writer.columnAddress, k.columnAndRow) << k.term;
    EXPECT_EQ(caps.writer.rowAddress, k.columnAndRow) << k.term;
  }
}

// Outside UTF-8 the writer draws narrow, with the terminal's own way into its line-drawing set.
TEST(Capabilities, ANarrowLocaleTakesTheLineDrawingSetFromTheDescription) {
  struct Case {
    const char* term;
    std::string enter, exit, enable;
  } cases[] = {{"xterm-256color", "\x1b(0", "\x1b(B", ""},
               {"vt100", "\x0e", "\x0f", "\x1b(B\x1b)0"}};
  for (const Case& k : cases) {
    EXPECT_FALSE(load(k.term).writer.narrow) << k.term;
    Capabilities caps = load(k.term, false);
    EXPECT_TRUE(caps.writer.narrow) << k.term;
    EXPECT_EQ(caps.writer.enterLineDrawing, k.enter) << k.term;
    EXPECT_EQ(caps.writer.exitLineDrawing, k.exit) << k.term;
    EXPECT_EQ(caps.enableLineDrawing, k.enable) << k.term;
    for (char piece : std::string("jklmnqtuvwx")) {
      EXPECT_EQ(caps.writer.lineDrawing[static_cast<std::size_t>(piece)], piece)
          << k.term << " " << piece;
    }
  }
}

// Inside GNU screen the description is trusted for what screen does alike, not for erasing in the
// current colours nor for 24-bit colour, which screen (before 5.0) lacks whatever TERM says.
TEST(Capabilities, InsideGnuScreenNoErasingInColourAndNo24BitColour) {
  struct Case {
    const char* term;
    bool erase;
    ColorMode mode;
  } cases[] = {
      {"xterm-256color", false, ColorMode::Indexed16},
      {"screen-256color", false, ColorMode::Indexed16},  // its description has no bce
      {"screen", false, ColorMode::Indexed8},
      {"", false, ColorMode::Indexed16},  // unset: the xterm-256color fallback
  };
  for (const Case& k : cases) {
    for (bool inside : {false, true}) {
      test::ScopedEnv sty("STY", inside ? "1234.pts-0.host" : "");
      int fd = ::open("/dev/null", O_RDWR);
      Capabilities caps = loadCapabilities(fd, k.term, "truecolor", true);
      ::close(fd);
      if (caps.description != k.term && *k.term != '\0') continue;  // not installed here
      EXPECT_EQ(caps.writer.colors, inside ? k.mode : ColorMode::TrueColor)
          << k.term << " " << inside;
      if (inside) {
        EXPECT_EQ(caps.writer.backgroundErase, k.erase) << k.term;
      }
    }
  }
}

// The ansi description draws its line pieces with code page bytes beyond ASCII: in a locale that is
// not UTF-8 they would reach the terminal as other characters and shift the rows, so every piece
// is drawn in ASCII instead, and no byte beyond ASCII is sent.
TEST(Capabilities, AnsiInANarrowLocaleSendsNothingBeyondAscii) {
  Capabilities caps = load("ansi", false);
  ASSERT_EQ(caps.description, "ansi");
  for (char piece : std::string("ajklmnqtuvwx")) {
    EXPECT_EQ(caps.writer.lineDrawing[static_cast<std::size_t>(piece)], 0) << piece;
  }
  for (const char* name : {"creditors-menu", "creditors-entry-form", "guidebook-title"}) {
    auto picture = test::goldenScreen(name);
    ASSERT_TRUE(picture) << name;
    const std::string out = ScreenWriter(caps.writer).render(*picture, 1, 1, false);
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](char c) { return c & 0x80; }), 0) << name;
  }
}

// Terminals with fewer than 8 colours get none, whatever COLORTERM says; the rest as many as they
// list, or 24-bit where COLORTERM says so.
TEST(Capabilities, TheColourModeFollowsTheDescription) {
  struct Case {
    const char* term;
    const char* colorterm;
    ColorMode mode;
  } cases[] = {
      {"vt100", nullptr, ColorMode::Monochrome},
      {"vt220", nullptr, ColorMode::Monochrome},
      {"xterm-mono", nullptr, ColorMode::Monochrome},
      {"xterm-mono", "truecolor", ColorMode::Monochrome},
      {"linux", nullptr, ColorMode::Indexed8},
      {"xterm-256color", nullptr, ColorMode::Indexed16},
      {"xterm-256color", "truecolor", ColorMode::TrueColor},
  };
  test::ScopedEnv notInScreen("STY", "");
  for (const Case& k : cases) {
    int fd = ::open("/dev/null", O_RDWR);
    Capabilities caps = loadCapabilities(fd, k.term, k.colorterm, true);
    ::close(fd);
    EXPECT_EQ(caps.writer.colors, k.mode) << k.term << " " << (k.colorterm ? k.colorterm : "");
  }
}

// The character set is the user's locale's; a locale this system lacks is judged by its name.
TEST(Capabilities, TheLocaleSaysWhetherTheCharacterSetIsUtf8) {
  struct Case {
    const char* locale;
    bool utf8;
  } cases[] = {{"C.UTF-8", true},
               {"C", false},
               {"POSIX", false},
               {"xx_YY.UTF-8", true},
               {"xx_YY.ISO-8859-1", false}};
  for (const Case& k : cases) {
    test::ScopedEnv all("LC_ALL", k.locale);
    EXPECT_EQ(localeIsUtf8(), k.utf8) << k.locale;
  }
}

// Unknown or missing descriptions fall back; one that is known and cannot place the cursor is
// refused.
TEST(Capabilities, TerminalsThatCannotPlaceTheCursorAreRefused) {
  EXPECT_NE(load("dumb").refusal.find("\"dumb\" cannot place the cursor"), std::string::npos);
  for (const char* term : {"no-such-terminal-anywhere", ""}) {
    Capabilities caps = load(term);
    EXPECT_EQ(caps.refusal, "") << term;
    EXPECT_EQ(caps.description, "xterm-256color") << term;
  }
}

}  // namespace
}  // namespace con::term
