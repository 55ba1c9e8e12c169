// The program shell on a real terminal: the shell with recording forms in a pseudo-terminal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "cp437.hpp"
#include "pty_session.hpp"
#include "screen_util.hpp"
#include "test_dir.hpp"

namespace {

using namespace std::chrono_literals;

e2e::Launch shell(const std::string& program, const std::filesystem::path& cwd) {
  e2e::Launch launch(std::vector<std::string>{SHELL_DEMO, program});
  launch.cwd = cwd.string();
  launch.env.push_back({"PATH", (cwd / "bin").string()});  // no parent program unless a test adds one
  return launch;
}

bool menuShown(e2e::PtySession& s, const std::string& title) {
  return s.waitForText(title) && s.waitForText("ESC - RETURN TO THE MENU") && (s.settle(), true);
}

TEST(ShellEndToEnd, MenuScreenLooksAsDrawnAndAWrongKeySendsOnlyTheBell) {
  test::TempDir dir;
  e2e::PtySession s(shell("creditors", dir.path()));
  ASSERT_TRUE(menuShown(s, "ANY OTHER CURRENTLY DUE NOTE")) << s.screen().dump();
  const e2e::VirtualScreen& v = s.screen();
  EXPECT_EQ(v.text(4, 37, 7), "VELMORA");
  EXPECT_EQ(v.cell(4, 37).fg, 15);
  EXPECT_EQ(v.cell(4, 37).bg, 0);
  EXPECT_EQ(v.cell(1, 1).text, "\u2593");
  EXPECT_EQ(v.cell(1, 1).fg, 0);
  EXPECT_EQ(v.cell(1, 1).bg, 7);
  EXPECT_EQ(v.cell(12, 32).fg, 4) << "the dashes of the options are red";
  EXPECT_NE(v.text(5, 65, 8).find(':'), std::string::npos) << "the clock is shown at once";

  for (const char* key : {"x", "\x1bOP", "\r"}) {  // a letter, F1, Enter
    std::string sent;
    for (int attempt = 0; attempt < 2; ++attempt) {  // once more if the minute clock ticked meanwhile
      const std::string clock = s.screen().text(5, 65, 8);
      const std::size_t mark = s.mark();
      s.send(key);
      s.settle(150ms);
      sent = s.outputSince(mark);
      if (s.screen().text(5, 65, 8) == clock) break;
    }
    EXPECT_EQ(sent, "\a") << "key " << key;
  }
}

// On a terminal whose description lists the repeat (xterm-256color), the menu goes out with
// repeats and shows cell for cell as its picture, apart from the date and the clock.
TEST(ShellEndToEnd, MenuDrawnWithRepeatsShowsCellForCellAsItsPicture) {
  test::TempDir dir;
  e2e::Launch launch = shell("creditors", dir.path());
  launch.term = "xterm-256color";
  e2e::PtySession s(launch);
  ASSERT_TRUE(menuShown(s, "ANY OTHER CURRENTLY DUE NOTE")) << s.screen().dump();
  EXPECT_NE(s.output().find("\u2593\x1b[79b"), std::string::npos) << "a row of shading, repeated";
  auto picture = test::goldenScreen("creditors-menu");
  ASSERT_TRUE(picture);
  int wrong = 0;
  for (int r = 1; r <= con::kRows; ++r) {
    for (int c = 1; c <= con::kCols; ++c) {
      if (r == 5 && ((c >= 7 && c <= 26) || (c >= 55 && c <= 74))) continue;  // date, clock
      const con::Cell& want = (*picture)[r - 1][c - 1];
      const e2e::CellView got = s.screen().cell(r, c);
      bool blank = want.ch == ' ';
      if (got.ch != con::cp437ToUnicode(want.ch) || got.bg != want.bg || (!blank && got.fg != want.fg)) {
        ADD_FAILURE() << "cell " << r << "," << c;
        if (++wrong == 5) return;
      }
    }
  }
}

TEST(ShellEndToEnd, NoticeFormsAndTheWayOut) {
  test::TempDir dir;
  e2e::PtySession s(shell("lenders", dir.path()));
  ASSERT_TRUE(menuShown(s, "CURRENTLY DUE BANK NOTES"));
  s.send("b");
  ASSERT_TRUE(s.waitForText("CURRENT FILE DOES NOT EXIST - HIT YOUR SPACE BAR"));
  EXPECT_TRUE(s.screen().cell(22, 15).blink);
  s.send(" ");
  ASSERT_TRUE(s.waitFor([](const e2e::VirtualScreen& v) { return !v.contains("DOES NOT EXIST"); }));
  s.send("a");
  ASSERT_TRUE(s.waitForText("TEST FORM: ENTRY ENT"));
  EXPECT_EQ(s.screen().cell(1, 1).bg, 1) << "the notes programs' work screen is blue";
  s.send("x");
  ASSERT_TRUE(menuShown(s, "CURRENTLY DUE BANK NOTES"));
  { std::ofstream(dir.path() / "BANKNOTE.DAT"); }
  s.send("C");
  ASSERT_TRUE(s.waitForText("TEST FORM: ENTRY ADD"));
  s.send("x");
  ASSERT_TRUE(menuShown(s, "CURRENTLY DUE BANK NOTES"));
  s.send("\x1b");
  auto exit = s.waitExit();
  ASSERT_TRUE(exit);
  EXPECT_TRUE(exit->exited && exit->code == 0) << exit->describe() << " (no parent program: a quiet end)";
  EXPECT_EQ(s.errorOutput(), "");
  EXPECT_EQ(e2e::restoredProblems(s), "");
}

TEST(ShellEndToEnd, EscStartsTheParentProgramOnAGivenBackTerminal) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.path() / "bin");
  const auto parent = dir.path() / "bin" / "assets";
  { std::ofstream(parent) << "#!/bin/sh\necho parent ran > PARENT.OUT\n"; }
  std::filesystem::permissions(parent, std::filesystem::perms::owner_all);
  e2e::PtySession s(shell("receivables", dir.path()));
  ASSERT_TRUE(menuShown(s, "ACCOUNTS, LOANS, AND NOTES"));
  s.send("\x1b");
  auto exit = s.waitExit();
  ASSERT_TRUE(exit);
  EXPECT_TRUE(exit->exited && exit->code == 0) << exit->describe();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "PARENT.OUT"));
  EXPECT_EQ(e2e::restoredProblems(s), "");
}

TEST(ShellEndToEnd, FatalReportIsShownAndRepeatedOnStandardError) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.path() / "MISC.DAT");  // the review's open fails
  e2e::PtySession s(shell("chattels", dir.path()));
  ASSERT_TRUE(menuShown(s, "MISCELLANEOUS PROPERTY"));
  s.send("b");
  auto exit = s.waitExit();
  ASSERT_TRUE(exit);
  EXPECT_TRUE(exit->exited && exit->code != 0) << exit->describe();
  EXPECT_NE(s.errorOutput().find("SAVE THIS NUMBER - 75"), std::string::npos) << s.errorOutput();
  EXPECT_EQ(e2e::restoredProblems(s), "");
}

}  // namespace
