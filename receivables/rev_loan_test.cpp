// The receivable review, run through the program's menu on the scripted console.
#include "rev_loan.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "receivables_scenario.hpp"
#include "review_session.hpp"
#include "screen_util.hpp"

namespace receivables {
namespace {

using con::Cell;
using test::cells;
using test::concat;
using test::kPromptTone;
namespace fs = std::filesystem;

class Review : public ReceivablesScenario {};

// What a review shows and writes back: the state upper-cased and the account value worked out
// afresh, even when the user only passes the record; the other values as they were read.
TEST_F(Review, StoredAccountsAreShownAndWrittenBackWithStateUpperCasedAndValueRecomputed) {
  const std::string name = "a long name, longer than its forty-one columns" + std::string(4, '.');
  const std::string stored = "\"INDIVIDUAL\",\"1/15/89\",\"" + name + "\",\"\",\"x\",\"tx\",\"1\",365,2500.75,1000,1\r\n";
  const std::string company = "\"COMPANY\"" + numberedLine(2).substr(12);
  test::writeFile("ACCOUNTS.DAT", stored + company);
  start();
  port->keys("b");
  runReceivables();
  EXPECT_EQ(cells(10, 12, 18), "I = IND or C = CO:");
  EXPECT_EQ(at(10, 25), (Cell{'=', 7, 0}));
  EXPECT_EQ(cells(10, 31, 10), "INDIVIDUAL");
  EXPECT_EQ(cells(10, 62, 8), "1/15/89 ");
  EXPECT_EQ(at(10, 64), (Cell{'1', 7, 0})) << "a review draws no red dashes over the contract date";
  EXPECT_EQ(cells(12, 29, static_cast<int>(name.size())), name) << "a value runs past its place";
  EXPECT_EQ(cells(16, 51, 2), "TX");
  EXPECT_EQ(cells(16, 65, 5), "1    ");
  EXPECT_EQ(cells(18, 33, 5), " %365");
  EXPECT_EQ(cells(18, 60, 10), "$    2,501");
  EXPECT_EQ(cells(20, 33, 5), "%1000");
  EXPECT_EQ(cells(20, 60, 10), "$2,500,750") << "the product, not the value stored";
  EXPECT_EQ(cells(22, 10, 62), forms::kRecordBar);
  EXPECT_TRUE(port->tones.empty()) << "the record bar has no tone";

  // The next record blanks each value place to its width only.
  start();
  port->keys("b ");
  runReceivables();
  EXPECT_EQ(cells(10, 31, 10), "COMPANY   ");
  EXPECT_EQ(cells(12, 29, static_cast<int>(name.size())), "N2" + std::string(39, ' ') + name.substr(41));
  EXPECT_EQ(cells(18, 33, 5), " 1265") << "three columns blanked for a count";
  EXPECT_EQ(cells(20, 60, 10), "$       25");

  start();
  port->keys("b  \x1b");
  EXPECT_TRUE(runReceivables().scriptRanOut());
  EXPECT_EQ(test::readFile("ACCOUNTS.DAT"),
            "\"INDIVIDUAL\",\"1/15/89\",\"" + name + "\",\"\",\"x\",\"TX\",\"1\",365,2500.75,1000,2500750\r\n" + company);
}

TEST_F(Review, AnEmptyDataFileShowsTheFormsLabels) {
  test::writeFile("ACCOUNTS.DAT", "");
  start();
  port->keys("b");
  runReceivables();
  EXPECT_EQ(cells(20, 43, 18), "ACCOUNT VALUE:   $");
  EXPECT_EQ(cells(10, 31, 10), std::string(10, ' '));
  EXPECT_EQ(cells(22, 31, 20), "ESC = RETURN TO MENU");
  EXPECT_EQ(port->tones, kPromptTone);
}

// A damaged ACCOUNTS.DAT goes to the fatal report; the file stays exactly as it was.
TEST_F(Review, ADamagedDataFileEndsInTheFatalReportAndIsLeftAsItWas) {
  const std::string head = "\"INDIVIDUAL\",\"01-01-90\",\"N2\",\"A2\",\"C\",\"TX\",\"75001\",";
  struct Case {
    std::string name;
    std::string second;  // the line after a good first record
    std::string code;
  } cases[] = {
      {"a count above 32767", head + "40000,2.5,10,25\r\n", "6"},
      {"a count that is not a number", head + "12,2.5,ten,25\r\n", "13"},
      {"a record cut short", head + "12,2.5\r\n", "62"},
      {"an account value that is not a number", head + "12,2.5,10,x\r\n", "13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string damaged = numberedLine(1) + c.second;
    test::writeFile("ACCOUNTS.DAT", damaged);
    fs::remove("TEMP.DAT");
    start();
    port->keys("b ");
    test::RunEnd end = runReceivables();
    EXPECT_TRUE(end.ended);
    EXPECT_NE(end.status, 0);
    EXPECT_EQ(reportedCode(), c.code);
    EXPECT_EQ(test::readFile("ACCOUNTS.DAT"), damaged);
    EXPECT_EQ(test::readFile("TEMP.DAT"), numberedLine(1)) << "the records carried over so far";
  }
}

}  // namespace
}  // namespace receivables
