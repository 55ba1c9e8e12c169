// The form entry conventions on the scripted console, with a small form of every field kind.
#include "forms/forms.hpp"

#include <gtest/gtest.h>

#include "kit/console/console.hpp"
#include "kit/tones.hpp"
#include "tests/screen_util.hpp"
#include "tests/scripted_console.hpp"
#include "tests/shell_scenario.hpp"

namespace forms {
namespace {

using con::Cell;
using test::cells;

// One row of each built-in kind but Custom and Computed. Every marker sits one column left of its
// label; the amount label ends in "$" at column 21, one left of its value column 22, where the
// money text is written.
constexpr Field kFields[] = {
    {"NAME:", 10, 12, 20, "__________", Kind::Text, 11},
    {"ST:", 12, 12, 16, "__", Kind::Upper, 11},
    {"ZIP:", 12, 30, 35, "_____", Kind::TypedOver, 29},
    {"DATE:", 14, 12, 18, "__-__-__", Kind::Date, 11},
    {"AMOUNT:  $", 16, 12, 22, "", Kind::Amount, 11},
};
// The Item reader takes the amount as one item with its outer spaces removed, as the correction
// scripts below rely on.
constexpr Form kForm{kFields, AmountReader::Item};
// Indexes into kFields and into a record's Values alike, since both are in table order.
constexpr std::size_t kName = 0, kState = 1, kZip = 2, kDate = 3, kAmount = 4;

// Screen rows and columns are counted from 1, as the console writes them; con::screen() is indexed
// from 0.
Cell at(int row, int col) { return con::screen()[row - 1][col - 1]; }

class FormsTest : public test::ScriptedConsole {
 protected:
  void SetUp() override { start(con::localTime(1992, 12, 10, 9, 5, 30), true); }
  // Reads one field with the given keys; the keys must end the line.
  Value type(std::size_t field, std::string_view keys, Pass pass = Pass::First) {
    // The keys must finish the line: a script that runs out throws con::ScriptEnd, which the
    // correction tests below use on purpose.
    port->keys(keys);
    // The record is left empty: no built-in kind looks at it.
    return readField(kForm, kFields[field], pass);
  }
};

TEST(FilterChars, KeepsAllowedCharactersInOrderWithRepeats) {
  struct Case {
    std::string_view text, allowed, result;
  } cases[] = {
      {"$1,250.50", "0123456789.", "1250.50"},
      {"a1b1c1", "1", "111"},
      {"", "0123456789.", ""},
      {"letters only", "0123456789.", ""},
      {"-20", "0123456789.", "20"},
      {"x.y.z", ".", ".."},
  };
  // The text is streamed so a failure names its case.
  for (const Case& c : cases) EXPECT_EQ(filterChars(c.text, c.allowed), c.result) << c.text;
}

TEST(Amounts, TypedTextGivesTheLeadingDecimalNumberOfItsDigitsAndPoints) {
  struct Case {
    std::string_view typed;
    double amount;
  } cases[] = {
      {"12.75", 12.75}, {"1.2.3", 1.2},       {"letters", 0},       {"", 0},
      {"..5", 0},       {".5", 0.5},          {"12.", 12},          {"$1,250.50", 1250.5},
      {"-1500", 1500},  {"0.1", 0.1},         {"2500.75", 2500.75}, {"12345678", 12345678},
      {"1 000", 1000},  {"3.14.15.92", 3.14},
  };
  for (const Case& c : cases) EXPECT_EQ(amountOf(c.typed), c.amount) << c.typed;
}

TEST_F(FormsTest, EachFieldKindFinishesItsOwnWayAndKeepsTheTextAsTyped) {
  // A text field blanks its template's width, then shows the value; a longer value runs past it.
  EXPECT_EQ(type(kName, "ab\r"), Value(std::string("ab")));
  // Columns 20 to 29 are the blanked template and column 30 was never written; all eleven show
  // blank but "ab".
  EXPECT_EQ(cells(10, 20, 11), "ab         ");
  EXPECT_EQ(at(10, 25), (Cell{' ', 7, 0}));
  EXPECT_EQ(type(kName, "  a name of fifteen  \r"), Value(std::string("  a name of fifteen  ")))
      << "stored exactly as typed, spaces and length included";
  // The 21 characters run from column 20 to 40, past the 10-column template.
  EXPECT_EQ(cells(10, 20, 22), "  a name of fifteen   ");

  // Upper-case: shown and held upper-cased over the template, without blanking first.
  EXPECT_EQ(type(kState, "la\r"), Value(std::string("LA")));
  EXPECT_EQ(cells(12, 16, 2), "LA");
  EXPECT_EQ(type(kState, "l\r"), Value(std::string("L")));
  // No blanking first, so the template's second underscore stays under a one-letter value.
  EXPECT_EQ(cells(12, 16, 2), "L_");

  // Typed over: the rest of the template stays.
  EXPECT_EQ(type(kZip, "123\r"), Value(std::string("123")));
  EXPECT_EQ(cells(12, 35, 5), "123__");

  // Date: stored as typed; the dashes come back in red over the third and sixth characters.
  EXPECT_EQ(type(kDate, "1/15/89\r"), Value(std::string("1/15/89")));
  // "1/15/89" fills columns 18 to 24; the red dashes at 20 and 23 cover its '1' and '8', and
  // column 25 keeps the template's last underscore.
  EXPECT_EQ(cells(14, 18, 8), "1/-5/-9_");
  EXPECT_EQ(at(14, 20), (Cell{'-', 4, 0}));
  EXPECT_EQ(at(14, 23), (Cell{'-', 4, 0}));
  EXPECT_EQ(at(14, 18), (Cell{'1', 7, 0}));

  // Labels are red on black.
  drawLabels(kForm);
  EXPECT_EQ(cells(16, 12, 10), "AMOUNT:  $");
  EXPECT_EQ(at(16, 21), (Cell{'$', 4, 0}));
  EXPECT_EQ(port->bells, 0);
  EXPECT_TRUE(codes.empty());
}

TEST_F(FormsTest, AmountIsCleanedShownRoundedOverTheDollarSignAndKeepsItsCents) {
  drawLabels(kForm);
  // First typing: nothing blanks the typing, the ten characters of the money text cover it and
  // anything typed beyond them stays.
  EXPECT_EQ(type(kAmount, "12.75xyzabc\r"), Value(12.75));
  // The typing runs from column 22 to 32. The ten-column money text, 12.75 rounded to 13, covers
  // 21 to 30, so "bc" at 31 and 32 is left.
  EXPECT_EQ(cells(16, 21, 12), "$       13bc");
  for (int col = 21; col <= 30; ++col) EXPECT_EQ(at(16, col).fg, 7) << col;
  EXPECT_EQ(at(16, 21), (Cell{'$', 7, 0})) << "the label's dollar sign now shows in 7 on 0";

  // Correction: nine blanks first, so the old typing under the new text is gone up to column 30.
  EXPECT_EQ(type(kAmount, "7\r", Pass::Correction), Value(7.0));
  // Blanking covers columns 22 to 30 only, so "bc" survives again under the new money text.
  EXPECT_EQ(cells(16, 21, 12), "$        7bc");

  struct Case {
    std::string_view typed;
    double value;
    std::string_view shown;
  } cases[] = {
      {"", 0, "$        0"},
      {"1.2.3", 1.2, "$        1"},
      {"2500.75", 2500.75, "$    2,501"},
      {"$1,234,567.50", 1234567.5, "$1,234,568"},
      {"12345678", 12345678, "$%12,345,678"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(type(kAmount, std::string(c.typed) + "\r", Pass::Correction), Value(c.value))
        << c.typed;
    EXPECT_EQ(cells(16, 21, static_cast<int>(c.shown.size())), c.shown) << c.typed;
  }
}

TEST_F(FormsTest, CorrectionModeOffersEveryFieldOnceAndOnlyEnterEdits) {
  Values values{std::string("OLD NAME"), std::string("TX"), std::string("75001"),
                std::string("01-02-90"), 5.0};
  drawLabels(kForm);
  // Keys on the five fields: a letter, Esc, an arrow key, Enter with a new date, the space bar.
  port->keys("x").key(con::key::Esc).key(con::key::Up).keys("\r12/31/99\r").keys(" ");
  correct(kForm, values);
  EXPECT_EQ(values, (Values{std::string("OLD NAME"), std::string("TX"), std::string("75001"),
                            std::string("12/31/99"), 5.0}));
  EXPECT_EQ(port->tones, test::kPromptTone) << "one prompt tone for the pass";
  EXPECT_TRUE(port->scriptDone()) << "exactly one key per field, and the editing keys";
  for (const Field& f : kFields) EXPECT_EQ(at(f.row, f.markerColumn), (Cell{' ', 7, 0})) << f.label;
  // The date is kept with its slashes as typed, but the screen shows red dashes over them.
  EXPECT_EQ(cells(14, 18, 8), "12-31-99");

  // The bar, with its two red "=" at columns 22 and 59.
  EXPECT_EQ(cells(22, 10, 63), kCorrectionBar);
  for (int col = 10; col <= 72; ++col) {
    const bool equals = col == 22 || col == 59;
    EXPECT_EQ(at(22, col).fg, equals ? 4 : 0) << col;
    EXPECT_EQ(at(22, col).bg, 7) << col;
  }
}

TEST_F(FormsTest, CorrectionMarkerBlinksAtTheFieldOnOfferAndMovesOn) {
  Values values{std::string(), std::string(), std::string(), std::string(), 0.0};
  // Two spaces pass the name and state; the third field's wait ends the script inside correct().
  port->keys("  ");  // passes the first two fields, then the script runs out at the third
  EXPECT_THROW(correct(kForm, values), con::ScriptEnd);
  EXPECT_EQ(at(12, 29), (Cell{'*', 31, 0})) << "the marker of the zip field, blinking white";
  EXPECT_EQ(at(10, 11), (Cell{' ', 7, 0}));
  EXPECT_EQ(at(12, 11), (Cell{' ', 7, 0}));
  EXPECT_EQ(at(14, 11).ch, ' ') << "fields after the one on offer show no marker yet";
}

TEST_F(FormsTest, CorrectionOfAnAmountBlanksNineColumnsAndReadsItAgain) {
  Values values{std::string(), std::string(), std::string(), std::string(), 0.0};
  drawLabels(kForm);
  // Thirteen characters typed from column 22 reach column 34; the money text covers up to column
  // 30, leaving "ijkl".
  port->keys("5abcdefghijkl\r");  // typed from column 22 to 34
  values[kAmount] = readField(kForm, kFields[kAmount], Pass::First);
  EXPECT_EQ(cells(16, 21, 14), "$        5ijkl");

  // While the new amount is typed, the old typing is blanked from column 22 to 30 only.
  port->keys("    \r2");
  EXPECT_THROW(correct(kForm, values), con::ScriptEnd);
  EXPECT_EQ(cells(16, 21, 14), "$2        ijkl");

  // A fresh console for a complete pass; values keeps the earlier amount.
  start();
  drawLabels(kForm);
  port->keys("    \r2500.75\r");
  correct(kForm, values);
  EXPECT_EQ(std::get<double>(values[kAmount]), 2500.75);
  EXPECT_EQ(cells(16, 21, 10), "$    2,501");
}

TEST_F(FormsTest, PromptBarsShowEveryEqualsSignInRed) {
  struct Case {
    std::string_view literal;
    std::vector<int> equals;
  } cases[] = {
      {"L = LIST ANOTHER   C = CORRECT INFORMATION   F = FINISHED HERE", {12, 31, 57}},
      {"SPACE BAR = ANOTHER   D = DELETE THIS RECORD   C = CHANGE INFO", {20, 34, 59}},
      {"  SPACE BAR = REVIEW ANOTHER         C = CORRECT INFORMATION  ", {22, 49}},
  };
  for (const Case& c : cases) {
    drawPromptBar(c.literal);
    EXPECT_EQ(cells(22, 10, static_cast<int>(c.literal.size())), c.literal);
    std::vector<int> red;
    for (int col = 10; col < 10 + static_cast<int>(c.literal.size()); ++col) {
      EXPECT_EQ(at(22, col).bg, 7);
      // Every red cell is collected, so a red character other than "=" would fail the comparison.
      if (at(22, col).fg == 4) red.push_back(col);
    }
    EXPECT_EQ(red, c.equals) << c.literal;
  }
}

TEST_F(FormsTest, KeyWaitUpperCasesLettersOnly) {
  // A letter, an extended key, the escape byte and a digit, each read by one waitKeyUpper.
  port->keys("l").key(con::key::extended('k')).keys("\x1b").keys("5");
  EXPECT_EQ(waitKeyUpper(), "L");
  EXPECT_EQ(waitKeyUpper(), con::key::extended('k')) << "an extended key matches no letter";
  EXPECT_EQ(waitKeyUpper(), con::key::Esc);
  EXPECT_EQ(waitKeyUpper(), "5");
}

TEST_F(FormsTest, LimitBoxClearsTheWorkAreaSoundsTheTuneAndTakesAnyOneKey) {
  // Leftovers in the work area and on the bar row show what the box clears.
  con::put(15, 40, 7, 0, "LEFTOVER");
  con::put(22, 10, 0, 7, "OLD BAR");
  // The box takes "q"; "z" is left for the check after it.
  port->keys("qz");
  showLimitBox("   50 MISC NOTES   ");
  EXPECT_EQ(waitKeyUpper(), "Z") << "the box took exactly one key";
  EXPECT_EQ(port->tones, test::kWrongKeyTune);

  // Each border is 21 columns, from 31 to 51: the 19-character first line and one side on each
  // end.
  const std::string top = "\xda" + std::string(19, '\xc4') + "\xbf";
  const std::string divider = "\xc3" + std::string(19, '\xc4') + "\xb4";
  const std::string bottom = "\xc0" + std::string(19, '\xc4') + "\xd9";
  EXPECT_EQ(cells(12, 31, 21), top);
  EXPECT_EQ(cells(13, 31, 21), "\xb3   50 MISC NOTES   \xb3");
  EXPECT_EQ(cells(14, 31, 21), "\xb3  MAXIMUM REACHED  \xb3");
  EXPECT_EQ(cells(15, 31, 21), divider);
  EXPECT_EQ(cells(16, 31, 21), "\xb3   HIT SPACE BAR   \xb3");
  EXPECT_EQ(cells(17, 31, 21), "\xb3    TO CONTINUE    \xb3");
  EXPECT_EQ(cells(18, 31, 21), bottom);
  // The first two text lines are in 4 on 7; the lower lines and the borders are in 0 on 7.
  EXPECT_EQ(at(13, 35), (Cell{'5', 4, 7}));
  EXPECT_EQ(at(14, 34), (Cell{'M', 4, 7}));
  EXPECT_EQ(at(16, 35), (Cell{'H', 0, 7}));
  EXPECT_EQ(at(15, 31), (Cell{0xc3, 0, 7}));
  // The work area is cleared to 7 on 0, while row 22 is cleared to the bar's 0 on 7.
  EXPECT_EQ(cells(15, 10, 21), std::string(21, ' ')) << "the work area was cleared";
  EXPECT_EQ(at(15, 10), (Cell{' ', 7, 0}));
  EXPECT_EQ(cells(22, 10, 62), std::string(62, ' '));
  EXPECT_EQ(at(22, 10), (Cell{' ', 0, 7}));
  EXPECT_EQ(at(19, 52), (Cell{' ', 7, 0})) << "no shadow";
}

// A kind of a form's own: an answer that must be Y or N, asked again otherwise.
Value readYesNo(const Form&, const Field& field, Pass pass, const Values&) {
  // Asks again until the answer, upper-cased, is exactly Y or N; anything else sounds the
  // wrong-key tune and loops.
  for (;;) {
    // The first pass shows a one-column template; correction blanks three columns so a stored
    // "YES" does not show through.
    con::put(field.row, field.valueColumn, 7, 0, pass == Pass::First ? "_" : "   ");
    con::locate(field.row, field.valueColumn);
    con::setColor(7, 0);
    std::string answer = con::upperCase(con::readLine(""));
    if (answer == "Y" || answer == "N") {
      // "NO " has a trailing blank to cover the "S" of an earlier "YES"; the stored value has
      // none.
      con::put(field.row, field.valueColumn, 7, 0, answer == "Y" ? "YES" : "NO ");
      return answer == "Y" ? std::string("YES") : std::string("NO");
    }
    kit::wrongKeyTune();
  }
}
void showYesNo(const Field& field, Value& value) {
  // Writes the stored text in 7 on 0 at the value column, without blanking first.
  con::put(field.row, field.valueColumn, 7, 0, std::get<std::string>(value));
}
// Only read and show are given, so the kind is stored as Text and computes nothing.
constexpr CustomKind kYesNo{readYesNo, showYesNo};
constexpr Field kCustomFields[] = {
    {"PAID?", 10, 12, 20, "_", Kind::Custom, 11, &kYesNo},
    {"NOTE:", 12, 12, 20, "____", Kind::Text, 11},
};
constexpr Form kCustomForm{kCustomFields, AmountReader::Line};

TEST_F(FormsTest, FieldKindsOfAFormsOwnAreReadShownAndCorrectedThroughTheirHooks) {
  // "x" is refused with the tune, "y" gives YES, and "ok" fills the note.
  port->keys("x\ry\rok\r");
  Values values = readRecord(kCustomForm);
  EXPECT_EQ(values, (Values{std::string("YES"), std::string("ok")}));
  EXPECT_EQ(port->tones, test::kWrongKeyTune) << "the kind's own refusal";
  // Enter edits the custom field, "n" gives NO, and the space bar passes the note.
  port->keys("\rn\r ");
  correct(kCustomForm, values);
  EXPECT_EQ(values, (Values{std::string("NO"), std::string("ok")}));
  EXPECT_EQ(cells(10, 20, 3), "NO ");

  Values stored{std::string("YES"), std::string("later")};
  showRecord(kCustomForm, stored);
  EXPECT_EQ(cells(10, 20, 3), "YES");
  // The note is blanked over its four-column template; "later" runs one column past it onto blank
  // screen.
  EXPECT_EQ(cells(12, 20, 6), "later ");
}

TEST_F(FormsTest, ShowingAStoredRecordBlanksEachPlaceAndUpperCasesTheState) {
  // Leftovers of a longer record first.
  for (int row : {10, 12, 14, 16}) con::put(row, 16, 7, 0, std::string(30, '#'));
  Values values{std::string("ab"), std::string("tx"), std::string("7"), std::string("1/15/89"),
                2500.75};
  showRecord(kForm, values);
  EXPECT_EQ(std::get<std::string>(values[kState]), "TX")
      << "the upper-cased value replaces the one read";
  // Only the template's width, columns 20 to 29, is blanked, so column 30 keeps its '#'.
  EXPECT_EQ(cells(10, 20, 11), "ab        #");
  EXPECT_EQ(cells(12, 16, 2), "TX");
  // The zip's five columns, 35 to 39, are blanked; column 40 keeps its '#'.
  EXPECT_EQ(cells(12, 35, 6), "7    #");
  EXPECT_EQ(cells(14, 18, 9), "1/-5/-9 #");
  EXPECT_EQ(at(14, 20), (Cell{'-', 4, 0}));
  // The ten-column money text covers 21 to 30, and column 31 keeps its leftover.
  EXPECT_EQ(cells(16, 21, 11), "$    2,501#") << "amounts are not blanked first";
  EXPECT_EQ(std::get<double>(values[kAmount]), 2500.75);
}

}  // namespace
}  // namespace forms
