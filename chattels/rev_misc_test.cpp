// The property review, run through the program's menu on the scripted console.
#include "chattels/rev_misc.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "chattels/chattels_scenario.hpp"
#include "tests/screen_util.hpp"

namespace chattels {
namespace {

using con::Cell;
using test::cells;
namespace fs = std::filesystem;

// Each test writes MISC.DAT itself when it needs one before calling start(); B opens the review.
class Review : public ChattelsScenario {};

// kHomeFile with another last item: a grand total that disagrees with the amounts.
const std::string kWrongTotal = kHomeFile.substr(0, kHomeFile.size() - 9) + "99999.5\r\n";

TEST_F(Review, EveryWayOutWritesTheStatementAnewWithTheTotalRecomputed) {
  // Makes sure the substitution changed the text, so the mended-total case really has something to
  // mend.
  ASSERT_NE(kWrongTotal, kHomeFile);
  struct Case {
    std::string name;
    std::string stored;
    std::string keys;  // after B
  } cases[] = {
      {"space, then Esc", kHomeFile, " \x1b"},
      {"Esc at the category prompt moves on; Esc saves", kHomeFile, "\x1b\x1b"},
      {"a letter or an extended key moves on", kHomeFile, "x\x1b"},
      {"a wrong stored total is mended", kWrongTotal, " \x1b"},
      {"empty lines and an end marker after the second are dropped", kHomeFile + "\r\n \r\n\x1a",
       " \x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeFile("MISC.DAT", c.stored);
    start();
    port->keys("b" + c.keys);
    EXPECT_TRUE(runChattels().scriptRanOut());
    // Every case ends in kHomeFile exactly: the total is recomputed as 1500 + 2000 + 300.25 + 250
    // + 1200.5 = 5250.75.
    EXPECT_EQ(test::readFile("MISC.DAT"), kHomeFile);
    EXPECT_FALSE(fs::exists("TEMP.DAT"));
    EXPECT_FALSE(fs::exists("MISC.BAK")) << "a review keeps no backup";
    EXPECT_TRUE(port->tones.empty()) << "the review's bars have no tone";
    EXPECT_EQ(cells(10, 30, 22), "MISCELLANEOUS PROPERTY") << "back at the menu";
  }
  test::writeFile("MISC.DAT", kHomeFile);
  start();
  // F2, an extended key, also moves off the category screen; Esc then saves.
  port->keys("b").key(con::key::F(2)).key(con::key::Esc);
  EXPECT_TRUE(runChattels().scriptRanOut());
  EXPECT_EQ(test::readFile("MISC.DAT"), kHomeFile);
}

TEST_F(Review, TheCategoryScreenShowsTheStoredAmounts) {
  // Only the category line is replaced; the items line is taken from kHomeFile.
  test::writeFile("MISC.DAT",
                  "1250.75,0,2000,12345678,.4,.5\r\n" + kHomeFile.substr(kHomeFile.find('\n') + 1));
  start();
  port->keys("b");
  EXPECT_TRUE(runChattels().scriptRanOut());
  // Stored amounts are rounded for display: 1250.75 shows as 1,251, .4 as 0 and .5 as 1. 12345678
  // is too wide and is shown after a "%".
  const std::string shown[] = {"$    1,251",   "$        0", "$    2,000",
                               "$%12,345,678", "$        0", "$        1"};
  for (std::size_t i = 0; i < 6; ++i) {
    const forms::Field& f = kCategoryFields[i];
    EXPECT_EQ(cells(f.row, 12, 46), f.label);
    EXPECT_EQ(at(f.row, 12), (Cell{static_cast<std::uint8_t>(f.label[0]), 4, 0}));
    EXPECT_EQ(cells(f.row, 60, static_cast<int>(shown[i].size())), shown[i]);
    // showRecord draws the "$" in white over the red one that drawCategoryLabels put there.
    EXPECT_EQ(at(f.row, 60), (Cell{'$', 7, 0}));
  }
  EXPECT_EQ(cells(8, 23, 35), "* MISCELLANEOUS PERSONAL PROPERTY *");
  EXPECT_EQ(cells(22, 10, 62), kReviewCategoryBar);
  // The review's bar differs from the entry's: its "=" signs are at columns 22 and 49.
  EXPECT_EQ(at(22, 22), (Cell{'=', 4, 7}));
  EXPECT_EQ(at(22, 49), (Cell{'=', 4, 7}));
  EXPECT_EQ(cells(22, 18, 46).find("AMOUNTS"), std::string::npos) << "no note box in the review";
  EXPECT_TRUE(port->tones.empty());
}

TEST_F(Review, TheOtherItemsScreenShowsStoredDescriptionsInRedOverTheCategoryScreen) {
  const std::string longOne = "ANTIQUE CLOCKS, TWO; A BRASS TELESCOPE, 1890 (RESTORED)";
  test::writeFile("MISC.DAT", "1,2,3,4,5,6\r\n\"" + longOne +
                                  "\",75,\"boat\",1200.5,\"\",0,\"\",0,\"\",0,1\r\n");
  start();
  port->keys("b ");
  EXPECT_TRUE(runChattels().scriptRanOut());
  // The 61 columns from the left edge are blanked first, so the first category's label and amount
  // don't show around the heading.
  EXPECT_EQ(cells(10, 10, 62), "  " + std::string(kReviewItemsHeading) + std::string(4, ' '))
      << "the white heading and nothing of the first category";
  EXPECT_EQ(at(10, 15), (Cell{'A', 7, 0}));
  EXPECT_EQ(at(10, 67), (Cell{'E', 7, 0}));
  EXPECT_EQ(cells(12, 12, 3), "1. ");
  // Stored descriptions aren't cut to the template either: 45 characters show, through column 59.
  EXPECT_EQ(cells(12, 15, 45), longOne.substr(0, 45)) << "a long description runs past column 57";
  EXPECT_EQ(at(12, 15), (Cell{'A', 4, 0}));
  EXPECT_EQ(cells(12, 60, 12), "$       75  ") << "the amount covers what reaches its column";
  // 1200.5 is shown rounded to 1,201.
  EXPECT_EQ(cells(14, 12, 60), "2. boat" + std::string(41, ' ') + "$    1,201  ");
  EXPECT_EQ(at(14, 15), (Cell{'b', 4, 0}));
  EXPECT_EQ(at(14, 12), (Cell{'2', 4, 0}));
  EXPECT_EQ(cells(20, 12, 60), "5." + std::string(46, ' ') + "$        0  ")
      << "the category label and amount that stood there are gone";
  EXPECT_EQ(cells(22, 10, 62), kReviewItemsBar);
  EXPECT_EQ(at(22, 15), (Cell{'=', 4, 7}));
  EXPECT_EQ(at(22, 53), (Cell{'=', 4, 7}));
  EXPECT_TRUE(port->tones.empty());
  // Until Esc, MISC.DAT is untouched and TEMP.DAT holds the category line.
  EXPECT_EQ(test::readFile("TEMP.DAT"), "1,2,3,4,5,6\r\n");
}

TEST_F(Review, CorrectionsOnBothScreensReachTheNewFile) {
  auto corrections = [&] {
    test::writeFile("MISC.DAT", kHomeFile);
    start();
    // "c" and a space reach the second category. Enter opens it, 99.5 is typed, and four spaces
    // pass the last four stops.
    port->keys("bc \r99.5\r    ");  // the second category
    // A second correction pass: Enter at the first stop sets it to .5, and five spaces pass the
    // rest.
    port->keys("c\r.5\r     ");     // the first, in a second pass
    port->keys(" ");                // leaves the category screen
    // Enter at stop 0 renames the first description. Eight spaces reach stop 9, the fifth amount,
    // which Enter sets to 7.
    port->keys("c\rNEW NAME\r" + std::string(8, ' ') +
               "\r7\r");  // the first description, the fifth amount
  };
  corrections();
  EXPECT_TRUE(runChattels().scriptRanOut());
  // A stored description is red (4); one that has been edited is drawn white (7).
  EXPECT_EQ(at(12, 15), (Cell{'N', 7, 0})) << "an edited description is shown in white";
  EXPECT_EQ(cells(12, 15, 43), "NEW NAME" + std::string(35, ' '));
  // The second description wasn't touched and stays red.
  EXPECT_EQ(at(14, 15), (Cell{'b', 4, 0}));
  EXPECT_EQ(cells(20, 60, 10), "$        7");
  EXPECT_EQ(cells(22, 10, 62), kReviewItemsBar) << "the bar drawn anew";
  EXPECT_EQ(at(22, 72), (Cell{' ', 0, 7})) << "the correction bar's last column is blank";
  // One correction-mode tone for each of the three passes; the review's own bars sound nothing.
  EXPECT_EQ(port->tones, test::concat({test::kPromptTone, test::kPromptTone, test::kPromptTone}))
      << "correction mode's tones only";
  EXPECT_EQ(test::readFile("MISC.DAT"), kHomeFile) << "untouched until Esc";

  corrections();
  port->key(con::key::Esc);
  EXPECT_TRUE(runChattels().scriptRanOut());
  // Total: .5 + 99.5 + 2000 + 300.25 + 250 + 1200.5 + 7 = 3857.75.
  EXPECT_EQ(test::readFile("MISC.DAT"),
            ".5,99.5,2000,300.25,0,0\r\n"
            "\"NEW NAME\",250,\"boat\",1200.5,\"\",0,\"\",0,\"\",7,3857.75\r\n");
  EXPECT_FALSE(fs::exists("TEMP.DAT"));
}

TEST_F(Review, OnlyCAndEscAnswerTheOtherItemsPrompt) {
  test::writeFile("MISC.DAT", kHomeFile);
  start();
  port->keys("b ");
  runChattels();
  const std::string before = test::picture(con::screen());

  start();
  port->keys("b ");
  // Space, x, f, Enter and F1 are five keys the items prompt doesn't take. Each one sounds the
  // wrong-key tune and changes nothing.
  port->keys(" xf\r").key(con::key::F(1));
  EXPECT_TRUE(runChattels().scriptRanOut());
  EXPECT_EQ(test::picture(con::screen()), before);
  EXPECT_EQ(port->tones,
            test::concat({test::kWrongKeyTune, test::kWrongKeyTune, test::kWrongKeyTune,
                          test::kWrongKeyTune, test::kWrongKeyTune}));
  EXPECT_EQ(test::readFile("MISC.DAT"), kHomeFile);
}

// A statement cut short, not understood or followed by more than empty lines ends in the fatal
// report as soon as the review starts, before a correction is typed; MISC.DAT stays as it was, no
// TEMP.DAT is made, and standard error says where MISC.DAT is damaged and how.
TEST_F(Review, AShortOrDamagedStatementEndsInTheFatalReportWithMiscDatUnchanged) {
  // The second line of kHomeFile, used as a valid items line.
  const std::string items = kHomeFile.substr(kHomeFile.find('\n') + 1);
  const std::string cutShort =
      "a record cut short: the file ends after this line, where the record's next item should be";
  struct Case {
    std::string name;
    std::string stored;
    std::string code;
    std::string report;  // after "MISC.DAT: reading line "
  } cases[] = {
      {"empty", "", "62", "1: no record: the file holds nothing but empty lines"},
      {"only empty lines", "\r\n\r\n", "62",
       "1: no record: the file holds nothing but empty lines"},
      {"category line cut short", "1,2,3\r\n" + items, "13",
       "2: a text in quotation marks where a number belongs"},
      {"only the category line", "1,2,3,4,5,6\r\n", "62", "1: " + cutShort},
      {"items line cut short", "1,2,3,4,5,6\r\n\"A\",1,\"B\"\r\n", "62", "2: " + cutShort},
      {"a letter where an amount stands", "1,2,X,4,5,6\r\n" + items, "13", "1: not a number: X"},
      {"a third line", kHomeFile + "\"EXTRA\",1\r\n2,3\r\n", "13",
       "3: more after the file's last record (only empty lines may follow it)"},
      {"more after empty lines", kHomeFile + "\r\n\r\n7\r\n", "13",
       "5: more after the file's last record (only empty lines may follow it)"},
      {"an end marker with more after it", kHomeFile + "\x1a\r\n", "62",
       "3: an end marker (Ctrl-Z) with more of the file after it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("TEMP.DAT");
    test::writeFile("MISC.DAT", c.stored);
    start();
    port->keys("b");
    test::RunEnd end = runChattels();
    EXPECT_TRUE(end.ended);
    EXPECT_NE(end.status, 0);
    EXPECT_EQ(reportedCode(), c.code);
    EXPECT_EQ(cells(2, 1, 23), " NOTIFY KESTRAL  <---- ");
    // Standard error carries the code, the notify line, and where and how MISC.DAT is damaged.
    EXPECT_EQ(end.message, "SAVE THIS NUMBER - " + c.code +
                               "\nNOTIFY KESTRAL\nMISC.DAT: reading line " + c.report);
    EXPECT_EQ(test::readFile("MISC.DAT"), c.stored);
    // The whole statement is read before TEMP.DAT is made, so a damaged file leaves no scratch
    // file behind.
    EXPECT_FALSE(fs::exists("TEMP.DAT"));
  }
}

// A TEMP.DAT left by an earlier run never becomes MISC.DAT: the review starts the scratch file
// anew.
TEST_F(Review, AStaleScratchFileIsReplacedNotRenamed) {
  test::writeFile("MISC.DAT", kHomeFile);
  // A complete, readable statement in TEMP.DAT, which would pass for a real one if it were
  // renamed.
  test::writeFile("TEMP.DAT", "9,9,9,9,9,9\r\n\"STALE\",9,\"\",0,\"\",0,\"\",0,\"\",0,63\r\n");
  start();
  port->keys("b \x1b");
  EXPECT_TRUE(runChattels().scriptRanOut());
  // MISC.DAT is written from what the review read out of it, not from the stale scratch contents.
  EXPECT_EQ(test::readFile("MISC.DAT"), kHomeFile);
  EXPECT_FALSE(fs::exists("TEMP.DAT"));
}

TEST_F(Review, BWithoutMiscDatShowsTheMissingFileNotice) {
  start();
  port->keys("b");
  EXPECT_TRUE(runChattels().scriptRanOut());
  // Without MISC.DAT, B shows this notice on the message row, plays the wrong-key tune and creates
  // no file.
  EXPECT_EQ(cells(22, 17, 48), "CURRENT FILE DOES NOT EXIST - HIT YOUR SPACE BAR");
  EXPECT_EQ(port->tones, test::kWrongKeyTune);
  EXPECT_FALSE(fs::exists("MISC.DAT"));
}

}  // namespace
}  // namespace chattels
