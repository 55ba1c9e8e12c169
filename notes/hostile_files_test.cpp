// Damaged and hostile data and scratch files, met by the whole creditors program on the scripted
// console: each ends in the fatal report at once with the file as it was, or is read and written
// back so that it reads again. Nothing is ever written through a link, and nothing waits for ever.
#include <sys/stat.h>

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
  const auto linkElsewhere = [] {
    test::writeFile("ELSEWHERE", "mine\r\n");
    fs::create_symlink("ELSEWHERE", "OTHRNOTE.DAT");
  };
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
      {"a link to /dev/zero", [] { fs::create_symlink("/dev/zero", "OTHRNOTE.DAT"); }, "b", "75",
       "link to /dev/zero", "missing"},
      {"a link to /dev/zero, replaced by A",
       [] { fs::create_symlink("/dev/zero", "OTHRNOTE.DAT"); }, "a" + std::string(11, '\r') + "f",
       "75", "link to /dev/zero", "missing"},
      // A link is refused even to a regular file, by every operation alike.
      {"a link to a regular file, reviewed", linkElsewhere, "b", "75", "link to ELSEWHERE",
       "missing"},
      {"a link to a regular file, replaced by A", linkElsewhere, "a" + std::string(11, '\r') + "f",
       "75", "link to ELSEWHERE", "missing"},
      {"a link to a regular file, appended to by C", linkElsewhere,
       "c" + std::string(11, '\r') + "f", "75", "link to ELSEWHERE", "missing"},
      {"a FIFO, reviewed", [] { ::mkfifo("OTHRNOTE.DAT", 0600); }, "b", "75", "fifo", "missing"},
      {"a FIFO, replaced by A", [] { ::mkfifo("OTHRNOTE.DAT", 0600); },
       "a" + std::string(11, '\r') + "f", "75", "fifo", "missing"},
      {"a FIFO, appended to by C", [] { ::mkfifo("OTHRNOTE.DAT", 0600); },
       "c" + std::string(11, '\r') + "f", "75", "fifo", "missing"},
      {"a directory", [] { fs::create_directory("OTHRNOTE.DAT"); }, "b", "75", "directory",
       "missing"},
      {"a link to a directory",
       [] {
         fs::create_directory("ELSEWHERE");
         fs::create_directory_symlink("ELSEWHERE", "OTHRNOTE.DAT");
       },
       "b", "75", "link to ELSEWHERE", "missing"},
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
      {"a scratch file that is a link to the data file",
       [] {
         test::writeFile("OTHRNOTE.DAT", numberedLines(1, 2));
         fs::create_symlink("OTHRNOTE.DAT", "TEMP.DAT");
       },
       "bd \x1b", "", numberedLine(2), "missing"},
      {"a scratch file that is a link elsewhere",
       [] {
         test::writeFile("OTHRNOTE.DAT", numberedLines(1, 2));
         test::writeFile("ELSEWHERE", "mine\r\n");
         fs::create_symlink("ELSEWHERE", "TEMP.DAT");
       },
       "b d\x1b", "", numberedLine(1), "missing"},
      {"a scratch file that is a FIFO",
       [] {
         test::writeFile("OTHRNOTE.DAT", numberedLines(1, 2));
         ::mkfifo("TEMP.DAT", 0600);
       },
       "b  \x1b", "", numberedLines(1, 2), "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"OTHRNOTE.DAT", "TEMP.DAT", "ELSEWHERE"}) fs::remove_all(name);
    c.prepare();
    start();
    port->keys(c.keys);
    test::RunEnd end = runNotes();
    EXPECT_EQ(reportedCode(), c.code);
    EXPECT_EQ(end.ended, !c.code.empty())
        << "the report ends the program; otherwise the script ran out";
    EXPECT_EQ(describe("OTHRNOTE.DAT"), c.data);
    EXPECT_EQ(describe("TEMP.DAT"), c.scratch);
    if (fs::is_regular_file("ELSEWHERE")) {
      EXPECT_EQ(test::readFile("ELSEWHERE"), "mine\r\n") << "nothing is written through a link";
    }
  }
}

}  // namespace
}  // namespace notes
