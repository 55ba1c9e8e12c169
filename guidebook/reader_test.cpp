// The reader's screens and waits by keys and clicks: the title screen, the introduction page, the
// selection menu, the pages opened from it, the read-all chain and the closing screen.
#include <gtest/gtest.h>

#include "guidebook/guidebook_scenario.hpp"
#include "guidebook/pages.hpp"

namespace guide {
namespace {

using namespace con::color;

// Each test starts a scenario, queues keys and clicks on the port, and checks the screen, tones
// and mouse state where run() leaves them.
class Reader : public ReaderScenario {};

// Same text as kMenuHeader, which writeMenu puts on row 6 at column 10; a page's header replaces
// it there.
const std::string kMenuTitle = "                 S E L E C T I O N    M E N U                 ";

bool atMenu() { return line(6) == kMenuTitle; }
// closingScreen writes its 28-column prompt on row 22 from column 28.
bool atClosingScreen() { return test::cells(22, 28, 28) == "HIT ANY KEY TO RETURN TO DOS"; }
// The page on the screen, by its row-8 title ("" for none).
std::string pageTitle() {
  // Row 8 holds a title indented and padded with spaces. Trimming both ends gives the bare title,
  // and a blank row gives "".
  std::string t = line(8);
  const auto first = t.find_first_not_of(' ');
  return first == std::string::npos ? "" : t.substr(first, t.find_last_not_of(' ') - first + 1);
}

TEST_F(Reader, TitleScreenKeys) {
  // Lower case acts as upper case; anything but C and X sounds the tune and stays.
  start();
  // Esc, Enter and F1 are named keys, and q upper-cases to Q. None of them is C or X, so each
  // plays wrongKeyTune once after the opening promptTone: four tunes in all.
  port->key(con::key::Esc).key(con::key::Enter).key(con::key::F(1)).keys("q");
  // These cases expect run() to be false wherever the program is still waiting. The closing-screen
  // cases further down expect true once it has ended.
  EXPECT_FALSE(run());
  EXPECT_EQ(test::cells(22, 20, 42), std::string(kTitlePrompt));
  EXPECT_EQ(port->tones,
            tones({kPromptTone, kWrongKeyTune, kWrongKeyTune, kWrongKeyTune, kWrongKeyTune}));
  EXPECT_TRUE(port->mouseEnabled) << "the pointer stays shown after a wrong key";

  start();
  port->keys("c");
  EXPECT_FALSE(run());
  // C leads to the introduction, whose header sits on row 6; only titleWait's promptTone has
  // sounded.
  EXPECT_EQ(line(6), std::string(pageFor(' ').header));
  EXPECT_EQ(port->tones, kPromptTone);

  start();
  port->keys("x");
  EXPECT_FALSE(run());
  EXPECT_TRUE(atClosingScreen());
}

// Title zones are columns 18 to 34 and 47 to 61 of row 22, inside a pointer range on that row from
// 18 to 61. Columns 35 and 46 lie between the zones, 17 and 62 fall outside the range, and rows 21
// and 23 are off the row, so all those presses are passed over.
TEST_F(Reader, TitleScreenClicks) {
  struct Case {
    int row, col;
    const char* leadsTo;  // "intro", "closing" or "" (nothing happens)
  } cases[] = {
      {22, 18, "intro"},   {22, 34, "intro"}, {22, 35, ""}, {22, 46, ""}, {22, 47, "closing"},
      {22, 61, "closing"}, {22, 62, ""},      {21, 20, ""}, {22, 17, ""}, {23, 50, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    start();
    port->click(c.row, c.col);
    EXPECT_FALSE(run());
    const std::string expect = c.leadsTo;
    EXPECT_EQ(line(6) == std::string(pageFor(' ').header), expect == "intro");
    EXPECT_EQ(atClosingScreen(), expect == "closing");
    EXPECT_EQ(port->tones, kPromptTone) << "a click never sounds the tune";
  }
}

TEST_F(Reader, IntroductionPageLeadsToTheMenuWithItsPromptTone) {
  start();
  port->keys("c");
  EXPECT_FALSE(run());
  // No red topic title: the text begins on row 8 in white.
  EXPECT_EQ(line(8),
            std::string(pageFor(' ').body[0]) + std::string(62 - pageFor(' ').body[0].size(), ' '));
  // A white foreground at column 10 shows that no red title was written: the Introduction layout
  // puts body[0] on row 8 through body().
  EXPECT_EQ(at(8, 10).fg, White);
  EXPECT_EQ(line(20), std::string(kPagePrompt));

  // Any key but X goes on, Enter and Esc included.
  for (const std::string& k : {con::key::Enter, con::key::Esc, std::string("m")}) {
    start();
    // Each of these keys upper-cases to something other than X, so pageWait returns and the menu
    // is drawn, sounding the second promptTone.
    port->keys("c").key(k);
    EXPECT_FALSE(run());
    EXPECT_TRUE(atMenu());
    EXPECT_EQ(port->tones, tones({kPromptTone, kPromptTone}));
  }
  start();
  // X at the introduction's pageWait goes straight to the closing screen.
  port->keys("cx");
  EXPECT_FALSE(run());
  EXPECT_TRUE(atClosingScreen());
}

// writeMenu writes each line in white, then rewrites its first character and its character at
// column 42 in red.
TEST_F(Reader, MenuShowsRedLettersOverWhiteLines) {
  startAtMenu();
  EXPECT_FALSE(run());
  for (int row = 8; row <= 19; ++row) {
    EXPECT_EQ(line(row), std::string(kMenuLines[static_cast<std::size_t>(row - 8)]));
    EXPECT_EQ(at(row, 10).fg, Red);
    EXPECT_EQ(at(row, 11).fg, White);
    EXPECT_EQ(at(row, 42).fg, Red);
    EXPECT_EQ(at(row, 43).fg, White);
  }
  // writeMenu blanks row 20, which removes a page prompt left from the page before.
  EXPECT_EQ(line(20), std::string(62, ' '));
}

TEST_F(Reader, EveryTopicOpensByItsLetterAndReturnsToTheMenu) {
  for (const Page& page : kPages) {
    if (page.letter == ' ') continue;
    SCOPED_TRACE(std::string(1, page.letter));
    startAtMenu();
    // Menu letters pass through nextChoice's upper-casing, so a lower-case letter opens its page.
    port->keys(std::string(1, static_cast<char>(page.letter - 'A' + 'a')));  // lower case
    EXPECT_FALSE(run());
    EXPECT_EQ(line(6), std::string(page.header));
    EXPECT_EQ(at(6, 10).fg, BrightWhite);
    if (page.layout == Layout::Disclaimer) {
      // Disclaimer lines sit on every other row, so body[5] lands on row 8 + 2 * 5 = 18.
      EXPECT_EQ(line(8).substr(0, page.body[0].size()), page.body[0]);
      EXPECT_EQ(line(18).substr(0, page.body[5].size()), page.body[5]);
    } else {
      EXPECT_EQ(pageTitle(), page.title);
      // The title must start at its own titleColumn, for example column 29 for B, which checks the
      // titleColumn - 10 spaces of indent.
      EXPECT_EQ(test::cells(8, page.titleColumn, static_cast<int>(page.title.size())), page.title);
      EXPECT_EQ(at(8, page.titleColumn).fg, Red);
      EXPECT_EQ(line(9), std::string(62, ' '));
      EXPECT_EQ(line(10).substr(0, page.body[0].size()), page.body[0]);
      EXPECT_EQ(line(18).substr(0, page.body[8].size()), page.body[8]);
    }
    // Opened from the menu every page, W too, ends with the page prompt.
    EXPECT_EQ(line(20), std::string(kPagePrompt));
    // Rows 7 and 19 are left as the frame's black inside.
    EXPECT_EQ(line(7), std::string(62, '\0'));
    EXPECT_EQ(line(19), std::string(62, '\0'));

    startAtMenu();
    // A space at the page wait returns to menuLoop, which redraws the menu with writeMenu and
    // sounds no tone.
    port->keys(std::string(1, page.letter)).keys(" ");
    EXPECT_FALSE(run());
    EXPECT_TRUE(atMenu());
    // The prompt tone sounds when the menu is first shown, not when it comes back.
    EXPECT_EQ(port->tones, tones({kPromptTone, kPromptTone}));
  }
}

// menuLetter accepts only a single byte from A to X. Named keys, digits, y (upper-cased to Y) and
// '-' give 0, so each plays the tune and the wait goes on.
TEST_F(Reader, MenuRefusesOtherKeysWithTheTune) {
  for (const std::string& k :
       {con::key::Esc, con::key::Enter, std::string("1"), std::string("9"), con::key::Up,
        con::key::Left, con::key::F(10), std::string("y"), std::string("-")}) {
    SCOPED_TRACE(k);
    startAtMenu();
    port->key(k);
    EXPECT_FALSE(run());
    EXPECT_TRUE(atMenu());
    EXPECT_EQ(port->tones, tones({kPromptTone, kPromptTone, kWrongKeyTune}));
    EXPECT_TRUE(port->mouseEnabled) << "the pointer stays shown";
  }
}

TEST_F(Reader, MenuClicks) {
  struct Case {
    int row, col;
    const char* opens;  // topic title, "" for nothing
  } cases[] = {
      {12, 10, "PERSONAL ASSETS"},
      {12, 25, "PERSONAL ASSETS"},
      {12, 39, "PERSONAL ASSETS"},
      {12, 42, "OTHER PROGRAM BENEFITS"},
      {12, 71, "OTHER PROGRAM BENEFITS"},
      {9, 20, "AVAILABLE MOUSE SUPPORT"},
      {18, 60, "K E S T R A L"},
      {12, 40, ""},
      {12, 41, ""},
      {7, 20, ""},
      {12, 72, ""},
      {12, 9, ""},
      {20, 20, ""},
      {6, 30, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    startAtMenu();
    port->click(c.row, c.col);
    EXPECT_FALSE(run());
    const std::string opens = c.opens;
    if (opens.empty()) {
      EXPECT_TRUE(atMenu());
      // Nothing chosen, and no tune: a later key still works.
      startAtMenu();
      // The ignored click leaves nextChoice waiting, so the d that follows still opens page D.
      port->click(c.row, c.col).keys("d");
      EXPECT_FALSE(run());
      EXPECT_EQ(pageTitle(), "WHAT IS NET WORTH?");
    } else if (opens == "K E S T R A L") {
      EXPECT_NE(line(6).find(opens), std::string::npos);
    } else {
      EXPECT_EQ(pageTitle(), opens);
    }
    // Ignored clicks never reach wrongKeyTune; only the title's and the menu's promptTone sound.
    EXPECT_EQ(port->tones, tones({kPromptTone, kPromptTone}));
  }
}

TEST_F(Reader, MenuClickOnAReadsAllAndOnXCloses) {
  startAtMenu();
  port->click(8, 30);
  EXPECT_FALSE(run());
  EXPECT_EQ(pageTitle(), "AVAILABLE MOUSE SUPPORT");

  startAtMenu();
  // Row 19, column 60 is zone 12 + 11 = 23, the right half of the last line, X.
  port->click(19, 60);
  EXPECT_FALSE(run());
  EXPECT_TRUE(atClosingScreen());
}

// A click at column 40 lands on "- OR -" between the zones (21 to 35 and 46 to 58), so the page
// stays and a later click at 25 still goes on. Column 36 is just past zone 0. Columns 20 and 59
// lie beyond the pointer's columns, and rows 19 and 12 are off row 20.
TEST_F(Reader, PageWaitKeysAndClicks) {
  struct Case {
    std::vector<std::pair<int, int>> clicks;  // or none: the key below
    std::string key;
    const char* leadsTo;  // "menu", "closing" or "" (stays on the page)
  } cases[] = {
      {{}, "x", "closing"},
      {{}, "X", "closing"},
      {{}, " ", "menu"},
      {{}, con::key::Esc, "menu"},
      {{}, con::key::Enter, "menu"},
      {{}, "b", "menu"},
      {{}, con::key::PageDown, "menu"},
      {{{20, 40}}, "", ""},  // "- OR -"
      {{{20, 40}, {20, 25}}, "", "menu"},
      {{{20, 21}}, "", "menu"},
      {{{20, 35}}, "", "menu"},
      {{{20, 36}}, "", ""},
      {{{20, 46}}, "", "closing"},
      {{{20, 58}}, "", "closing"},
      {{{20, 59}}, "", ""},
      {{{20, 20}}, "", ""},
      {{{19, 25}}, "", ""},
      {{{12, 30}}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key +
                 (c.clicks.empty() ? "" : " click " + std::to_string(c.clicks.back().second)));
    startAtMenu();
    // E opens PERSONAL ASSETS, so pageTitle() tells whether that page is still shown.
    port->keys("e");
    for (auto [row, col] : c.clicks) port->click(row, col);
    if (!c.key.empty()) port->key(c.key);
    EXPECT_FALSE(run());
    const std::string to = c.leadsTo;
    EXPECT_EQ(atMenu(), to == "menu");
    EXPECT_EQ(atClosingScreen(), to == "closing");
    EXPECT_EQ(pageTitle() == "PERSONAL ASSETS", to.empty());
    EXPECT_EQ(port->tones, tones({kPromptTone, kPromptTone})) << "no tone at a page";
  }
}

// Opened from the menu, W gets writePagePrompt over its any-key prompt and waits in pageWait, so X
// closes the program here.
TEST_F(Reader, PageWOpenedFromTheMenuEndsOnX) {
  startAtMenu();
  port->keys("w");
  EXPECT_FALSE(run());
  EXPECT_EQ(test::compareGolden("guidebook-disclaimer-menu"), "");
  startAtMenu();
  port->keys("wx");
  EXPECT_FALSE(run());
  EXPECT_TRUE(atClosingScreen());
}

TEST_F(Reader, ReadAllShowsEveryTopicInTurnThenTheFinalWait) {
  // After A and n spaces the page of the n-th topic after B is shown.
  int n = 0;
  for (const Page& page : kPages) {
    if (page.letter == ' ') continue;
    SCOPED_TRACE(std::string(1, page.letter));
    startAtMenu();
    // Each space goes on from one page's pageWait. n = 0 leaves B showing, and n = 21 reaches W,
    // the 22nd page after the introduction.
    port->keys("a" + std::string(static_cast<std::size_t>(n++), ' '));
    EXPECT_FALSE(run());
    EXPECT_EQ(line(6), std::string(page.header));
    if (page.layout != Layout::Disclaimer) {
      EXPECT_EQ(pageTitle(), page.title);
    }
  }
  // At page W of the chain every key goes on, X too, to the closing screen.
  EXPECT_EQ(test::compareGolden("guidebook-disclaimer-chain"), "");
  for (const std::string& k : {std::string("x"), con::key::Esc, std::string(" ")}) {
    startAtMenu();
    // At W the chain uses finalWait, which takes any key, so x, Esc and space all reach the
    // closing screen. One more space there ends the program, and run() is expected true.
    port->keys("a" + std::string(21, ' ')).key(k);
    EXPECT_FALSE(run());
    EXPECT_TRUE(atClosingScreen());
    startAtMenu();
    port->keys("a" + std::string(21, ' ')).key(k).keys(" ");
    EXPECT_TRUE(run()) << "the chain does not come back to the menu";
  }
}

// The final zone spans columns 26 to 55 but the pointer range only 29 to 49, so presses at 27, 50
// and 55 are dropped before any zone test.
TEST_F(Reader, ReadAllFinalWaitClicksAndXOnAPage) {
  struct Case {
    int col;
    bool goesOn;
  } cases[] = {{29, true}, {40, true}, {49, true}, {27, false}, {50, false}, {55, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    startAtMenu();
    port->keys("a" + std::string(21, ' '));
    port->click(20, c.col);
    EXPECT_FALSE(run());
    EXPECT_EQ(atClosingScreen(), c.goesOn);
  }
  // X on a page of the chain leaves it at once.
  startAtMenu();
  // A opens B, the first space goes on to C, the second space leaves C for D, and x at D's
  // pageWait closes.
  port->keys("a  x");
  EXPECT_FALSE(run());
  EXPECT_TRUE(atClosingScreen());
}

// The closing zone and pointer range both cover columns 26 to 55 of row 22, so clicks at 25 and 56
// leave the program waiting and run() is false.
TEST_F(Reader, ClosingScreenEndsOnAnyKeyOrItsClickWithAClearedScreen) {
  struct Case {
    std::string key;
    int col;  // a click on row 22 when no key
    bool ends;
  } cases[] = {{"q", 0, true}, {con::key::Esc, 0, true}, {"", 26, true},
               {"", 55, true}, {"", 25, false},          {"", 56, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + std::to_string(c.col));
    start();
    port->keys("x");
    if (c.key.empty()) {
      port->click(22, c.col);
    } else {
      port->key(c.key);
    }
    EXPECT_EQ(run(), c.ends);
    if (!c.ends) continue;
    // After its wait, closingScreen sets white on blue and clears, so every cell must be a blank
    // in those colours.
    for (const auto& row : con::screen()) {
      for (const auto& cell : row) ASSERT_EQ(cell, (con::Cell{' ', White, Blue}));
    }
    EXPECT_FALSE(port->mouseEnabled) << "mouse reporting is off when the program ends";
  }
}

// start(false) gives no mouse, so every wait's pointerSetUp stops at mouseReset and each click is
// dropped. The keys c, space, e and x alone lead to the closing screen, where the last click
// leaves the program waiting.
TEST_F(Reader, WithoutAMouseClicksDoNothingAndKeysDoEverything) {
  start(false);
  port->click(22, 20).click(22, 50).keys("c");
  port->click(20, 25).click(20, 50).keys(" ");
  port->click(12, 10).keys("e");
  port->click(20, 50).keys("x");
  port->click(22, 30);
  EXPECT_FALSE(run());
  EXPECT_TRUE(atClosingScreen());
  EXPECT_FALSE(port->mouseEnabled) << "never asked of a terminal without a mouse";
  EXPECT_EQ(port->tones, tones({kPromptTone, kPromptTone}));
}

// run() stops during the title wait, then during B's page wait, then at the menu after returning
// from B. Each time, pointerSetUp has turned the reports on.
TEST_F(Reader, MouseReportingOnlyWhileAWaitRuns) {
  // Each wait turns the reports on; leaving it turns them off before the next screen is drawn.
  start();
  EXPECT_FALSE(run());
  EXPECT_TRUE(port->mouseEnabled) << "title wait";
  startAtMenu();
  port->keys("b");
  EXPECT_FALSE(run());
  EXPECT_TRUE(port->mouseEnabled) << "page wait";
  startAtMenu();
  port->keys("b ");
  EXPECT_FALSE(run());
  EXPECT_TRUE(port->mouseEnabled) << "menu again";
}

// Each picture is compared against a stored golden screen; an empty result is expected for a
// match.
TEST_F(Reader, Pictures) {
  start();
  EXPECT_FALSE(run());
  EXPECT_EQ(test::compareGolden("guidebook-title"), "");
  start();
  port->keys("c");
  EXPECT_FALSE(run());
  EXPECT_EQ(test::compareGolden("guidebook-introduction"), "");
  startAtMenu();
  EXPECT_FALSE(run());
  EXPECT_EQ(test::compareGolden("guidebook-menu"), "");
  startAtMenu();
  port->keys("m");
  EXPECT_FALSE(run());
  EXPECT_EQ(test::compareGolden("guidebook-page"), "");
  startAtMenu();
  port->keys("mx");
  EXPECT_FALSE(run());
  EXPECT_EQ(test::compareGolden("guidebook-closing"), "");
}

}  // namespace
}  // namespace guide
