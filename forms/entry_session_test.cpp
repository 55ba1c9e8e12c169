// The entry session, once for every record program that runs on it: A replaces the data file with
// the first confirmed record, C appends, L clears the form, the fiftieth record brings the limit
// box.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/session_programs.hpp"

namespace forms::test_programs {
namespace {

using con::Cell;
using test::at;
using test::cells;
using test::concat;
using test::kPromptTone;
using test::kWrongKeyTune;
namespace fs = std::filesystem;

// Each test runs once per record program in kAll; the fixture supplies that program's files,
// screen positions and scripted keys.
class EntrySession : public SessionScenario {};

TEST_P(EntrySession, AReplacesTheOldFileOnlyWhenTheFirstRecordIsWrittenAndKeepsItAsTheBackup) {
  const SessionProgram& p = program();
  const std::string old = p.numberedLines(1, 30);
  // Lower-case l and upper-case F both confirm, so the check covers the keys' case as well as both
  // confirming choices.
  for (const char* confirm : {"l", "F"}) {
    SCOPED_TRACE(confirm);
    test::writeFile(p.dataFile, old);
    start();
    port->keys("a");
    typeRecord(7);
    // The script runs out at the choice bar: the record is typed but not yet confirmed.
    EXPECT_TRUE(runProgram().scriptRanOut());
    EXPECT_EQ(cells(22, 10, 62), kChoiceBar);
    EXPECT_EQ(port->tones, kPromptTone);
    EXPECT_EQ(test::readFile(p.dataFile), old) << "nothing changes on disk before the first write";

    start();
    port->keys("a");
    typeRecord(7);
    port->keys(confirm);
    EXPECT_TRUE(runProgram().scriptRanOut());
    EXPECT_EQ(test::readFile(p.dataFile), p.numberedLine(7));
    EXPECT_EQ(test::readFile(p.backupFile), old) << "the replaced file is kept once as the backup";
    // Removing the backup lets the next pass show that a fresh one is made.
    fs::remove(p.backupFile);
  }
  EXPECT_TRUE(backAtMenu()) << "F went back to the menu";
}

TEST_P(EntrySession, TheFiftiethRecordOfABringsTheLimitBoxWhetherByLOrF) {
  const SessionProgram& p = program();
  // Each program lists its own confirming keys for the fiftieth record.
  for (const char lastKey : p.limitKeys) {
    SCOPED_TRACE(std::string(1, lastKey));
    auto script = [&] {
      port->keys("a");
      for (int n = 1; n <= 49; ++n) {
        typeRecord(n);
        port->keys("l");
      }
      typeRecord(50);
      port->keys(std::string(1, lastKey));
    };
    fs::remove(p.dataFile);
    start();
    script();
    EXPECT_TRUE(runProgram().scriptRanOut());
    EXPECT_EQ(cellsAt(p.limitBox), p.limitBox.text) << "the box instead of a blank form";
    EXPECT_EQ(cells(14, 32, 19), "  MAXIMUM REACHED  ");
    // The digit's position is found in the box text, so the check follows wherever the program
    // places it.
    const int digit = p.limitBox.column + static_cast<int>(p.limitBox.text.find('5'));
    EXPECT_EQ(at(p.limitBox.row, digit), (Cell{'5', 4, 7}));
    EXPECT_EQ(cells(22, 10, 62), std::string(62, ' '));
    ASSERT_GE(port->tones.size(), 8u);
    // The last tones are the fiftieth record's prompt tone followed by the limit box's tune.
    EXPECT_EQ(std::vector<test::Tone>(port->tones.end() - 8, port->tones.end()),
              concat({kPromptTone, kWrongKeyTune}));
    EXPECT_EQ(test::readFile(p.dataFile), p.numberedLines(1, 50));

    fs::remove(p.dataFile);
    start();
    script();
    port->keys("x");  // any key ends the form
    EXPECT_TRUE(runProgram().scriptRanOut());
    EXPECT_TRUE(backAtMenu());
    EXPECT_EQ(test::readFile(p.dataFile), p.numberedLines(1, 50));
    // The expected count covers the fifty records' prompts and the box's tune; an extra tone would
    // mean the closing key was also taken as a choice.
    EXPECT_EQ(port->tones.size(), 50u + 7u) << "the key that left the box did nothing else";
  }
}

// Upper-case L and lower-case f here mirror the case mix used in the replace test.
TEST_P(EntrySession, CAppendsPastFiftyRecordsWithoutALimit) {
  const SessionProgram& p = program();
  test::writeFile(p.dataFile, p.numberedLines(1, 50));
  start();
  port->keys("c");
  for (int n = 51; n <= 53; ++n) {
    typeRecord(n);
    port->keys(n < 53 ? "L" : "f");
  }
  EXPECT_TRUE(runProgram().scriptRanOut());
  EXPECT_EQ(test::readFile(p.dataFile), p.numberedLines(1, 53));
  // One prompt tone per record and no limit tune, though the file already held fifty records.
  EXPECT_EQ(port->tones, concat({kPromptTone, kPromptTone, kPromptTone}));
  EXPECT_EQ(cells(12, 29, 22), "A  - ENTER INFORMATION");
}

TEST_P(EntrySession, KeysOtherThanLCFAtTheChoiceBarSoundTheTuneAndChangeNothing) {
  const SessionProgram& p = program();
  start();
  port->keys("a");
  typeRecord(1);
  runProgram();
  // A run that stops at the choice bar gives the reference picture for the wrong-key run below.
  const std::string before = test::picture(con::screen());

  start();
  port->keys("a");
  typeRecord(1);
  // Each of these five keys must leave the picture captured above untouched and sound one
  // wrong-key tune.
  port->key(con::key::Esc).keys("x").key(con::key::F(1)).key(con::key::Enter).keys(" ");
  EXPECT_TRUE(runProgram().scriptRanOut());
  EXPECT_EQ(test::picture(con::screen()), before);
  EXPECT_EQ(port->tones, concat({kPromptTone, kWrongKeyTune, kWrongKeyTune, kWrongKeyTune,
                                 kWrongKeyTune, kWrongKeyTune}));
  // No record was confirmed, so the data file is never created.
  EXPECT_FALSE(fs::exists(p.dataFile));
}

TEST_P(EntrySession, LWritesTheRecordAndClearsTheFormForTheNextKeepingTheTitleBar) {
  const SessionProgram& p = program();
  start();
  port->keys("a");
  typeRecord(1);
  port->keys("l");
  EXPECT_TRUE(runProgram().scriptRanOut());
  EXPECT_EQ(cellsAt(p.formTitle), p.formTitle.text);
  EXPECT_EQ(cellsAt(p.firstTemplate), p.firstTemplate.text)
      << "the first template of the next record";
  EXPECT_EQ(cells(12, 30, 10), std::string(10, ' ')) << "later templates come with their turn";
  EXPECT_EQ(cells(20, 60, 10), "$         ") << "amounts never show a template";
  EXPECT_EQ(test::readFile(p.dataFile), p.numberedLine(1));
}

// Test names take the program's name, so a failure shows which program broke.
INSTANTIATE_TEST_SUITE_P(RecordPrograms, EntrySession, testing::ValuesIn(kAll),
                         [](const auto& info) { return info.param->name; });

}  // namespace
}  // namespace forms::test_programs
