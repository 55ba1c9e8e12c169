// Hostile contents of a note file, met by the whole creditors program on the scripted console: each
// ends in the fatal report at once with the file as it was, or is read and written back so that it
// reads again. (Files that are no regular file, and links, are met once for every program in
// forms/.)
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "notes/notes_scenario.hpp"

namespace notes {
namespace {

namespace fs = std::filesystem;

class HostileFiles : public NotesScenario {};

// A data file line whose loan amount is the given number text.
std::string lineWithLoan(const std::string& loan) {
  return "\"N\",\"A\",\"C\",\"TX\",\"75001\",\"P\",\"X\",\"01-01-90\"," + loan +
         ",\"01-01-95\",1\r\n";
}

using test::describe;

TEST_F(HostileFiles, EndInTheFatalReportAtOnceOrAreWrittenBackReadable) {
  const std::string longText(40000, 'A');
  const std::string huge = lineWithLoan("1.7976931348623157E308");
  struct Case {
    std::string name;
    std::function<void()> prepare;
    std::string keys;
    std::string code;     // the fatal report's number; "" for none
    std::string data;     // OTHRNOTE.DAT afterwards, as describe() gives it
    std::string scratch;  // TEMP.DAT afterwards
  } cases[] = {
      {"a quotation mark inside an unquoted text",
       [] {
         test::writeFile("OTHRNOTE.DAT", "AB\"C,\"\",\"\",\"\",\"\",\"\",\"\",\"\",1,\"\",2\r\n");
       },
       "b \x1b", "13", "AB\"C,\"\",\"\",\"\",\"\",\"\",\"\",\"\",1,\"\",2\r\n", "missing"},
      {"the largest double, which sixteen digits rounded would take out of range: cut instead",
       [&] { test::writeFile("OTHRNOTE.DAT", huge); },
       "b \x1b"
       "b \x1b",
       "",
       "\"N\",\"A\",\"C\",\"TX\",\"75001\",\"P\",\"X\",\"01-01-90\",1.797693134862315E+308,\"01-01-"
       "95\",1\r\n",
       "missing"},
      {"a text that never ends", [&] { test::writeFile("OTHRNOTE.DAT", "\"" + longText); }, "b",
       "62", "\"" + longText, "missing"},
      {"an unquoted text longer than any item",
       [&] { test::writeFile("OTHRNOTE.DAT", longText + "\r\n"); }, "b", "23", longText + "\r\n",
       "missing"},
      {"a number longer than any item",
       [&] { test::writeFile("OTHRNOTE.DAT", lineWithLoan(std::string(40000, '1'))); }, "b", "23",
       lineWithLoan(std::string(40000, '1')), "missing"},
      // Short lines of one record, written back as one line: still read back.
      {"a note over two lines, each near the longest item",
       [&] {
         test::writeFile("OTHRNOTE.DAT", "\"" + std::string(30000, 'N') +
                                             "\",\"A\",\"C\",\"TX\"\r\n\"75001\",\"" +
                                             std::string(30000, 'P') +
                                             "\",\"X\",\"01-01-90\",1,\"01-01-95\",1\r\n");
       },
       "b \x1b"
       "b \x1b",
       "",
       "\"" + std::string(30000, 'N') + "\",\"A\",\"C\",\"TX\",\"75001\",\"" +
           std::string(30000, 'P') + "\",\"X\",\"01-01-90\",1,\"01-01-95\",1\r\n",
       "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"OTHRNOTE.DAT", "TEMP.DAT"}) fs::remove_all(name);
    c.prepare();
    start();
    port->keys(c.keys);
    test::RunEnd end = runNotes();
    EXPECT_EQ(reportedCode(), c.code);
    EXPECT_EQ(end.ended, !c.code.empty())
        << "the report ends the program; otherwise the script ran out";
    EXPECT_EQ(describe("OTHRNOTE.DAT"), c.data);
    EXPECT_EQ(describe("TEMP.DAT"), c.scratch);
  }
}

}  // namespace
}  // namespace notes
