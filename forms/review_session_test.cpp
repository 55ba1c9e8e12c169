// The review session, once for every record program that runs on it: each record kept, deleted or
// changed in file order, the data file rewritten in one step at the end.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/session_programs.hpp"

namespace forms::test_programs {
namespace {

using test::cells;
using test::concat;
using test::kDeleteTones;
using test::kPromptTone;
namespace fs = std::filesystem;

class ReviewSession : public SessionScenario {};

TEST_P(ReviewSession, KeepsDeletesAndChangesRecordsInFileOrder) {
  const SessionProgram& p = program();
  struct Case {
    std::string name;
    std::string keys;  // after B
    std::string file;  // the data file afterwards
    std::vector<test::Tone> tones;
  } cases[] = {
      {"D drops the second record", " d \x1b", p.numberedLine(1) + p.numberedLine(3),
       concat({kDeleteTones, kPromptTone})},
      // Esc on a record, Enter, letters: all carry the record over; only Esc at the end leaves.
      {"any other key keeps", "\x1b\rx\x1b", p.numberedLines(1, 3), kPromptTone},
      {"a change, kept by any key at the after-change bar", p.changeKeys + "q \x1b",
       p.numberedLine(1) + p.changedLine + p.numberedLine(3), concat({kPromptTone, kPromptTone})},
      {"C at the after-change bar runs another pass", p.twoPassKeys + "   \x1b",
       p.twoPassLine + p.numberedLines(2, 3), concat({kPromptTone, kPromptTone, kPromptTone})},
      {"every record deleted", "ddd\x1b", "",
       concat({kDeleteTones, kDeleteTones, kDeleteTones, kPromptTone})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeFile(p.dataFile, p.numberedLines(1, 3));
    start();
    port->keys("b" + c.keys);
    EXPECT_TRUE(runProgram().scriptRanOut());
    EXPECT_FALSE(fs::exists("TEMP.DAT"));
    EXPECT_TRUE(backAtMenu());
    EXPECT_EQ(test::readFile(p.dataFile), c.file);
    EXPECT_EQ(fs::exists(p.dataFile), !c.file.empty()) << "no record kept leaves no data file";
    EXPECT_EQ(port->tones, c.tones);
  }
}

TEST_P(ReviewSession, AnEmptyDataFileShowsTheLabelsAndTheEndAtOnceAndEscRemovesIt) {
  const SessionProgram& p = program();
  test::writeFile(p.dataFile, "");
  start();
  port->keys("b");
  runProgram();
  EXPECT_EQ(cellsAt(p.formTitle), p.formTitle.text);
  EXPECT_EQ(cells(22, 31, 20), "ESC = RETURN TO MENU");
  EXPECT_EQ(port->tones, kPromptTone);

  start();
  port->keys(
      "b\x1b"
      "b");  // then B again: the file is gone
  runProgram();
  EXPECT_FALSE(fs::exists(p.dataFile));
  EXPECT_FALSE(fs::exists("TEMP.DAT"));
  EXPECT_EQ(cells(22, 17, 48), "CURRENT FILE DOES NOT EXIST - HIT YOUR SPACE BAR");
}

TEST_P(ReviewSession, AStaleScratchFileNeverBecomesTheDataFile) {
  const SessionProgram& p = program();
  struct Case {
    std::string keys;
    std::string file;
  } cases[] = {{"dd\x1b", ""}, {"d \x1b", p.numberedLine(2)}, {"  \x1b", p.numberedLines(1, 2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    test::writeFile(p.dataFile, p.numberedLines(1, 2));
    test::writeFile("TEMP.DAT", p.numberedLines(7, 9));  // left by a run that was cut off
    start();
    port->keys("b" + c.keys);
    EXPECT_TRUE(runProgram().scriptRanOut());
    EXPECT_EQ(fs::exists(p.dataFile), !c.file.empty());
    EXPECT_EQ(test::readFile(p.dataFile), c.file);
    EXPECT_FALSE(fs::exists("TEMP.DAT"));
  }
}

TEST_P(ReviewSession, AScratchFileThatCannotBeMadeEndsInTheFatalReportAndLeavesTheDataFile) {
  const SessionProgram& p = program();
  test::writeFile(p.dataFile, p.numberedLines(1, 2));
  fs::create_directory("TEMP.DAT");
  start();
  port->keys("b ");
  test::RunEnd end = runProgram();
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(reportedCode(), "75");
  EXPECT_EQ(test::readFile(p.dataFile), p.numberedLines(1, 2));
}

INSTANTIATE_TEST_SUITE_P(RecordPrograms, ReviewSession, testing::ValuesIn(kAll),
                         [](const auto& info) { return info.param->name; });

}  // namespace
}  // namespace forms::test_programs
