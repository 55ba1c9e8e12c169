// The note record's line: eight texts, a double, a text, a double, read back field for field.
#include "forms/record_file.hpp"
#include "notes/note_form.hpp"

#include <gtest/gtest.h>

#include "kit/console/console.hpp"
#include "tests/scripted_console.hpp"
#include "tests/shell_scenario.hpp"

namespace notes {
namespace {

using forms::kDataFileNumber;

class NoteRecord : public test::ScriptedConsole {
 protected:
  // Starts the scripted console at a fixed local time before each test.
  void SetUp() override { start(con::localTime(1992, 12, 10, 9, 5, 30), true); }
  test::TempDir dir;
};

TEST_F(NoteRecord, WritesTheLayoutByteForByteAndReadsItBack) {
  // The first note has a comma inside a quoted text, an empty text and outer spaces. The second
  // has every text empty and both amounts zero.
  const forms::Values notes[] = {
      {std::string("ACME, INC."), std::string(""), std::string("  padded  "), std::string("IL"),
       std::string("62701"), std::string("CAR"), std::string("A-1"), std::string("01-15-89"),
       2500.75, std::string("x"), 0.5},
      forms::emptyRecord(kNoteForm),
  };
  con::openForOutput(kDataFileNumber, "OTHRNOTE.DAT");
  for (const auto& n : notes) forms::writeRecordLine(kDataFileNumber, kNoteForm, n);
  con::closeAll();
  // Amounts are written with no leading or trailing zeros, so 0.5 becomes .5 and 0 stays 0. Texts
  // keep their inner spaces inside the quotes.
  EXPECT_EQ(test::readFile("OTHRNOTE.DAT"),
            "\"ACME, INC.\",\"\",\"  padded  "
            "\",\"IL\",\"62701\",\"CAR\",\"A-1\",\"01-15-89\",2500.75,\"x\",.5\r\n"
            "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",0,\"\",0\r\n");

  con::openForInput(kDataFileNumber, "OTHRNOTE.DAT");
  for (const auto& n : notes) {
    // ASSERT rather than EXPECT, so that the test stops instead of reading past the file's end.
    ASSERT_FALSE(con::atEndOfFile(kDataFileNumber));
    EXPECT_EQ(forms::readRecordLine(kDataFileNumber, kNoteForm), n);
  }
  EXPECT_TRUE(con::atEndOfFile(kDataFileNumber));
  EXPECT_TRUE(codes.empty());
}

}  // namespace
}  // namespace notes
