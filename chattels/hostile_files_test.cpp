// Hostile MISC.DAT and TEMP.DAT, met by the whole chattels program on the scripted console: each
// ends in the fatal report at once with MISC.DAT as it was, or the statement is written whole into
// a regular MISC.DAT. Nothing is written through a link, and nothing waits for ever.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "chattels/chattels_scenario.hpp"

namespace chattels {
namespace {

namespace fs = std::filesystem;

class HostileFiles : public ChattelsScenario {};

const std::string kEntry = "a" + std::string(6, '\r') + "t" + std::string(10, '\r') + "f";

TEST_F(HostileFiles, EndInTheFatalReportAtOnceOrLeaveAWholeStatement) {
  const auto linkElsewhere = [] {
    test::writeFile("ELSEWHERE", "mine\r\n");
    fs::create_symlink("ELSEWHERE", "MISC.DAT");
  };
  struct Case {
    std::string name;
    std::function<void()> prepare;
    std::string keys;
    std::string code;     // the fatal report's number; "" for none
    std::string data;     // MISC.DAT afterwards, as test::describe gives it
    std::string scratch;  // TEMP.DAT afterwards
  } cases[] = {
      {"a FIFO, reviewed", [] { ::mkfifo("MISC.DAT", 0600); }, "b", "75", "fifo", "missing"},
      // A finds out before the first field: nothing is typed, nothing is written.
      {"a FIFO, replaced by A", [] { ::mkfifo("MISC.DAT", 0600); }, kEntry, "75", "fifo",
       "missing"},
      {"a directory, reviewed", [] { fs::create_directory("MISC.DAT"); }, "b", "75", "directory",
       "missing"},
      {"a directory, replaced by A", [] { fs::create_directory("MISC.DAT"); }, kEntry, "75",
       "directory", "missing"},
      {"a link to /dev/zero, reviewed", [] { fs::create_symlink("/dev/zero", "MISC.DAT"); }, "b",
       "75", "link to /dev/zero", "missing"},
      // A link is refused even to a regular file, by the entry and the review alike.
      {"a link to a regular file, reviewed", linkElsewhere, "b", "75", "link to ELSEWHERE",
       "missing"},
      {"a link to a regular file, replaced by A", linkElsewhere, kEntry, "75", "link to ELSEWHERE",
       kEmptyFile},
      {"a number longer than any item",
       [] { test::writeFile("MISC.DAT", std::string(40000, '1') + "\r\n"); }, "b", "23",
       std::string(40000, '1') + "\r\n", "missing"},
      {"a scratch file that is a link to MISC.DAT",
       [] {
         test::writeFile("MISC.DAT", kHomeFile);
         fs::create_symlink("MISC.DAT", "TEMP.DAT");
       },
       "b \x1b", "", kHomeFile, "missing"},
      {"a scratch file that is a link elsewhere, in the entry",
       [] {
         test::writeFile("ELSEWHERE", "mine\r\n");
         fs::create_symlink("ELSEWHERE", "TEMP.DAT");
       },
       kEntry, "", kEmptyFile, "missing"},
      {"a scratch file that is a FIFO, in the review",
       [] {
         test::writeFile("MISC.DAT", kHomeFile);
         ::mkfifo("TEMP.DAT", 0600);
       },
       "b \x1b", "", kHomeFile, "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"MISC.DAT", "TEMP.DAT", "MISC.BAK", "ELSEWHERE"}) fs::remove_all(name);
    c.prepare();
    start();
    port->keys(c.keys);
    test::RunEnd end = runChattels();
    EXPECT_EQ(reportedCode(), c.code);
    EXPECT_EQ(end.ended, !c.code.empty())
        << "the report ends the program; otherwise the script ran out";
    EXPECT_EQ(test::describe("MISC.DAT"), c.data);
    EXPECT_EQ(test::describe("TEMP.DAT"), c.scratch);
    EXPECT_FALSE(fs::exists("MISC.BAK"));
    if (fs::is_regular_file("ELSEWHERE")) {
      EXPECT_EQ(test::readFile("ELSEWHERE"), "mine\r\n") << "nothing is written through a link";
    }
  }
}

}  // namespace
}  // namespace chattels
