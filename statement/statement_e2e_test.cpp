// The built statement in a pseudo-terminal, installed as the suite installs it (beside its menu
// programs): the screen, a page on, P, and Esc starting the menu that started it. And --text with
// no terminal at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/e2e/pty_session.hpp"
#include "tests/test_dir.hpp"

namespace {

namespace fs = std::filesystem;
using e2e::Launch;
using e2e::PtySession;

const std::string kNotes =
    "\"FIRST NATIONAL BANK\",\"1 BANK PLAZA\",\"SPRINGFIELD\",\"IL\",\"62701\",\"CAR "
    "LOAN\",\"4410\","
    "\"03-15-91\",20000,\"03-15-96\",15000.5\r\n";

TEST(StatementEndToEnd, PagesPrintsAndEscStartsTheMenuBesideIt) {
  test::TempDir dir;
  // The installed layout: the statement and a menu program in one folder, the data elsewhere.
  fs::create_directory("lib");
  fs::copy_file(STATEMENT, "lib/statement");
  test::writeFile("lib/assets", "#!/bin/sh\necho \"$@\" > \"$PWD/MENU.RAN\"\n");
  ::chmod("lib/assets", 0755);
  fs::create_directory("data");
  std::string accounts;
  for (int n = 1; n <= 40; ++n) {
    accounts += "\"COMPANY\",\"01-15-92\",\"ACCOUNT " + std::to_string(n) +
                "\",\"\",\"\",\"\",\"\",12,100,1,100\r\n";
  }
  test::writeFile("data/ACCOUNTS.DAT", accounts);
  test::writeFile("data/BANKNOTE.DAT", kNotes);

  Launch launch({(dir.path() / "lib/statement").string(), "--from", "assets"});
  launch.cwd = (dir.path() / "data").string();
  PtySession s(launch);
  ASSERT_TRUE(s.waitForText("PERSONAL FINANCIAL STATEMENT")) << s.screen().dump();
  ASSERT_TRUE(s.waitForText("ESC = MENU"));
  EXPECT_FALSE(s.screen().contains("ACCOUNT 5 "));
  s.send(" ");  // the next page
  ASSERT_TRUE(s.waitForText("ACCOUNT 5 ")) << s.screen().dump();
  s.send("\x1b[F");  // End: the summary
  ASSERT_TRUE(s.waitForText("NET OF THE ITEMS")) << s.screen().dump();

  s.send("p");
  ASSERT_TRUE(s.waitForText("THE STATEMENT IS WRITTEN TO THE FILE")) << s.screen().dump();
  struct stat st {};
  ASSERT_EQ(::stat("data/STATEMENT.TXT", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(test::readFile("data/STATEMENT.TXT").find("$       15,001"), std::string::npos);
  s.send("x");  // any key: back to the statement
  ASSERT_TRUE(s.waitForText("ESC = MENU"));

  s.send("\x1b");
  const auto exit = s.waitExit();
  ASSERT_TRUE(exit);
  EXPECT_TRUE(exit->exited && exit->code == 0) << exit->describe();
  EXPECT_EQ(test::readFile("data/MENU.RAN"), "\n")
      << "the menu beside the statement took its place";
  EXPECT_EQ(s.errorOutput(), "");
  EXPECT_EQ(e2e::restoredProblems(s), "");
}

TEST(StatementEndToEnd, TextGoesToStandardOutputWithoutATerminalAndFilesStayAsTheyWere) {
  test::TempDir dir;
  test::writeFile("BANKNOTE.DAT", kNotes);
  const auto r = e2e::runWithoutTerminal({STATEMENT, "--text"});
  EXPECT_TRUE(r.status.exited && r.status.code == 0) << r.status.describe() << r.errorOutput;
  EXPECT_EQ(r.errorOutput, "");
  EXPECT_NE(r.output.find("FIRST NATIONAL"), std::string::npos);
  EXPECT_NE(r.output.find("TOTAL RECORDED LIABILITIES"), std::string::npos);
  EXPECT_EQ(test::readFile("BANKNOTE.DAT"), kNotes);
  // Nothing written beside it but the folder's lock file, which every program of the suite holds.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"BANKNOTE.DAT", ".velmora.lock"}));

  // A statement that cannot be written is no success.
  const auto full = e2e::runWithoutTerminal({STATEMENT, "--text"}, e2e::kPatience, "/dev/full");
  EXPECT_TRUE(full.status.exited && full.status.code == 1) << full.status.describe();
  EXPECT_NE(full.errorOutput.find("could not write to standard output"), std::string::npos)
      << full.errorOutput;

  const auto wrong = e2e::runWithoutTerminal({STATEMENT, "--from", "chattels"});
  EXPECT_TRUE(wrong.status.exited && wrong.status.code == 2);
  EXPECT_NE(wrong.errorOutput.find("Usage: statement [--text | --from MENU | --help | --version]"),
            std::string::npos)
      << wrong.errorOutput;
}

}  // namespace
