// The note review, run through the program's menu on the scripted console.
#include "notes/note_program.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "notes/notes_scenario.hpp"
#include "tests/screen_util.hpp"

namespace notes {
namespace {

using con::Cell;
using test::cells;
namespace fs = std::filesystem;

class Review : public NotesScenario {};

TEST_F(Review, BarsOfTheReview) {
  test::writeFile("BANKNOTE.DAT", numberedLines(1, 1));
  start();
  port->keys("b");
  runNotes(kLenderNotes);
  EXPECT_EQ(cells(22, 10, 62), kRecordBar);
  EXPECT_EQ(at(22, 20), (Cell{'=', 4, 7}));
  EXPECT_EQ(at(22, 59), (Cell{'=', 4, 7}));
  EXPECT_TRUE(port->tones.empty()) << "the record bar has no tone";
  EXPECT_EQ(cells(8, 32, 18), "NOTES DUE TO BANKS");

  start();
  port->keys("bc");
  passAllFields();
  runNotes(kLenderNotes);
  EXPECT_EQ(cells(22, 10, 62), kAfterChangeBar);
  EXPECT_EQ(at(22, 72), (Cell{' ', 0, 7})) << "the correction bar's last column is a blank";
  EXPECT_EQ(port->tones, test::kPromptTone) << "only correction mode's tone";

  // At the end of the file: the last note stays behind the end-of-file bar; keys other than Esc do
  // nothing, without a sound.
  start();
  port->keys("b ");
  port->keys("x\r ").key(con::key::F(1));
  runNotes(kLenderNotes);
  EXPECT_EQ(cells(22, 10, 62),
            std::string(19, ' ') + "* ESC = RETURN TO MENU *" + std::string(19, ' '));
  EXPECT_EQ(at(22, 29), (Cell{'*', 20, 7}));
  EXPECT_EQ(at(22, 52), (Cell{'*', 20, 7}));
  EXPECT_EQ(at(22, 31), (Cell{'E', 0, 7}));
  EXPECT_EQ(at(22, 35), (Cell{'=', 4, 7}));
  EXPECT_EQ(cells(10, 30, 2), "N1");
  EXPECT_EQ(port->tones, test::kPromptTone);
  EXPECT_EQ(test::readFile("BANKNOTE.DAT"), numberedLine(1));
  EXPECT_EQ(test::readFile("TEMP.DAT"), numberedLine(1))
      << "the kept note waits in the scratch file";
}

TEST_F(Review, StoredValuesAreShownAndWrittenBackWithStateUpperCasedAndCentsKept) {
  const std::string name = "a long name, longer than its forty columns" + std::string(4, '.');
  const std::string line =
      "\"" + name + "\",\"\",\"x\",\"tx\",\"1\",\"\",\"\",\"1/15/89\",2500.75,\"\",12345678\r\n";
  test::writeFile("OTHRNOTE.DAT", line + numberedLine(2));
  start();
  port->keys("b");
  runNotes();
  EXPECT_EQ(cells(10, 30, static_cast<int>(name.size())), name) << "a value runs past its place";
  EXPECT_EQ(cells(14, 50, 2), "TX");
  EXPECT_EQ(cells(14, 65, 5), "1    ");
  EXPECT_EQ(cells(18, 27, 8), "1/-5/-9 ");
  EXPECT_EQ(at(18, 29), (Cell{'-', 4, 0}));
  EXPECT_EQ(at(18, 32), (Cell{'-', 4, 0}));
  EXPECT_EQ(cells(18, 60, 10), "$    2,501");
  EXPECT_EQ(cells(20, 60, 12), "$%12,345,678");
  EXPECT_EQ(cells(20, 27, 8), "  -  -  ") << "an empty date still gets its dashes";

  // The next note blanks each value place to its width only: the long name's tail stays.
  start();
  port->keys("b ");
  runNotes();
  EXPECT_EQ(cells(10, 30, static_cast<int>(name.size())),
            "N2" + std::string(38, ' ') + name.substr(40));
  EXPECT_EQ(cells(20, 60, 12), "$        278") << "amounts are written over without blanking";

  start();
  port->keys("b  \x1b");
  runNotes();
  EXPECT_EQ(test::readFile("OTHRNOTE.DAT"),
            "\"" + name +
                "\",\"\",\"x\",\"TX\",\"1\",\"\",\"\",\"1/15/89\",2500.75,\"\",12345678\r\n" +
                numberedLine(2));
}

TEST_F(Review, AnEmptyDataFileShowsTheFormsLabels) {
  test::writeFile("OTHRNOTE.DAT", "");
  start();
  port->keys("b");
  runNotes();
  EXPECT_EQ(cells(10, 12, 17), "NAME OF CREDITOR:");
  EXPECT_EQ(at(20, 43), (Cell{'C', 4, 0}));
  EXPECT_EQ(cells(10, 30, 40), std::string(40, ' '));
  EXPECT_EQ(cells(22, 31, 20), "ESC = RETURN TO MENU");
  EXPECT_EQ(port->tones, test::kPromptTone);
}

// A damaged data file goes to the fatal report; the data file stays exactly as it was.
TEST_F(Review, ADamagedDataFileEndsInTheFatalReportAndIsLeftAsItWas) {
  struct Case {
    std::string name;
    std::string second;  // the line after a good first note
    std::string code;
    std::string carried;  // what TEMP.DAT holds when the report comes
  } cases[] = {
      {"a note cut short", "\"N2\",\"A2\",\"C\"\r\n", "62", numberedLine(1)},
      {"an amount that is not a number",
       "\"N2\",\"A2\",\"C\",\"TX\",\"75001\",\"P\",\"X2\",\"01-01-90\",abc,\"\",0\r\n", "13",
       numberedLine(1)},
      // A last line without its line end is refused before the review shows a note.
      {"a file cut inside a note", "\"N2\",\"A2\",\"C\",\"TX\",\"7500", "62", "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string damaged = numberedLine(1) + c.second;
    test::writeFile("OTHRNOTE.DAT", damaged);
    fs::remove("TEMP.DAT");
    start();
    port->keys("b ");  // the review, and the first note kept
    test::RunEnd end = runNotes();
    EXPECT_TRUE(end.ended);
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(reportedCode(), c.code);
    EXPECT_EQ(test::readFile("OTHRNOTE.DAT"), damaged);
    EXPECT_EQ(test::describe("TEMP.DAT"), c.carried) << "the notes carried over so far";

    // The next review of a repaired file starts afresh.
    test::writeFile("OTHRNOTE.DAT", numberedLines(1, 2));
    start();
    port->keys("b d\x1b");
    EXPECT_TRUE(runNotes().scriptRanOut());
    EXPECT_EQ(test::readFile("OTHRNOTE.DAT"), numberedLine(1));
    EXPECT_FALSE(fs::exists("TEMP.DAT"));
  }
}

}  // namespace
}  // namespace notes
