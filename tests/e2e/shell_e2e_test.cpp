// The program shell on a real terminal: the shell with recording forms in a pseudo-terminal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/console/cp437.hpp"
#include "tests/e2e/pty_session.hpp"
#include "tests/screen_util.hpp"
#include "tests/test_dir.hpp"

namespace {

using namespace std::chrono_literals;

e2e::Launch shell(const std::string& program, const std::filesystem::path& cwd) {
  e2e::Launch launch(std::vector<std::string>{SHELL_DEMO, program});
  launch.cwd = cwd.string();
  launch.env.push_back(
      {"PATH", (cwd / "bin").string()});  // no parent program unless a test adds one
  return launch;
}

// An executable shell script, its folder made if need be.
void writeScript(const std::filesystem::path& path, const std::string& body) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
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
    for (int attempt = 0; attempt < 2;
         ++attempt) {  // once more if the minute clock ticked meanwhile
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

// What the terminal shows, as the console's cells (16 colours), with the date and the clock of the
// menu's row 5 blanked: they change from run to run.
con::Screen shownCells(const e2e::VirtualScreen& v, int rows = con::kRows,
                       bool boldIsBright = false) {
  con::Screen s{};
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= con::kCols; ++c) {
      const e2e::CellView got = v.cell(r, c);
      bool dated = r == 5 && ((c >= 7 && c <= 26) || (c >= 55 && c <= 74));
      s[r - 1][c - 1] =
          dated ? con::Cell{' ', 7, 0}
                : con::Cell{con::unicodeToCp437(got.ch).value_or('?'),
                            static_cast<std::uint8_t>(
                                got.fg < 0 ? 7 : got.ibmFg(boldIsBright) + (got.blink ? 16 : 0)),
                            static_cast<std::uint8_t>(got.bg < 0 ? 0 : got.bg)};
    }
  }
  return s;
}

// The cells of `rows` rows that differ from the picture (blanks by their background alone), "" when
// none; the date and the clock left out.
std::string unlike(const e2e::VirtualScreen& v, const std::string& pictureName,
                   int rows = con::kRows, bool boldIsBright = false) {
  auto picture = test::goldenScreen(pictureName);
  if (!picture) return "no picture " + pictureName;
  const con::Screen shown = shownCells(v, rows, boldIsBright);
  std::string report;
  int wrong = 0;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= con::kCols; ++c) {
      if (r == 5 && ((c >= 7 && c <= 26) || (c >= 55 && c <= 74))) continue;
      const con::Cell& want = (*picture)[r - 1][c - 1];
      const con::Cell& got = shown[r - 1][c - 1];
      if (got.ch != want.ch || got.bg != want.bg || (want.ch != ' ' && got.fg != want.fg)) {
        if (wrong++ < 5) report += "cell " + std::to_string(r) + "," + std::to_string(c) + "\n";
      }
    }
  }
  return report;
}

// The menu shows cell for cell as its picture in the terminals people run it in, GNU screen above
// all: it ignores the repeat (REP), erases in the default colours and takes no 24-bit colour,
// whatever TERM says, and many start-up files set TERM=xterm-256color inside it. No repeat is ever
// sent; inside screen (STY set) no erase and no 24-bit colour either.
TEST(ShellEndToEnd, MenuShowsAsItsPictureInGnuScreenAndElsewhereWithoutARepeat) {
  struct Case {
    const char* name;
    std::string term;
    std::vector<std::pair<std::string, std::string>> env;
    bool boldIsBright;  // 8 colours: 8-15 shown bold
  } cases[] = {
      {"GNU screen", "screen", {{"STY", "1234.pts-0.host"}}, true},
      {"GNU screen, 256 colours", "screen-256color", {{"STY", "1234.pts-0.host"}}, false},
      {"GNU screen, TERM=xterm-256color", "xterm-256color", {{"STY", "1234.pts-0.host"}}, false},
      {"GNU screen, TERM unset", "", {{"STY", "1234.pts-0.host"}}, false},
      {"tmux", "tmux-256color", {{"TMUX", "/tmp/tmux-0/default,1,0"}}, false},
      {"xterm", "xterm-256color", {}, false},
      {"Linux console", "linux", {}, true},
  };
  for (const Case& k : cases) {
    test::TempDir dir;
    e2e::Launch launch = shell("creditors", dir.path());
    launch.term = k.term;
    for (const auto& e : k.env) launch.env.push_back(e);
    const bool inScreen = !k.env.empty() && k.env[0].first == "STY";
    if (inScreen) launch.colorterm = "truecolor";  // the outer terminal's, passed through
    e2e::PtySession s(launch);
    ASSERT_TRUE(menuShown(s, "ANY OTHER CURRENTLY DUE NOTE")) << k.name << "\n"
                                                              << s.screen().dump();
    const std::string& out = s.output();
    for (std::size_t at = out.find("\x1b["); at != std::string::npos;
         at = out.find("\x1b[", at + 1)) {
      std::size_t end = at + 2;
      while (end < out.size() && out[end] >= '0' && out[end] <= '9') ++end;
      EXPECT_FALSE(end < out.size() && out[end] == 'b') << k.name << ": a repeat at byte " << at;
      // GNU screen erases in the default colours and takes no 24-bit colour, whatever TERM says.
      if (inScreen) {
        EXPECT_FALSE(end < out.size() && (out[end] == 'X' || out[end] == 'K'))
            << k.name << ": an erase";
        EXPECT_NE(out.compare(at, 6, "\x1b[38;2"), 0) << k.name << ": 24-bit colour";
      }
    }
    EXPECT_EQ(unlike(s.screen(), "creditors-menu", con::kRows, k.boldIsBright), "") << k.name;
  }
}

// In a window of 24 rows the menu and the work screen show their rows 1 to 24, and the program
// works fully: row 25 is background only.
TEST(ShellEndToEnd, TwentyFourRowsShowTheScreensAndWorkFully) {
  test::TempDir dir;
  e2e::Launch launch = shell("creditors", dir.path());
  launch.rows = 24;
  e2e::PtySession s(launch);
  ASSERT_TRUE(menuShown(s, "ANY OTHER CURRENTLY DUE NOTE")) << s.screen().dump();
  EXPECT_FALSE(s.screen().contains("enlarge"));
  EXPECT_EQ(unlike(s.screen(), "creditors-menu", 24), "");
  s.send("a");
  ASSERT_TRUE(s.waitForText("TEST FORM: ENTRY ENT")) << s.screen().dump();
  s.settle();
  EXPECT_EQ(s.screen().text(24, 1, 7), "\u2593\u2593\u2593\u2593\u2593\u2593\u2593");
  EXPECT_EQ(s.screen().cell(24, 8).ch, U'\u2588') << "the shadow on row 24, whole";
  s.send(" ");
  ASSERT_TRUE(menuShown(s, "ANY OTHER CURRENTLY DUE NOTE"));
  EXPECT_EQ(unlike(s.screen(), "creditors-menu", 24), "");
}

// Where the locale's character set is not UTF-8, the menu keeps its shape: lines, boxes and shading
// from the terminal's line-drawing set, the full block a reversed blank, the rest in ASCII, nothing
// beyond ASCII sent.
TEST(ShellEndToEnd, MenuInALocaleWithoutUtf8KeepsItsShape) {
  test::TempDir dir;
  e2e::Launch launch = shell("creditors", dir.path());
  launch.env.push_back({"LC_ALL", "C"});
  e2e::PtySession s(launch);
  ASSERT_TRUE(menuShown(s, "ANY OTHER CURRENTLY DUE NOTE")) << s.screen().dump();
  EXPECT_EQ(std::count_if(s.output().begin(), s.output().end(), [](char c) { return c & 0x80; }),
            0);
  EXPECT_EQ(test::compareGolden("creditors-menu-narrow", shownCells(s.screen())), "");
  // The title band a solid reversed blank, the shading around it the terminal's checkerboard.
  EXPECT_TRUE(s.screen().cell(3, 29).reverse);
  EXPECT_EQ(s.screen().cell(3, 29).ch, U' ');
  EXPECT_EQ(s.screen().cell(3, 20).ch, U'\u2592');
}

// A terminal without colours gets none, even where the terminal emulator's COLORTERM says 24-bit:
// the option box on light grey shows in reverse video, the white title bold, the shading dark.
TEST(ShellEndToEnd, MenuOnAMonochromeTerminalIsSentNoColour) {
  for (const char* term : {"vt100", "vt220", "xterm-mono"}) {
    test::TempDir dir;
    e2e::Launch launch = shell("creditors", dir.path());
    launch.term = term;
    launch.colorterm = "truecolor";
    e2e::PtySession s(launch);
    ASSERT_TRUE(menuShown(s, "ANY OTHER CURRENTLY DUE NOTE")) << term << "\n" << s.screen().dump();
    const std::string& out = s.output();
    for (std::size_t at = out.find("\x1b["); at != std::string::npos;
         at = out.find("\x1b[", at + 1)) {
      const std::size_t end = out.find_first_not_of("0123456789;", at + 2);
      if (end == std::string::npos || out[end] != 'm') continue;
      const std::string codes = ";" + out.substr(at + 2, end - at - 2) + ";";
      for (const char* colour : {";3", ";4", ";9", ";10"}) {
        EXPECT_EQ(codes.find(colour), std::string::npos) << term << ": " << codes;
      }
    }
    const e2e::VirtualScreen& v = s.screen();
    EXPECT_TRUE(v.cell(12, 30).reverse) << term << ": the option box";
    EXPECT_EQ(v.cell(12, 30).bg, e2e::kDefault) << term;
    EXPECT_TRUE(v.cell(4, 37).bold) << term << ": the white title";
    EXPECT_FALSE(v.cell(4, 37).reverse) << term;
    EXPECT_TRUE(v.cell(1, 1).reverse) << term << ": black shading on blue stays dark";
  }
}

TEST(ShellEndToEnd, NoticeFormsAndTheWayOut) {
  test::TempDir dir;
  writeScript(dir.path() / "bin" / "liabilty", "echo decoy ran > DECOY.OUT");  // on PATH only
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
  EXPECT_TRUE(exit->exited && exit->code == 0)
      << exit->describe() << " (no parent program: a quiet end)";
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "DECOY.OUT"))
      << "a program on PATH is never run";
  EXPECT_EQ(s.errorOutput(), "");
  EXPECT_EQ(e2e::restoredProblems(s), "");
}

TEST(ShellEndToEnd, EscStartsTheParentProgramFromBesideTheExecutableOnAGivenBackTerminal) {
  test::TempDir dir;
  // The suite's own folder: a copy of the program with its parent beside it, in upper case; a
  // decoy of the same name on PATH must never run.
  const auto suite = dir.path() / "suite";
  std::filesystem::create_directory(suite);
  std::filesystem::copy_file(SHELL_DEMO, suite / "shell_demo");
  // The parent finds the folder free (the lock was closed on exec) and no signal left ignored.
  writeScript(suite / "ASSETS",
              "echo parent ran > PARENT.OUT\n"
              "PATH=/usr/bin:/bin flock -n .velmora.lock true && echo folder free >> PARENT.OUT\n"
              "while read -r key value; do [ \"$key\" = SigIgn: ] && echo $value; done"
              " < /proc/self/status >> PARENT.OUT\n"
              "exit 0");
  writeScript(dir.path() / "bin" / "assets", "echo decoy ran > DECOY.OUT");
  for (bool small : {false, true}) {  // Esc at the menu, and at the notice of a small window
    std::filesystem::remove(dir.path() / "PARENT.OUT");
    e2e::Launch launch = shell("receivables", dir.path());
    launch.argv[0] = (suite / "shell_demo").string();
    if (small) launch.cols = 60;
    e2e::PtySession s(launch);
    ASSERT_TRUE(small ? s.waitForText("press Esc") : menuShown(s, "ACCOUNTS, LOANS, AND NOTES"));
    s.send("\x1b");
    auto exit = s.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->exited && exit->code == 0) << exit->describe();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "PARENT.OUT"))
        << (small ? "small window" : "menu");
    std::istringstream parent(test::readFile((dir.path() / "PARENT.OUT").string()));
    std::string ran, folder, ignored;
    std::getline(parent, ran);
    std::getline(parent, folder);
    std::getline(parent, ignored);
    EXPECT_EQ(folder, "folder free");
    EXPECT_EQ(std::stoull(ignored.empty() ? "ffffffffffffffff" : ignored, nullptr, 16) &
                  (1ull << (SIGXFSZ - 1)),
              0u)
        << "SigIgn " << ignored;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "DECOY.OUT"));
    EXPECT_EQ(e2e::restoredProblems(s), "");
  }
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
