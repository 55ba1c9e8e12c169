// The receivable entry form, run through the program's menu on the scripted console.
#include "receivables/ent_loan.hpp"

#include <gtest/gtest.h>

#include "forms/entry_session.hpp"
#include "receivables/receivables_scenario.hpp"
#include "tests/screen_util.hpp"

namespace receivables {
namespace {

class EntryForm : public ReceivablesScenario {};

TEST_F(EntryForm, TheFormShowsItsLabelsTitleAndValuesAsTheirKindsFinishThem) {
  start();
  port->keys("a");
  typeAccount(kAcme);
  runReceivables();
  EXPECT_EQ(cells(8, 10, 62), "    * OUTSTANDING ACCOUNTS, LOANS, AND NOTES RECEIVABLE *     ");
  EXPECT_EQ(at(8, 14), (Cell{'*', 15, 0}));
  EXPECT_EQ(at(8, 16), (Cell{'O', 4, 0}));
  EXPECT_EQ(at(8, 10), (Cell{' ', 7, 0})) << "the heading row is blanked before the title bar";
  EXPECT_EQ(cells(10, 12, 18), "I = IND or C = CO:");
  EXPECT_EQ(at(10, 12), (Cell{'I', 4, 0}));
  EXPECT_EQ(at(10, 14), (Cell{'=', 7, 0})) << "the two equals signs show white";
  EXPECT_EQ(at(10, 25), (Cell{'=', 7, 0}));
  EXPECT_EQ(at(10, 27), (Cell{'C', 4, 0}));
  EXPECT_EQ(cells(10, 31, 10), "COMPANY   ");
  EXPECT_EQ(cells(10, 62, 8), "01-15-89");
  EXPECT_EQ(at(10, 64), (Cell{'-', 4, 0})) << "the date's dashes are drawn again in red";
  EXPECT_EQ(at(10, 67), (Cell{'-', 4, 0}));
  EXPECT_EQ(cells(12, 29, 41), "ACME SUPPLY" + std::string(30, ' '));
  EXPECT_EQ(cells(16, 51, 2), "IL");
  EXPECT_EQ(cells(16, 65, 5), "62701");
  EXPECT_EQ(cells(18, 33, 9), " 12PER YR") << "the count over the typing, which is not blanked";
  EXPECT_EQ(cells(18, 60, 10), "$    1,251");
  EXPECT_EQ(cells(20, 33, 3), " 24");
  EXPECT_EQ(cells(20, 43, 27), "ACCOUNT VALUE:   $   30,012");
  EXPECT_EQ(at(20, 43), (Cell{'A', 4, 0}));
  EXPECT_EQ(at(20, 60), (Cell{'$', 7, 0}));
}

TEST_F(EntryForm, HolderKindTakesOnlyIOrCAndAsksAgainWithTheTune) {
  // First typing: "IND", "CO" and the empty answer are refused; the template comes back each time.
  start();
  port->keys(
      "a"
      "IND\r");
  runReceivables();
  EXPECT_EQ(cells(10, 31, 10), "_         ");
  EXPECT_EQ(port->tones, kWrongKeyTune);

  start();
  port->keys(
      "a"
      "IND\r"
      "CO\r"
      "\r"
      "i\r");
  runReceivables();
  EXPECT_EQ(cells(10, 31, 10), "INDIVIDUAL");
  EXPECT_EQ(cells(10, 62, 8), "__-__-__") << "on to the contract date";
  EXPECT_EQ(port->tones, concat({kWrongKeyTune, kWrongKeyTune, kWrongKeyTune}));

  // Correction mode: ten blanks instead of the template, on a refusal as well.
  start();
  port->keys("a");
  typeAccount(numberedAccount(1));
  port->keys(
      "c\r"
      "x\r");
  runReceivables();
  EXPECT_EQ(cells(10, 31, 10), std::string(10, ' '));

  start();
  port->keys("a");
  typeAccount(numberedAccount(1));
  port->keys("c" +
             editField(0,
                       "X\r"
                       "c") +
             "f");
  EXPECT_TRUE(runReceivables().scriptRanOut());
  EXPECT_EQ(test::readFile("ACCOUNTS.DAT"), "\"COMPANY\"" + numberedLine(1).substr(12));
  EXPECT_EQ(port->tones, concat({kPromptTone, kPromptTone, kWrongKeyTune, kPromptTone}));
}

TEST_F(EntryForm, CountsKeepTheirDigitsAndShowWithTheirPrintTemplates) {
  struct Case {
    std::string perYear, remaining;
    std::string perYearShown, remainingShown;  // five cells from column 33
    std::string stored;                        // the two counts in the line
  } cases[] = {
      {"12 PER YR", "24 MORE", " 12PE", " 24MO", ",12,50,24,"},
      {"365", "1000", " %365", "%1000", ",365,50,1000,"},
      {"", "7", "  0  ", "  7  ", ",0,50,7,"},
      {"-3", "1.5", "  3  ", " 15  ", ",3,50,15,"},           // neither a sign nor a point passes
      {"32767", "00012", " %327", " 1212", ",32767,50,12,"},  // the typing is not blanked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.perYear + " / " + c.remaining);
    auto script = [&] {
      start();
      port->keys("a");
      typeAccount({"i", "", "", "", "", "", "", c.perYear, "50", c.remaining});
    };
    script();
    EXPECT_TRUE(runReceivables().scriptRanOut());
    EXPECT_EQ(cells(18, 33, 5), c.perYearShown);
    EXPECT_EQ(cells(20, 33, 5), c.remainingShown);
    script();
    port->keys("f");
    EXPECT_TRUE(runReceivables().scriptRanOut());
    EXPECT_NE(test::readFile("ACCOUNTS.DAT").find(c.stored), std::string::npos)
        << test::readFile("ACCOUNTS.DAT");
  }
}

// A count too large for 16 bits is refused and asked again, never stored wrong nor fatal.
TEST_F(EntryForm, ACountAbove32767IsRefusedWithTheTuneAndReadAgain) {
  start();
  port->keys(
      "a"
      "i\r"
      "\r\r\r\r\r\r"
      "32768 PER YR\r");
  runReceivables();
  EXPECT_EQ(cells(18, 33, 12), "_           ")
      << "the refused typing is blanked, the template back";
  EXPECT_EQ(port->tones, kWrongKeyTune);

  // First typing of both counts, then correction mode.
  auto script = [&] {
    port->keys(
        "a"
        "i\r"
        "\r\r\r\r\r\r");
    port->keys(
        "32768\r"
        "12\r");  // payments per year, asked again
    port->keys("50\r");
    port->keys(std::string(40, '9') +
               "\r"
               "5\r");  // payments remaining, asked again
    port->keys("c" + editField(9,
                               "40000\r"
                               "3"));
  };
  start();
  script();
  EXPECT_TRUE(runReceivables().scriptRanOut());
  EXPECT_EQ(cells(20, 33, 3), "  3");
  EXPECT_EQ(cells(20, 60, 10), "$      150");
  EXPECT_EQ(port->tones, concat({kWrongKeyTune, kWrongKeyTune, kPromptTone, kPromptTone,
                                 kWrongKeyTune, kPromptTone}));
  start();
  script();
  port->keys("f");
  EXPECT_TRUE(runReceivables().scriptRanOut());
  EXPECT_EQ(test::readFile("ACCOUNTS.DAT"),
            "\"INDIVIDUAL\",\"\",\"\",\"\",\"\",\"\",\"\",12,50,3,150\r\n");
}

// The account value is worked out after the first typing and again after every correction pass,
// whether or not a field changed; the record written carries the product on the screen.
TEST_F(EntryForm, TheAccountValueFollowsEveryCorrectionPass) {
  const TypedAccount twelveOfFifty{"i", "", "", "", "", "", "", "12", "50", "12"};
  start();
  port->keys("a");
  typeAccount(twelveOfFifty);
  runReceivables();
  EXPECT_EQ(cells(20, 60, 10), "$      600");

  // The same count typed again with words running across the value's place: the pass ends with
  // the value written again.
  start();
  port->keys("a");
  typeAccount(twelveOfFifty);
  port->keys("c" + editField(9, "12 " + std::string(30, 'X')));
  runReceivables();
  EXPECT_EQ(cells(20, 33, 38), " 12" + std::string(24, 'X') + "$      600" + " ");
  EXPECT_EQ(cells(22, 10, 62), forms::kChoiceBar);

  // A new payment amount, then a new count in a second pass; the file holds the last product.
  auto corrected = [&] {
    start();
    port->keys("a");
    typeAccount(twelveOfFifty);
    port->keys("c" + editField(8, "25.5"));
    port->keys("c" + editField(9, "4"));
  };
  corrected();
  runReceivables();
  EXPECT_EQ(cells(20, 60, 10), "$      102");
  corrected();
  port->keys("l");
  typeAccount(numberedAccount(2));
  port->keys("f");
  EXPECT_TRUE(runReceivables().scriptRanOut());
  EXPECT_EQ(test::readFile("ACCOUNTS.DAT"),
            "\"INDIVIDUAL\",\"\",\"\",\"\",\"\",\"\",\"\",12,25.5,4,102\r\n" + numberedLine(2));
}

TEST_F(EntryForm, TheNextAccountAfterLHasTheLabelsAndTheWholeDollarsBar) {
  start();
  port->keys("a");
  typeAccount(kAcme);
  port->keys("l");
  EXPECT_TRUE(runReceivables().scriptRanOut());
  EXPECT_EQ(cells(10, 62, 8), "        ") << "later templates come with their turn";
  EXPECT_EQ(cells(20, 60, 10), "$         ") << "no account value before the typing is done";
  EXPECT_EQ(cells(20, 43, 18), "ACCOUNT VALUE:   $");
  EXPECT_EQ(at(10, 14), (Cell{'=', 7, 0}));
  EXPECT_EQ(
      cells(22, 10, 62),
      std::string(8, ' ') + "* AMOUNTS ARE TO BE ENTERED AS WHOLE DOLLARS *" + std::string(8, ' '));
  EXPECT_EQ(at(22, 18), (Cell{'*', 20, 7}));
  EXPECT_EQ(test::readFile("ACCOUNTS.DAT"), kAcmeLine);
}

// A double quotation mark could not be read back from a record line: the line editor refuses it
// with the bell, in first typing and in correction mode alike.
TEST_F(EntryForm, AQuotationMarkCannotBeTyped) {
  start();
  port->keys("a");
  typeAccount({"i", "", "\"BEST\" CO", "", "", "", "", "", "", ""});
  port->keys("c" + editField(3, "1 \"A\" ST") + "f");
  EXPECT_TRUE(runReceivables().scriptRanOut());
  EXPECT_EQ(port->bells, 4);
  EXPECT_EQ(test::readFile("ACCOUNTS.DAT"),
            "\"INDIVIDUAL\",\"\",\"BEST CO\",\"1 A ST\",\"\",\"\",\"\",0,0,0,0\r\n");
}

}  // namespace
}  // namespace receivables
