// The property entry, run through the program's menu on the scripted console.
#include "chattels/ent_misc.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "chattels/chattels_scenario.hpp"
#include "tests/screen_util.hpp"

namespace chattels {
namespace {

using con::Cell;
using test::cells;
namespace fs = std::filesystem;

// Each test calls start() before scripting keys, and a test may run the program more than once,
// each time from the menu.
class Entry : public ChattelsScenario {};

// Value-initialised arrays: every field is typed as empty, which is stored as 0 for an amount and
// "" for a description (see kEmptyFile).
const TypedCategories kNothing{};
const TypedItems kNoItems{};

TEST_F(Entry, AStatementWithNothingTypedIsWrittenInFull) {
  start();
  enter(kNothing, kNoItems);
  EXPECT_TRUE(runChattels().scriptRanOut());
  EXPECT_EQ(test::readFile("MISC.DAT"), kEmptyFile);
  EXPECT_FALSE(fs::exists("TEMP.DAT"));
  EXPECT_FALSE(fs::exists("MISC.BAK")) << "no old statement to keep";
  // One prompt tone at the T prompt and one at the F prompt; typing into the fields sounds none.
  EXPECT_EQ(port->tones, test::concat({test::kPromptTone, test::kPromptTone}));
  EXPECT_EQ(cells(10, 30, 22), "MISCELLANEOUS PROPERTY") << "back at the menu";
}

TEST_F(Entry, AmountsKeepTheirCentsInTheFileAndTotalAndShowRounded) {
  // The file keeps what the reader makes of each text: "$1,250.75" is 1250.75, "12.3.4" stops at
  // the second point as 12.3, "abc" and "" are 0, "-20" loses its sign as 20.
  const TypedCategories typed{"$1,250.75", "12.3.4", "", "abc", "-20", "12345678"};
  // The screen rounds to whole dollars (1250.75 shows as 1,251). 12345678 is too wide for the
  // field and is shown after a "%".
  const std::string shown[] = {"$    1,251", "$       12", "$        0",
                               "$        0", "$       20", "$%12,345,678"};
  start();
  port->keys("a");
  type(typed);
  EXPECT_TRUE(runChattels().scriptRanOut());
  for (std::size_t i = 0; i < 6; ++i) {
    const forms::Field& f = kCategoryFields[i];
    EXPECT_EQ(cells(f.row, 60, static_cast<int>(shown[i].size())), shown[i]) << typed[i];
    EXPECT_EQ(at(f.row, 60), (Cell{'$', 7, 0})) << "the red $ turns white under the amount";
  }
  EXPECT_EQ(cells(22, 10, 62), kCategoryBar);
  // The bar starts at column 10, so the "=" of "C =" is at column 15 and the "=" of "T =" is at
  // column 56, both in 4 on 7.
  EXPECT_EQ(at(22, 15), (Cell{'=', 4, 7}));
  EXPECT_EQ(at(22, 56), (Cell{'=', 4, 7}));

  start();
  port->keys("a");
  type(typed);
  port->keys("T");
  // Only two item amounts are typed, .25 and .5; the descriptions are left blank.
  type(TypedItems{"", "0.25", "", "", "", "", "", "", "", ".5"});
  port->keys("F");
  EXPECT_TRUE(runChattels().scriptRanOut());
  // Total: 1250.75 + 12.3 + 20 + 12345678 = 12346961.05, plus .25 and .5 gives 12346961.8. Amounts
  // below one are written without a leading zero.
  EXPECT_EQ(test::readFile("MISC.DAT"),
            "1250.75,12.3,0,0,20,12345678\r\n\"\",.25,\"\",0,\"\",0,\"\",0,\"\",.5,12346961.8\r\n");
}

TEST_F(Entry, DescriptionsAreStoredWholeAndTheAmountCoversWhatReachesItsColumn) {
  // The description is longer than its 43-column template.
  const std::string longOne =
      "ANTIQUE CLOCKS, TWO; A BRASS TELESCOPE, 1890 (RESTORED)";  // 55 characters
  start();
  port->keys("a");
  type(kNothing);
  port->keys("t");
  type(TypedItems{longOne, "75", "lower case, kept", "1"});
  EXPECT_TRUE(runChattels().scriptRanOut());
  // The screen shows 45 characters from column 15, through column 59.
  EXPECT_EQ(cells(12, 15, 45), longOne.substr(0, 45));
  // The amount's 12-character text starting at column 60 covers the description's last 10
  // characters.
  EXPECT_EQ(cells(12, 60, 12), "$       75  ") << "the money text over the description's end";
  EXPECT_EQ(at(12, 15), (Cell{'A', 7, 0}));
  // A shorter description blanks the underscores that follow it: 16 typed characters plus 27
  // spaces fill the 43 columns.
  EXPECT_EQ(cells(14, 15, 43), "lower case, kept" + std::string(27, ' ')) << "the template blanked";

  start();
  port->keys("a");
  type(kNothing);
  port->keys("t");
  type(TypedItems{longOne, "75", "lower case, kept", "1"});
  port->keys("f");
  EXPECT_TRUE(runChattels().scriptRanOut());
  // The file keeps all 55 characters even though the screen cut them off. The total is 75 + 1 =
  // 76.
  EXPECT_EQ(
      test::readFile("MISC.DAT"),
      "0,0,0,0,0,0\r\n\"" + longOne + "\",75,\"lower case, kept\",1,\"\",0,\"\",0,\"\",0,76\r\n");
}

TEST_F(Entry, ScreensTextsAndColours) {
  start();
  port->keys("a");
  EXPECT_TRUE(runChattels().scriptRanOut());
  EXPECT_EQ(cells(8, 23, 35), "* MISCELLANEOUS PERSONAL PROPERTY *");
  // The title bar's asterisks are in colour 15 and its text in colour 4, on 0.
  EXPECT_EQ(at(8, 23), (Cell{'*', 15, 0}));
  EXPECT_EQ(at(8, 25), (Cell{'M', 4, 0}));
  for (const forms::Field& f : kCategoryFields) {
    EXPECT_EQ(cells(f.row, 12, 46), f.label);
    EXPECT_EQ(at(f.row, 12), (Cell{static_cast<std::uint8_t>(f.label[0]), 4, 0}));
    EXPECT_EQ(at(f.row, 60), (Cell{'$', 4, 0}));
  }
  EXPECT_EQ(cells(22, 18, 46), "* AMOUNTS ARE TO BE ENTERED AS WHOLE DOLLARS *");
  EXPECT_EQ(at(22, 18), (Cell{'*', 20, 7}));
  // The cursor waits at the first category's value column, 61.
  EXPECT_EQ(con::cursorRow(), 10);
  EXPECT_EQ(con::cursorColumn(), 61) << "typing starts right after the red $";

  start();
  port->keys("a");
  type(kNothing);
  port->keys("t");
  EXPECT_TRUE(runChattels().scriptRanOut());
  EXPECT_EQ(cells(8, 23, 35), "* MISCELLANEOUS PERSONAL PROPERTY *") << "the title stays";
  EXPECT_EQ(cells(10, 12, 56), kItemsHeading);
  EXPECT_EQ(at(10, 63), (Cell{'V', 4, 0}));
  // Row 20 held the last category's label; now it shows only "5.", blanks to column 60, and an
  // empty amount field.
  EXPECT_EQ(cells(20, 12, 60),
            std::string("5.") + std::string(46, ' ') + "$" + std::string(11, ' '))
      << "nothing of the category screen is left";
  EXPECT_EQ(at(20, 60), (Cell{'$', 4, 0}));
  EXPECT_EQ(cells(12, 15, 43), kDescriptionTemplate);
  EXPECT_EQ(cells(22, 18, 46), "* AMOUNTS ARE TO BE ENTERED AS WHOLE DOLLARS *");

  start();
  port->keys("a");
  type(kNothing);
  port->keys("t");
  type(kNoItems);
  EXPECT_TRUE(runChattels().scriptRanOut());
  EXPECT_EQ(cells(22, 10, 62), kItemsBar);
  EXPECT_EQ(at(22, 15), (Cell{'=', 4, 7}));
  EXPECT_EQ(at(22, 54), (Cell{'=', 4, 7}));
  // The bar's first column is a space in 0 on 7.
  EXPECT_EQ(at(22, 10), (Cell{' ', 0, 7}));
}

// MISC.DAT is always the old whole statement or the new one: T writes the category line to TEMP.DAT
// only, and F renames the finished statement over MISC.DAT, the old one kept as MISC.BAK. A stale
// TEMP.DAT is started afresh.
TEST_F(Entry, MiscDatKeepsTheOldStatementUntilFFinishesTheNewOne) {
  test::writeFile("MISC.DAT", kHomeFile);
  // A stale TEMP.DAT, which must not turn into part of the new statement.
  test::writeFile("TEMP.DAT", "STALE\r\nSTALE\r\nSTALE\r\n");
  start();
  port->keys("a");
  type(TypedCategories{"7", "", "", "", "", "8"});
  port->keys("t");
  type(TypedItems{"CAR"});
  EXPECT_TRUE(runChattels().scriptRanOut());
  EXPECT_EQ(test::readFile("MISC.DAT"), kHomeFile);
  // After T, TEMP.DAT holds the category line alone and MISC.DAT is still the old statement. No
  // backup exists until F.
  EXPECT_EQ(test::readFile("TEMP.DAT"), "7,0,0,0,0,8\r\n");
  EXPECT_FALSE(fs::exists("MISC.BAK"));

  start();
  port->keys("a");
  type(TypedCategories{"7", "", "", "", "", "8"});
  port->keys("t");
  type(TypedItems{"CAR", "9"});
  port->keys("f");
  EXPECT_TRUE(runChattels().scriptRanOut());
  EXPECT_EQ(test::readFile("MISC.DAT"),
            "7,0,0,0,0,8\r\n\"CAR\",9,\"\",0,\"\",0,\"\",0,\"\",0,24\r\n");
  EXPECT_FALSE(fs::exists("TEMP.DAT"));
  EXPECT_EQ(test::readFile("MISC.BAK"), kHomeFile);
}

// Ten stops on the other-items screen alternating columns 11 and 59, six at column 11 on the
// category screen; the marker blinks at the stop that waits, the stop before is erased.
TEST_F(Entry, CorrectionModeVisitsEveryFieldOfTheScreenOnShow) {
  struct Screen {
    std::string name;
    std::string before;  // keys from the menu to the screen's prompt
    const forms::Form* form;
    std::vector<int> columns;
    // The category screen counts its prompt and correction mode (2 tones); the items screen adds
    // the category prompt that came before (3 tones).
    std::size_t promptTones;  // the screens' prompts and correction mode
  } screens[] = {
      {"categories", "a" + std::string(6, '\r'), &kCategoryForm, {11, 11, 11, 11, 11, 11}, 2},
      {"other items",
       "a" + std::string(6, '\r') + "t" + std::string(10, '\r'),
       &kItemsForm,
       {11, 59, 11, 59, 11, 59, 11, 59, 11, 59},
       3},
  };
  for (const Screen& s : screens) {
    for (std::size_t stop = 0; stop < s.columns.size(); ++stop) {
      SCOPED_TRACE(s.name + " stop " + std::to_string(stop));
      start();
      // "c" stops at the first field, and each space moves one stop on, so stop spaces leave the
      // marker on field stop.
      port->keys(s.before + "c" + std::string(stop, ' '));
      EXPECT_TRUE(runChattels().scriptRanOut());
      const forms::Field& f = s.form->fields[stop];
      EXPECT_EQ(f.markerColumn, s.columns[stop]);
      EXPECT_EQ(at(f.row, s.columns[stop]), (Cell{'*', 31, 0}));
      if (stop > 0) {
        const forms::Field& before = s.form->fields[stop - 1];
        // The stop just left has its marker erased to a space in 7 on 0.
        EXPECT_EQ(at(before.row, before.markerColumn), (Cell{' ', 7, 0}));
      }
      EXPECT_EQ(cells(22, 10, 63), forms::kCorrectionBar);
      EXPECT_EQ(port->tones, std::vector<test::Tone>(s.promptTones, test::kPromptTone[0]));
    }
  }
}

TEST_F(Entry, EnterEditsAFieldAndOnlyTheScreenOnShow) {
  auto corrections = [&] {
    start();
    port->keys("a");
    type(TypedCategories{"1", "2", "3", "4", "5", "6"});
    // Two spaces reach the third stop and Enter opens it. 750 and Enter replace the 3, and three
    // more spaces pass the remaining stops back to the bar.
    port->keys("c  \r750\r   ");  // the third category
    port->keys("t");
    type(TypedItems{"PIANO", "900", "OLD NAME", "5"});
    // Two spaces reach the second description. The first Enter opens it and the second Enter, with
    // nothing typed, empties it. Seven spaces then pass the remaining stops.
    port->keys("c  \r\r" + std::string(7, ' '));  // the second description emptied
  };
  corrections();
  EXPECT_TRUE(runChattels().scriptRanOut());
  // The emptied description shows as 43 blanks, the underscores included.
  EXPECT_EQ(cells(14, 15, 43), std::string(43, ' '));
  EXPECT_EQ(cells(22, 10, 62), kItemsBar) << "the bar drawn anew";
  EXPECT_EQ(at(22, 72), (Cell{' ', 0, 7})) << "the correction bar's last column is blank";
  // Six tones, three per screen: the prompt, correction mode, and the prompt again once the bar
  // returns.
  EXPECT_EQ(port->tones, test::concat({test::kPromptTone, test::kPromptTone, test::kPromptTone,
                                       test::kPromptTone, test::kPromptTone, test::kPromptTone}));

  corrections();
  port->keys("f");
  EXPECT_TRUE(runChattels().scriptRanOut());
  EXPECT_EQ(test::readFile("MISC.DAT"),
            "1,2,750,4,5,6\r\n\"PIANO\",900,\"\",5,\"\",0,\"\",0,\"\",0,1673\r\n");
}

TEST_F(Entry, AtACorrectionStopEveryKeyButEnterMovesOnAndChangesNothing) {
  auto toPrompt = [&] {
    port->keys("a");
    type(kHome);
  };
  start();
  toPrompt();
  runChattels();
  const std::string before = test::picture(con::screen());

  start();
  toPrompt();
  // Six keys that aren't Enter (Esc, space, x, F1, Up, T) each pass one of the six stops, so the T
  // only ends correction mode.
  port->keys("c").key(con::key::Esc).keys(" x").key(con::key::F(1)).key(con::key::Up).keys("T");
  EXPECT_TRUE(runChattels().scriptRanOut());
  EXPECT_EQ(test::picture(con::screen()), before)
      << "T at the sixth stop moved on; the bar is back";
  // Prompt, correction mode, and the prompt again; none of the six keys sounds a tone.
  EXPECT_EQ(port->tones, test::concat({test::kPromptTone, test::kPromptTone, test::kPromptTone}));
  EXPECT_FALSE(fs::exists("TEMP.DAT")) << "the T passed a field; it did not leave the screen";
}

TEST_F(Entry, KeysThePromptsDoNotListSoundTheTuneAndChangeNothing) {
  struct Prompt {
    std::string name;
    std::string keys;         // from the menu to the prompt
    std::string wrongLetter;  // the other prompt's letter
  } prompts[] = {
      {"category prompt", "a" + std::string(6, '\r'), "f"},
      {"other-items prompt", "a" + std::string(6, '\r') + "t" + std::string(10, '\r'), "t"},
  };
  for (const Prompt& p : prompts) {
    SCOPED_TRACE(p.name);
    start();
    port->keys(p.keys);
    runChattels();
    const std::string before = test::picture(con::screen());

    start();
    port->keys(p.keys);
    // Seven keys in all: Esc, the wrong letter, x, space, Enter, F1 and Down. Each sounds the
    // seven-tone wrong-key tune, giving 49 tones.
    port->key(con::key::Esc).keys(p.wrongLetter + "x \r").key(con::key::F(1)).key(con::key::Down);
    EXPECT_TRUE(runChattels().scriptRanOut());
    EXPECT_EQ(test::picture(con::screen()), before);
    std::vector<test::Tone> tones = port->tones;
    ASSERT_GE(tones.size(), 7u * 7u);
    EXPECT_EQ(std::vector<test::Tone>(tones.end() - 7, tones.end()), test::kWrongKeyTune);
    // One prompt tone on the category screen; two when the items prompt follows the category
    // prompt.
    EXPECT_EQ(tones.size() - 7u * 7u, p.name == "category prompt" ? 1u : 2u)
        << "only the prompt tones besides";
    // Nothing was finished, so MISC.DAT is never created.
    EXPECT_FALSE(fs::exists("MISC.DAT"));
  }
}

TEST_F(Entry, ADoubleQuoteCannotBeTypedIntoADescription) {
  start();
  port->keys("a");
  type(kNothing);
  port->keys("t");
  // The quotation marks are refused with a bell each, two in all. The file wraps each description
  // in quotation marks, and the typed text is stored without them.
  type(TypedItems{"THE \"BIG\" ONE", "3"});
  port->keys("f");
  EXPECT_TRUE(runChattels().scriptRanOut());
  EXPECT_EQ(port->bells, 2);
  EXPECT_EQ(test::readFile("MISC.DAT"),
            "0,0,0,0,0,0\r\n\"THE BIG ONE\",3,\"\",0,\"\",0,\"\",0,\"\",0,3\r\n");
}

TEST_F(Entry, AScratchFileThatCannotBeCreatedEndsInTheFatalReportWithMiscDatUnchanged) {
  test::writeFile("MISC.DAT", kHomeFile);
  // A directory named TEMP.DAT can't be opened as the scratch file, so the run ends at T with code
  // 75 and the old MISC.DAT unchanged.
  fs::create_directory("TEMP.DAT");
  start();
  port->keys("a");
  type(kNothing);
  port->keys("t");
  test::RunEnd end = runChattels();
  EXPECT_TRUE(end.ended);
  EXPECT_NE(end.status, 0);
  EXPECT_EQ(reportedCode(), "75");
  EXPECT_EQ(test::readFile("MISC.DAT"), kHomeFile);
}

}  // namespace
}  // namespace chattels
