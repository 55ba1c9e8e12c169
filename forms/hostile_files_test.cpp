// Hostile data and scratch files, once for every record program that runs on the sessions: a data
// file that is no regular file, or a link to anything, ends in the fatal report at once, whatever
// the menu choice, and stays as it was; a scratch file that is a link or a FIFO is never written
// through and never waited on.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/session_programs.hpp"

namespace forms::test_programs {
namespace {

namespace fs = std::filesystem;
using test::describe;

class HostileFiles : public SessionScenario {
 protected:
  // The keys of one whole record, typed and confirmed by F.
  std::string oneRecord() const {
    std::string keys;
    for (const std::string& field : program().numberedRecord(1)) keys += field + "\r";
    return keys + "F";
  }
};

TEST_P(HostileFiles, EndInTheFatalReportAtOnceOrAreNeverWrittenThrough) {
  const SessionProgram& p = program();
  const std::string data = p.dataFile;
  const auto linkElsewhere = [data] {
    test::writeFile("ELSEWHERE", "mine\r\n");
    fs::create_symlink("ELSEWHERE", data);
  };
  const auto fifo = [data] { ::mkfifo(data.c_str(), 0600); };
  const auto linkToZero = [data] { fs::create_symlink("/dev/zero", data); };
  const std::string review = "b", replace = "a" + oneRecord(), append = "c" + oneRecord();
  struct Case {
    std::string name;
    std::function<void()> prepare;
    std::string keys;
    std::string code;  // the fatal report's number; "" for none
    std::string data;  // the data file afterwards, as describe() gives it
  } cases[] = {
      // A and C find out before the first field: nothing typed is ever written.
      {"a FIFO, reviewed", fifo, review, "75", "fifo"},
      {"a FIFO, replaced by A", fifo, replace, "75", "fifo"},
      {"a FIFO, appended to by C", fifo, append, "75", "fifo"},
      {"a directory", [data] { fs::create_directory(data); }, review, "75", "directory"},
      {"a link to a directory",
       [data] {
         fs::create_directory("ELSEWHERE");
         fs::create_directory_symlink("ELSEWHERE", data);
       },
       review, "75", "link to ELSEWHERE"},
      {"a link to /dev/zero, reviewed", linkToZero, review, "75", "link to /dev/zero"},
      {"a link to /dev/zero, replaced by A", linkToZero, replace, "75", "link to /dev/zero"},
      // A link is refused even to a regular file, by every operation alike.
      {"a link to a regular file, reviewed", linkElsewhere, review, "75", "link to ELSEWHERE"},
      {"a link to a regular file, replaced by A", linkElsewhere, replace, "75",
       "link to ELSEWHERE"},
      {"a link to a regular file, appended to by C", linkElsewhere, append, "75",
       "link to ELSEWHERE"},
      {"a scratch file that is a link to the data file",
       [&p, data] {
         test::writeFile(data, p.numberedLines(1, 2));
         fs::create_symlink(data, "TEMP.DAT");
       },
       "bd \x1b", "", p.numberedLine(2)},
      {"a scratch file that is a link elsewhere",
       [&p, data] {
         test::writeFile(data, p.numberedLines(1, 2));
         test::writeFile("ELSEWHERE", "mine\r\n");
         fs::create_symlink("ELSEWHERE", "TEMP.DAT");
       },
       "b d\x1b", "", p.numberedLine(1)},
      {"a scratch file that is a FIFO",
       [&p, data] {
         test::writeFile(data, p.numberedLines(1, 2));
         ::mkfifo("TEMP.DAT", 0600);
       },
       "b  \x1b", "", p.numberedLines(1, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : {data, std::string("TEMP.DAT"), std::string("ELSEWHERE")})
      fs::remove_all(name);
    c.prepare();
    start();
    port->keys(c.keys);
    test::RunEnd end = runProgram();
    EXPECT_EQ(reportedCode(), c.code);
    EXPECT_EQ(end.ended, !c.code.empty())
        << "the report ends the program; otherwise the script ran out";
    EXPECT_EQ(describe(data), c.data);
    EXPECT_EQ(describe("TEMP.DAT"), "missing");
    if (fs::is_regular_file("ELSEWHERE")) {
      EXPECT_EQ(test::readFile("ELSEWHERE"), "mine\r\n") << "nothing is written through a link";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RecordPrograms, HostileFiles, testing::ValuesIn(kAll),
                         [](const auto& info) { return info.param->name; });

}  // namespace
}  // namespace forms::test_programs
