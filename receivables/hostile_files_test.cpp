// Hostile ACCOUNTS.DAT and TEMP.DAT met by the whole receivables program on the scripted console:
// a file that is no regular file ends in the fatal report at once and stays as it was; a scratch
// file that is a link is never written through.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "receivables/receivables_scenario.hpp"

namespace receivables {
namespace {

namespace fs = std::filesystem;

class HostileFiles : public ReceivablesScenario {};

using test::describe;

TEST_F(HostileFiles, EndInTheFatalReportAtOnceOrAreNeverWrittenThrough) {
  const std::string oneAccount = "i\r" + std::string(9, '\r') + "f";
  const auto linkElsewhere = [] {
    test::writeFile("ELSEWHERE", "mine\r\n");
    fs::create_symlink("ELSEWHERE", "ACCOUNTS.DAT");
  };
  struct Case {
    std::string name;
    std::function<void()> prepare;
    std::string keys;
    std::string code;  // the fatal report's number; "" for none
    std::string data;  // ACCOUNTS.DAT afterwards, as describe() gives it
  } cases[] = {
      {"a FIFO, reviewed", [] { ::mkfifo("ACCOUNTS.DAT", 0600); }, "b", "75", "fifo"},
      {"a FIFO, replaced by A", [] { ::mkfifo("ACCOUNTS.DAT", 0600); }, "a" + oneAccount, "75",
       "fifo"},
      {"a FIFO, appended to by C", [] { ::mkfifo("ACCOUNTS.DAT", 0600); }, "c" + oneAccount, "75",
       "fifo"},
      {"a directory, reviewed", [] { fs::create_directory("ACCOUNTS.DAT"); }, "b", "75",
       "directory"},
      // A link is refused even to a regular file, by every operation alike.
      {"a link to a regular file, reviewed", linkElsewhere, "b", "75", "link to ELSEWHERE"},
      {"a link to a regular file, replaced by A", linkElsewhere, "a" + oneAccount, "75",
       "link to ELSEWHERE"},
      {"a link to a regular file, appended to by C", linkElsewhere, "c" + oneAccount, "75",
       "link to ELSEWHERE"},
      {"a scratch file that is a link to the data file",
       [] {
         test::writeFile("ACCOUNTS.DAT", numberedLines(1, 2));
         fs::create_symlink("ACCOUNTS.DAT", "TEMP.DAT");
       },
       "bd \x1b", "", numberedLine(2)},
      {"a scratch file that is a link elsewhere",
       [] {
         test::writeFile("ACCOUNTS.DAT", numberedLines(1, 2));
         test::writeFile("ELSEWHERE", "mine\r\n");
         fs::create_symlink("ELSEWHERE", "TEMP.DAT");
       },
       "b d\x1b", "", numberedLine(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"ACCOUNTS.DAT", "TEMP.DAT", "ELSEWHERE"}) fs::remove_all(name);
    c.prepare();
    start();
    port->keys(c.keys);
    test::RunEnd end = runReceivables();
    EXPECT_EQ(reportedCode(), c.code);
    EXPECT_EQ(end.ended, !c.code.empty())
        << "the report ends the program; otherwise the script ran out";
    EXPECT_EQ(describe("ACCOUNTS.DAT"), c.data);
    EXPECT_EQ(describe("TEMP.DAT"), "missing");
    if (fs::is_regular_file("ELSEWHERE")) {
      EXPECT_EQ(test::readFile("ELSEWHERE"), "mine\r\n") << "nothing is written through a link";
    }
  }
}

}  // namespace
}  // namespace receivables
