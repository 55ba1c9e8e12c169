// The fatal report and the tones of creditors in a pseudo-terminal: what a user sees and hears.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/e2e/pty_session.hpp"
#include "tests/test_dir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

e2e::Launch creditors(const test::TempDir& dir) {
  e2e::Launch l(CREDITORS);
  l.cwd = dir.path().string();
  return l;
}

// The fatal report is on the program's own screen, with its bell, before the program gives the
// terminal back; the copy on standard error stays. The bytes up to the leaving of the alternate
// screen are played again on a fresh terminal: that is the last screen the user saw.
TEST(NotesReportEndToEnd, TheFatalReportIsShownWithItsBellBeforeTheProgramEnds) {
  test::TempDir dir;
  fs::create_directory(dir.path() / "OTHRNOTE.DAT");
  e2e::PtySession s(creditors(dir));
  ASSERT_TRUE(s.waitForText("ANY OTHER CURRENTLY DUE NOTE")) << s.screen().dump();
  const std::size_t menu = s.mark();
  s.send("b");
  auto exit = s.waitExit();
  ASSERT_TRUE(exit);
  EXPECT_TRUE(exit->exited && exit->code != 0) << exit->describe();

  const std::string sent = s.output();
  const std::size_t left = sent.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos);
  ASSERT_GT(left, menu);
  e2e::VirtualScreen last(25, 80);
  last.feed(sent.substr(0, menu));
  const int bellsAtMenu = last.bells();
  last.feed(sent.substr(menu, left - menu));
  EXPECT_EQ(last.text(1, 1, 23), " SAVE THIS NUMBER - 75 ") << last.dump();
  EXPECT_EQ(last.cell(1, 2).fg, 14);
  EXPECT_EQ(last.text(2, 1, 15), " NOTIFY KESTRAL");
  EXPECT_EQ(last.text(2, 18, 5), "<----");
  EXPECT_TRUE(last.cell(2, 18).blink);
  EXPECT_EQ(last.bells() - bellsAtMenu, 1) << "the report's seven tones are one bell";
  EXPECT_NE(s.errorOutput().find("SAVE THIS NUMBER - 75\nNOTIFY KESTRAL"), std::string::npos)
      << s.errorOutput();
  EXPECT_EQ(e2e::restoredProblems(s), "");
}

// A damaged data file: once the terminal is given back, standard error says which file, which line
// and what is wrong, so that the user can mend it by hand; the file is left as it was.
TEST(NotesReportEndToEnd, ADamagedFileIsNamedWithItsLineOnStandardError) {
  test::TempDir dir;
  const std::string damaged =
      "\"N1\",\"A1\",\"C\",\"TX\",\"75001\",\"P\",\"X1\",\"01-01-90\",1.5,\"01-01-95\",1\r\n"
      "\"N2\",\"A2\",\"C\",\"TX\",\"75001\",\"P\",\"X2\",\"01-01-90\",12X,\"01-01-95\",1\r\n";
  std::ofstream(dir.path() / "OTHRNOTE.DAT", std::ios::binary) << damaged;
  e2e::PtySession s(creditors(dir));
  ASSERT_TRUE(s.waitForText("ANY OTHER CURRENTLY DUE NOTE"));
  s.send("b");
  ASSERT_TRUE(s.waitForText("N1"));
  s.send(" ");
  auto exit = s.waitExit();
  ASSERT_TRUE(exit);
  EXPECT_TRUE(exit->exited && exit->code == 1) << exit->describe();
  EXPECT_NE(s.errorOutput().find(
                "SAVE THIS NUMBER - 13\nNOTIFY KESTRAL\nOTHRNOTE.DAT: reading line 2: not a "
                "number: 12X\n"),
            std::string::npos)
      << s.errorOutput();
  std::ifstream in(dir.path() / "OTHRNOTE.DAT", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

// Deleting the last note sounds the delete tone, then the end-of-file bar's prompt tone: two tunes
// with no key between them, two bells.
TEST(NotesReportEndToEnd, EachTuneRingsItsOwnBell) {
  test::TempDir dir;
  std::ofstream(dir.path() / "OTHRNOTE.DAT", std::ios::binary)
      << "\"LAST ONE\",\"A\",\"C\",\"TX\",\"75001\",\"P\",\"X\",\"01-01-90\",1,\"01-01-95\",1\r\n";
  e2e::PtySession s(creditors(dir));
  ASSERT_TRUE(s.waitForText("ANY OTHER CURRENTLY DUE NOTE"));
  s.send("b");
  ASSERT_TRUE(s.waitForText("LAST ONE"));
  s.settle(100ms);
  const int before = s.screen().bells();
  s.send("d");
  ASSERT_TRUE(s.waitForText("ESC = RETURN TO MENU"));
  EXPECT_TRUE(s.waitFor([&](const e2e::VirtualScreen& v) { return v.bells() >= before + 2; }, 5s))
      << "bells: " << s.screen().bells() - before;
  s.settle(300ms);
  EXPECT_EQ(s.screen().bells() - before, 2);
  s.send("\x1b");
  ASSERT_TRUE(s.waitForText("A  - ENTER INFORMATION"));
  EXPECT_FALSE(fs::exists(dir.path() / "OTHRNOTE.DAT"));
}

}  // namespace
