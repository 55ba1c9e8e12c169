// The record sessions on the scripted console with a small form of their own: a count stored as a
// 16-bit integer, a price, their product computed and never typed, a name, and a stored total that
// is not on the screen; the record line written in an order other than the screen's.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "forms/entry_session.hpp"
#include "forms/forms.hpp"
#include "forms/record_file.hpp"
#include "forms/review_session.hpp"
#include "kit/console/console.hpp"
#include "kit/recordline.hpp"
#include "tests/screen_util.hpp"
#include "tests/scripted_console.hpp"
#include "tests/shell_scenario.hpp"
#include "tests/test_dir.hpp"

namespace forms {
namespace {

using test::cells;
namespace fs = std::filesystem;

constexpr std::size_t kCount = 0, kPrice = 1, kProduct = 2, kName = 3, kTotal = 4;

double number(const Value& v) { return std::get<double>(v); }

// What the count's reader saw of the record the last time it ran.
Values g_seenByCount;

// A count: digits only, the nearest whole number, shown with " ##".
Value readCount(const Form&, const Field& field, Pass pass, const Values& record) {
  g_seenByCount = record;
  con::put(field.row, field.valueColumn, 7, 0, pass == Pass::First ? field.templ : "   ");
  con::locate(field.row, field.valueColumn);
  con::setColor(7, 0);
  const double count = std::round(leadingNumber(filterChars(con::readLine(""), "0123456789")));
  con::put(field.row, field.valueColumn, 7, 0, kit::formatNumber(" ##", count));
  return count;
}
void showCount(const Field& field, Value& value) {
  con::put(field.row, field.valueColumn, 7, 0, kit::formatNumber(" ##", number(value)));
}
Value product(const Values& r) { return number(r[kCount]) * number(r[kPrice]); }
Value total(const Values& r) { return number(r[kProduct]) + 1; }

constexpr CustomKind kCountKind{readCount, showCount, " ##", nullptr, Stored::Integer};
constexpr CustomKind kProductKind{.compute = product, .stored = Stored::Double};
constexpr CustomKind kTotalKind{.compute = total, .stored = Stored::Double};
constexpr Field kFields[] = {
    {"COUNT:", 10, 12, 20, "_", Kind::Custom, 11, &kCountKind},
    {"PRICE:  $", 12, 12, 22, "", Kind::Amount, 11},
    {"PRODUCT:  $", 14, 12, 24, "", Kind::Computed, 11, &kProductKind},
    {"NAME:", 16, 12, 20, "_____", Kind::Text, 11},
    {"", 0, 0, 0, "", Kind::Computed, 0, &kTotalKind},
};
constexpr std::size_t kFileOrder[] = {kName, kCount, kPrice, kProduct, kTotal};
constexpr Form kForm{kFields, AmountReader::Line, kFileOrder};

constexpr kit::ProgramTexts kTexts{"ITEMS", 30, "ITEMS.DAT", "PARENT", true, 1, true};
constexpr TitleBar kTitle{"*     *", 20, "ITEMS", 22};
constexpr EntryProgram kEntry{kForm, kTexts, kTitle, "    50 ITEMS       ", kChoiceBar};
constexpr ReviewProgram kReview{kForm, kTexts, kTitle, kRecordBar, kAfterChangeBar};

class RecordSessions : public test::ScriptedConsole {
 protected:
  void SetUp() override { start(con::localTime(1992, 12, 10, 9, 5, 30), true); }
  // Runs a session until its script is used up.
  template <typename Session>
  void until(Session session) {
    try {
      session();
    } catch (const con::ScriptEnd&) {
    }
  }
  test::TempDir dir;
};

TEST_F(RecordSessions, AComputedProductIsShownAfterTypingAfterEveryCorrectionPassAndInTheReview) {
  // Typing: the product comes when its row comes, before the name is asked for.
  port->keys("12 per yr\r50\r");
  until([] { readRecord(kForm); });
  EXPECT_EQ(cells(14, 23, 10), "$      600");
  EXPECT_EQ(cells(10, 20, 3), " 12");
  EXPECT_EQ(g_seenByCount, (Values{0.0, 0.0, 0.0, std::string(), 0.0}))
      << "the reader sees the record";

  start(con::localTime(1992, 12, 10, 9, 5, 30), true);
  port->keys("12\r50\rbox\r");
  Values record = readRecord(kForm);
  EXPECT_EQ(record, (Values{12.0, 50.0, 600.0, std::string("box"), 601.0}));

  // A correction pass: the count, the price and the name are offered, the product is not.
  port->keys("\r3\r  ");
  correct(kForm, record);
  EXPECT_TRUE(port->scriptDone());
  EXPECT_EQ(cells(14, 23, 10), "$      150");
  EXPECT_EQ(record, (Values{3.0, 50.0, 150.0, std::string("box"), 151.0}));
  EXPECT_EQ(number(g_seenByCount[kPrice]), 50) << "a correction sees the other values";
  EXPECT_EQ(cells(14, 11, 1), " ") << "no marker at the product";

  // A pass that changes nothing still shows the product again.
  con::put(14, 23, 7, 0, "##########");
  port->keys("   ");
  correct(kForm, record);
  EXPECT_EQ(cells(14, 23, 10), "$      150");

  // The entry session writes the product and the total that the screen never shows.
  start(con::localTime(1992, 12, 10, 9, 5, 30), true);
  port->keys("12\r50\rbox\rc\r3\r  f");
  until([] { runEntry(kEntry, EntryMode::NewFile); });
  EXPECT_EQ(test::readFile("ITEMS.DAT"), "\"box\",3,50,150,151\r\n");

  // The review recomputes what the file holds, shows it and writes it back.
  test::writeFile("ITEMS.DAT", "\"box\",3,50,1,1\r\n\"bag\",2,7.5,999,0\r\n");
  start(con::localTime(1992, 12, 10, 9, 5, 30), true);
  port->keys(" \x1b\x1b");  // Esc at a record keeps it; at the end-of-file bar it leaves
  runReview(kReview);
  EXPECT_EQ(cells(14, 23, 10), "$       15") << "the last record stays behind the end-of-file bar";
  EXPECT_EQ(cells(10, 20, 3), "  2");
  EXPECT_EQ(test::readFile("ITEMS.DAT"), "\"box\",3,50,150,151\r\n\"bag\",2,7.5,15,16\r\n");
  EXPECT_FALSE(fs::exists("TEMP.DAT"));
  EXPECT_TRUE(codes.empty());
}

TEST_F(RecordSessions, TheRecordLineFollowsTheTableInFileOrderAndReadsBackValueForValue) {
  const Values records[] = {
      {12.0, 1250.5, 15006.0, std::string("a, b"), 15007.0},
      emptyRecord(kForm),
      {-32768.0, 0.25, -8192.0, std::string(), 0.0},
  };
  EXPECT_EQ(records[1], (Values{0.0, 0.0, 0.0, std::string(), 0.0}));
  con::openForOutput(kDataFileNumber, "ITEMS.DAT");
  for (const Values& r : records) writeRecordLine(kDataFileNumber, kForm, r);
  con::closeAll();
  EXPECT_EQ(test::readFile("ITEMS.DAT"),
            "\"a, b\",12,1250.5,15006,15007\r\n\"\",0,0,0,0\r\n\"\",-32768,.25,-8192,0\r\n");
  con::openForInput(kDataFileNumber, "ITEMS.DAT");
  for (const Values& r : records) {
    ASSERT_FALSE(con::atEndOfFile(kDataFileNumber));
    EXPECT_EQ(readRecordLine(kDataFileNumber, kForm), r);
  }
  EXPECT_TRUE(con::atEndOfFile(kDataFileNumber));
  con::closeAll();
  EXPECT_TRUE(codes.empty());

  // A count beyond 16 bits is an overflow and writes nothing; the integer is rounded to the
  // nearest.
  con::openForOutput(kDataFileNumber, "ITEMS.DAT");
  writeRecordLine(kDataFileNumber, kForm, {32768.0, 1.0, 0.0, std::string("x"), 0.0});
  EXPECT_EQ(codes, std::vector<int>{con::err::Overflow});
  writeRecordLine(kDataFileNumber, kForm, {2.6, 1.0, 0.0, std::string("y"), 0.0});
  con::closeAll();
  EXPECT_EQ(test::readFile("ITEMS.DAT"), "\"y\",3,1,0,0\r\n");
}

TEST(EntryMode, OnlyEntReplacesTheDataFile) {
  EXPECT_EQ(entryModeOf("ENT"), EntryMode::NewFile);
  for (std::string_view text : {"ADD", "ent", "", "ENTER"})
    EXPECT_EQ(entryModeOf(text), EntryMode::Append) << text;
}

}  // namespace
}  // namespace forms
