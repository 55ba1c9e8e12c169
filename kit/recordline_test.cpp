// Record lines, number texts and print templates: the bytes the statement printer reads.
#include "kit/recordline.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "kit/console/console.hpp"
#include "tests/number_text_rule.hpp"
#include "tests/scripted_console.hpp"
#include "tests/test_dir.hpp"

namespace kit {
namespace {

TEST(NumberText, FollowsTheRecordConventions) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {0.5, ".5"},
      {-0.5, "-.5"},
      {0.25, ".25"},
      {1500, "1500"},
      {-20, "-20"},
      {1234.5, "1234.5"},
      {-1234.75, "-1234.75"},
      {1234.56, "1234.56"},
      {2500.75, "2500.75"},
      {1e-7, "1E-07"},
      {12345678901234560.0, "1.234567890123456E+16"},
      // Sixteen digits rounded to nearest also where the double itself lies a little off the
      // decimal value: computed amounts and totals keep the text a person expects.
      {19.99 * 7, "139.93"},
      {10.10 + 20.20, "30.3"},
      {30.3, "30.3"},
      {0.1 + 0.2, ".3"},
      {12345678901234567.0, "1.234567890123457E+16"},
      {1.0 / 3, ".3333333333333333"},
      {2.0 / 3, ".6666666666666666"},
      {0.1, ".1"},
      {1e23, "9.999999999999999E+22"},
      {std::numeric_limits<double>::min(), "2.225073858507201E-308"},
      {std::numeric_limits<double>::denorm_min(), "4.940656458412465E-324"},
      // The largest doubles: rounded they would read back as beyond every double, so cut.
      {1.7976931348623157e308, "1.797693134862315E+308"},
      {-1.7976931348623157e308, "-1.797693134862315E+308"},
      {1.7976931348623155e308, "1.797693134862315E+308"},
      // Just above a power of ten that no double holds: "1E+23" would read back as the double
      // below it, written otherwise; the text is that of the value read.
      {std::nextafter(1e23, 2e23), "9.999999999999999E+22"},
  };
  for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
  EXPECT_EQ(integerText(-32768), "-32768");
  EXPECT_EQ(integerText(12), "12");
}

TEST(PrintTemplates, LayOutNumbersForTheScreen) {
  struct Case {
    const char* templ;
    double value;
    const char* text;
  } cases[] = {
      {"$#,###,###", 1234, "$    1,234"},
      {"$#,###,###", 0, "$        0"},
      {"$#,###,###", 1234567.5, "$1,234,568"},
      {"$#,###,###", -1500, "$   -1,500"},
      {"$#,###,###", 12345678, "$%12,345,678"},
      {"$#,###,###", 2500.75, "$    2,501"},
      {"$#,###,###", 12.75, "$       13"},
      {"$#,###,###", -0.4, "$        0"},
      {"$#,###,###", 9999999, "$9,999,999"},
      {"$#,###,###", 999999999, "$%999,999,999"},
      {"$#,###,###", -99999999, "$%-99,999,999"},
      {" ##", 5, "  5"},
      {" ##", 12, " 12"},
      {" ##", 123, " %123"},
      {"###", 7, "  7"},
      {"###", 365, "365"},
      {"###", 1234, "%1234"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatNumber(c.templ, c.value), c.text) << c.templ << " " << c.value;
}

TEST(EncodeRecord, QuotesTextsAndSeparatesWithBareCommas) {
  EXPECT_EQ(encodeRecord({textItem("ACME, INC."), textItem(""), doubleItem(1500), integerItem(12),
                          doubleItem(0.5)}),
            "\"ACME, INC.\",\"\",1500,12,.5");
}

// Every double: at most sixteen digits; the text reads back, and the value read is written as the
// same text; it is the rounded text wherever that text itself reads back and stays. The sweep takes
// random doubles, typed cents, and the neighbours of every power of ten and of the largest double,
// where the exceptions live.
TEST(NumberText, EveryDoubleIsWrittenRoundedToSixteenDigitsAndStaysSoWhenReadBack) {
  std::mt19937_64 rng(7);
  std::vector<double> values;
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (i % 2 == 0) v = std::round(v * 100) / 100;  // typed cents
    if (std::isfinite(v)) values.push_back(v);
  }
  for (int exponent = -323; exponent <= 308; ++exponent) {
    double v = std::strtod(("1E" + std::to_string(exponent)).c_str(), nullptr);
    for (int i = 0; i < 8; ++i) v = std::nextafter(v, 0.0);
    for (int i = 0; i < 16; ++i, v = std::nextafter(v, HUGE_VAL)) values.push_back(v);
  }
  double largest = std::numeric_limits<double>::max();
  for (int i = 0; i < 8; ++i, largest = std::nextafter(largest, 0.0)) {
    values.push_back(largest);
    values.push_back(-largest);
  }
  int exceptions = 0;
  for (double v : values) {
    const std::string text = numberText(v);
    ASSERT_LE(test::significantDigits(text), 16) << text;
    const std::optional<double> back = numberValue(text);
    ASSERT_TRUE(back) << text;
    ASSERT_EQ(numberText(*back), text) << v;
    if (const std::optional<std::string> rounded = test::stableRoundedSixteen(v)) {
      ASSERT_EQ(text, *rounded) << v;
    } else {
      // Only far from any amount: the largest doubles, and powers of ten beyond the cents.
      ASSERT_TRUE(std::fabs(v) > 1e22 || std::fabs(v) < 1e-10) << v;
      ++exceptions;
    }
  }
  EXPECT_GT(exceptions, 0) << "the sweep met the largest doubles and the powers of ten";
}

class RecordFileTest : public test::ScriptedConsole {
 protected:
  void SetUp() override { start(con::localTime(2026, 1, 1, 0, 0), true); }

  test::TempDir dir;
};

TEST_F(RecordFileTest, WritesCrLfLinesAndReadsThemBackItemByItem) {
  con::openForOutput(1, "F.DAT");
  writeRecord(1,
              {textItem("12 MAIN ST, APT 4"), textItem(""), doubleItem(2500.75), integerItem(-7)});
  writeRecord(1, {textItem("X"), doubleItem(0), integerItem(32767)});
  con::closeAll();
  EXPECT_EQ(test::readFile("F.DAT"), "\"12 MAIN ST, APT 4\",\"\",2500.75,-7\r\n\"X\",0,32767\r\n");

  con::openForInput(1, "F.DAT");
  EXPECT_EQ(readText(1), "12 MAIN ST, APT 4");
  EXPECT_EQ(readText(1), "");
  EXPECT_EQ(readDouble(1), 2500.75);
  EXPECT_EQ(readInteger(1), -7);
  EXPECT_FALSE(con::atEndOfFile(1));
  EXPECT_EQ(readText(1), "X");
  EXPECT_EQ(readDouble(1), 0);
  EXPECT_EQ(readInteger(1), 32767);
  EXPECT_TRUE(con::atEndOfFile(1));
  EXPECT_TRUE(codes.empty());
}

TEST_F(RecordFileTest, WritingWhatWasReadGivesTheSameTextForAnyValue) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<std::string> lines;
  con::openForOutput(1, "F.DAT");
  for (int i = 0; i < 3000; ++i) {
    double magnitude = std::pow(10.0, static_cast<int>(rng() % 30) - 12);
    double value = (unit(rng) - 0.3) * magnitude;
    if (i % 5 == 0) value = std::round(value * 100) / 100;  // typed cents
    std::vector<Item> items{doubleItem(value), textItem(std::to_string(i))};
    lines.push_back(encodeRecord(items));
    writeRecord(1, items);
  }
  con::closeAll();
  con::openForInput(1, "F.DAT");
  for (const std::string& line : lines) {
    double value = readDouble(1);
    std::string text = readText(1);
    ASSERT_EQ(encodeRecord({doubleItem(value), textItem(text)}), line);
  }
  EXPECT_TRUE(con::atEndOfFile(1));
  EXPECT_TRUE(codes.empty());
}

TEST_F(RecordFileTest, ReadsFilesMadeOnOlderSystems) {
  test::writeFile("F.DAT", "\"A\", 1.5D+3 ,2\n\"B\",-2.5E-1,3\r\n \"C\" ,.5,-4\x1a");
  con::openForInput(1, "F.DAT");
  EXPECT_EQ(readText(1), "A");
  EXPECT_EQ(readDouble(1), 1500);
  EXPECT_EQ(readInteger(1), 2);
  EXPECT_EQ(readText(1), "B");
  EXPECT_EQ(readDouble(1), -0.25);
  EXPECT_EQ(readInteger(1), 3);
  EXPECT_EQ(readText(1), "C");
  EXPECT_EQ(readDouble(1), 0.5);
  EXPECT_EQ(readInteger(1), -4);
  EXPECT_TRUE(con::atEndOfFile(1)) << "Ctrl-Z ends the data";
  EXPECT_TRUE(codes.empty());
}

TEST_F(RecordFileTest, DamagedItemsAreConsoleErrors) {
  struct Case {
    std::string bytes;
    int kind;  // 0 text, 1 double, 2 integer
    int code;
  } cases[] = {
      {"", 0, con::err::InputPastEnd},
      {"\r\n", 1, con::err::InputPastEnd},
      {"ABC\r\n", 1, con::err::TypeMismatch},
      {"12X,3\r\n", 1, con::err::TypeMismatch},
      {",3\r\n", 1, con::err::TypeMismatch},
      {"1.2.3\r\n", 1, con::err::TypeMismatch},
      {"\"open\r\n", 0, con::err::TypeMismatch},
      {"\"a\"b,\r\n", 0, con::err::TypeMismatch},
      {"40000\r\n", 2, con::err::Overflow},
      {"1E999\r\n", 1, con::err::TypeMismatch},
      // An exponent's mark without its digits; a sign and a point without a digit.
      {"1E,3\r\n", 1, con::err::TypeMismatch},
      {"1D+\r\n", 1, con::err::TypeMismatch},
      {"-.\r\n", 1, con::err::TypeMismatch},
      // A quotation mark in an unquoted text: it could never be written back inside quotation
      // marks.
      {"AB\"C,\"\"\r\n", 0, con::err::TypeMismatch},
      {" A\"\r\n", 0, con::err::TypeMismatch},
      {"1\"2,3\r\n", 1, con::err::TypeMismatch},
      // Longer than any item a record writer makes: never gathered into memory.
      {"\"" + std::string(40000, 'a') + "\"\r\n", 0, con::err::LineBufferOverflow},
      {std::string(40000, 'a') + "\r\n", 0, con::err::LineBufferOverflow},
      {std::string(40000, '1') + "\r\n", 1, con::err::LineBufferOverflow},
  };
  for (const Case& c : cases) {
    codes.clear();
    test::writeFile("F.DAT", c.bytes);
    con::openForInput(1, "F.DAT");
    if (c.kind == 0) readText(1);
    if (c.kind == 1) readDouble(1);
    if (c.kind == 2) readInteger(1);
    con::closeAll();
    EXPECT_EQ(codes, std::vector<int>{c.code}) << c.bytes.substr(0, 40);
  }
}

TEST_F(RecordFileTest, ANumberBeyondTheDoublesIsNeverWritten) {
  con::openForOutput(1, "F.DAT");
  writeRecord(1, {textItem("A"), doubleItem(std::numeric_limits<double>::infinity())});
  con::closeAll();
  EXPECT_EQ(codes, std::vector<int>{con::err::Overflow});
  EXPECT_EQ(test::readFile("F.DAT"), "");
}

}  // namespace
}  // namespace kit
