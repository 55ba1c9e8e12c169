// The receivable review, run through the program's menu on the scripted console.
#include "receivables/rev_loan.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "forms/review_session.hpp"
#include "kit/recordline.hpp"
#include "receivables/receivables_scenario.hpp"
#include "tests/screen_util.hpp"

namespace receivables {
namespace {

namespace fs = std::filesystem;

class Review : public ReceivablesScenario {};

// What a review shows and writes back: the state upper-cased and the account value worked out
// afresh, even when the user only passes the record; the other values as they were read.
TEST_F(Review, StoredAccountsAreShownAndWrittenBackWithStateUpperCasedAndValueRecomputed) {
  const std::string name = "a long name, longer than its forty-one columns" + std::string(4, '.');
  const std::string stored =
      "\"INDIVIDUAL\",\"1/15/89\",\"" + name + "\",\"\",\"x\",\"tx\",\"1\",365,2500.75,1000,1\r\n";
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
  EXPECT_EQ(cells(12, 29, static_cast<int>(name.size())),
            "N2" + std::string(39, ' ') + name.substr(41));
  EXPECT_EQ(cells(18, 33, 5), " 1265") << "three columns blanked for a count";
  EXPECT_EQ(cells(20, 60, 10), "$       25");

  start();
  port->keys("b  \x1b");
  EXPECT_TRUE(runReceivables().scriptRanOut());
  EXPECT_EQ(test::readFile("ACCOUNTS.DAT"),
            "\"INDIVIDUAL\",\"1/15/89\",\"" + name +
                "\",\"\",\"x\",\"TX\",\"1\",365,2500.75,1000,2500750\r\n" + company);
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

// A damaged ACCOUNTS.DAT goes to the fatal report; the file stays exactly as it was. Standard error
// names the file, the line and what is wrong, so that it can be mended by hand; the reading layer
// gives the same words to a program that shows the damage itself.
TEST_F(Review, ADamagedDataFileEndsInTheFatalReportAndIsLeftAsItWas) {
  const std::string head = "\"INDIVIDUAL\",\"01-01-90\",\"N2\",\"A2\",\"C\",\"TX\",\"75001\",";
  struct Case {
    std::string name;
    std::string second;  // what follows a good first record
    std::string code;
    std::string report;  // the line on standard error after the report's own two
  } cases[] = {
      {"a count above 32767", head + "40000,2.5,10,25\r\n", "6",
       "reading line 2: a whole number out of range (-32768 to 32767): 40000"},
      {"a count that is not a number", head + "12,2.5,ten,25\r\n", "13",
       "reading line 2: not a number: ten"},
      {"an empty count", head + "12,2.5,,25\r\n", "13",
       "reading line 2: an empty item where a number belongs"},
      {"a number beyond the doubles", head + "12,1E999,10,25\r\n", "13",
       "reading line 2: a number beyond the largest double: 1E999"},
      {"a record cut short", head + "12,2.5\r\n", "62",
       "reading line 2: a record cut short: the file ends after this line, where the record's next "
       "item "
       "should be"},
      {"a record cut short before empty lines", head + "12,2.5\r\n\r\n  \r\n", "62",
       "reading line 2: a record cut short: the file ends after this line, where the record's next "
       "item "
       "should be"},
      {"a record over two lines cut short", head + "\r\n12,2.5\r\n", "62",
       "reading line 3: a record cut short: the file ends after this line, where the record's next "
       "item "
       "should be"},
      {"a text that never closes", "\"INDIVIDUAL\",\"01-01-90\",\"N2\r\n", "13",
       "reading line 2: a text whose closing quotation mark is missing"},
      {"more after a text", "\"INDIVIDUAL\"X,\"01-01-90\"\r\n", "13",
       "reading line 2: more after the closing quotation mark of \"INDIVIDUAL\""},
      {"a quotation mark in an unquoted item", head + "12,2\"5,10,25\r\n", "13",
       "reading line 2: a double quotation mark inside an unquoted item: 2\""},
      {"a control byte shown as ?", head + "12,2\x1b[2J,10,25\r\n", "13",
       "reading line 2: not a number: 2?[2J"},
      {"an item too long", "\r\n\"" + std::string(40000, 'a') + "\"\r\n", "23",
       "reading line 3: an item longer than 32767 characters"},
      {"an end marker with more after it", "\x1a" + numberedLine(2), "62",
       "reading line 2: an end marker (Ctrl-Z) with more of the file after it"},
      {"an end marker inside a text", "\"INDI\x1aVIDUAL\",\"01-01-90\"\r\n", "62",
       "reading line 2: an end marker (Ctrl-Z) with more of the file after it"},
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
    EXPECT_EQ(end.message,
              "SAVE THIS NUMBER - " + c.code + "\nNOTIFY KESTRAL\nACCOUNTS.DAT: " + c.report);
    const std::optional<kit::Damage> damage = kit::takeDamage();
    ASSERT_TRUE(damage);
    EXPECT_EQ(std::to_string(damage->code), c.code);
    EXPECT_EQ(kit::damageText(*damage), "ACCOUNTS.DAT: " + c.report);
    EXPECT_FALSE(kit::takeDamage()) << "handed over once";
    EXPECT_EQ(test::readFile("ACCOUNTS.DAT"), damaged);
    EXPECT_EQ(test::readFile("TEMP.DAT"), numberedLine(1)) << "the records carried over so far";
  }
}

// What follows the records may be empty lines (a file edited by hand often ends in one) and an end
// marker that ends the file: the review reads every record, and the rewrite keeps neither.
TEST_F(Review, EmptyLinesAndAFinalEndMarkerAfterTheRecordsAreReadAndNotWrittenBack) {
  const std::string records = numberedLines(1, 2);
  const std::string lfOnly =
      "\"INDIVIDUAL\",\"01-01-90\",\"N1\",\"A1\",\"C\",\"TX\",\"75001\",12,1.5,10,15\n";
  struct Case {
    std::string name;
    std::string stored;
    std::string rewritten;
  } cases[] = {
      {"an empty line", records + "\r\n", records},
      {"empty lines of spaces and tabs", records + "\r\n  \t\r\n\r\n", records},
      {"an empty line between records", numberedLine(1) + "\r\n" + numberedLine(2), records},
      {"lines ended by LF alone", lfOnly + "\n\n", numberedLine(1)},
      {"an end marker", records + "\x1a", records},
      {"an empty line, then an end marker", records + "\r\n\x1a", records},
      {"a run of end markers", records + "\x1a\x1a\x1a", records},
      {"an end marker after the last item", records.substr(0, records.size() - 2) + "\x1a",
       records},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeFile("ACCOUNTS.DAT", c.stored);
    start();
    // Every record kept with the space bar, then Esc at the end of the records.
    port->keys("b" + std::string(c.rewritten == records ? 2 : 1, ' ') + "\x1b");
    EXPECT_TRUE(runReceivables().scriptRanOut());
    EXPECT_EQ(reportedCode(), "");
    EXPECT_EQ(test::readFile("ACCOUNTS.DAT"), c.rewritten);
    EXPECT_FALSE(fs::exists("TEMP.DAT"));
  }
}

}  // namespace
}  // namespace receivables
