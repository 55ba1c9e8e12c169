// The reader on a real terminal: the built program in a pseudo-terminal, driven by keys and by the
// terminal's own mouse reports in both encodings, on a terminal with a mouse and on one without.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "tests/e2e/pty_session.hpp"
#include "tests/test_dir.hpp"

namespace {

using namespace std::chrono_literals;
using e2e::Launch;
using e2e::PtySession;

// A left-button click (press and release) as xterm reports it with SGR coordinates, and in the
// older encoding of a byte each for button, column and row.
std::string sgrClick(int row, int col, int button = 0) {
  const std::string at =
      std::to_string(button) + ";" + std::to_string(col) + ";" + std::to_string(row);
  return "\x1b[<" + at + "M\x1b[<" + at + "m";
}
std::string olderClick(int row, int col, int button = 0) {
  auto report = [&](int b) {
    return std::string("\x1b[M") + static_cast<char>(32 + b) + static_cast<char>(32 + col) +
           static_cast<char>(32 + row);
  };
  return report(button) + report(3);  // 3: released
}

const char* kTitlePrompt = "C = TO CONTINUE   - OR -   X = EXIT TO DOS";
const char* kIntroHeader = "P R O F E S S I O N A L";
const char* kMenuHeader = "S E L E C T I O N    M E N U";
const char* kClosingPrompt = "HIT ANY KEY TO RETURN TO DOS";

Launch guidebook(const std::string& term = "xterm-256color") {
  Launch launch(GUIDEBOOK);
  launch.term = term;
  return launch;
}

bool shows(PtySession& s, const char* text) {
  return s.waitForText(text) && (s.settle(100ms), true);
}

// The whole way by clicks, in one encoding; ends by a click on the closing screen.
void clickThrough(PtySession& s, const std::function<std::string(int, int, int)>& click) {
  ASSERT_TRUE(shows(s, kTitlePrompt)) << s.screen().dump();
  EXPECT_NE(s.screen().mouseMode(), 0) << "reports asked for while the title waits";
  s.send(click(22, 40, 0));   // "- OR -": nothing
  s.send(click(22, 20, 2));   // the right button on "C = TO CONTINUE": nothing
  s.send(click(22, 20, 64));  // the wheel: nothing
  s.settle(150ms);
  EXPECT_TRUE(s.screen().contains(kTitlePrompt));
  s.send(click(22, 20, 0));
  ASSERT_TRUE(shows(s, kIntroHeader)) << s.screen().dump();
  s.send(click(20, 40, 0));  // "- OR -" of the page prompt: nothing
  s.settle(150ms);
  EXPECT_TRUE(s.screen().contains(kIntroHeader));
  s.send(click(20, 25, 0));  // "HIT SPACE BAR"
  ASSERT_TRUE(shows(s, kMenuHeader));
  s.send(click(12, 40, 0));  // between the halves: nothing
  s.settle(150ms);
  EXPECT_TRUE(s.screen().contains(kMenuHeader));
  s.send(click(12, 15, 0));  // the left half of row 12: E
  ASSERT_TRUE(shows(s, "PERSONAL ASSETS"));
  EXPECT_EQ(s.screen().cell(8, 33).fg, 4) << "the topic title is red";
  s.send(click(20, 50, 0));  // "HIT X TO EXIT"
  ASSERT_TRUE(shows(s, kClosingPrompt));
  EXPECT_NE(s.screen().mouseMode(), 0);
  s.send(click(22, 30, 0));
  auto exit = s.waitExit();
  ASSERT_TRUE(exit);
  EXPECT_TRUE(exit->exited && exit->code == 0) << exit->describe();
  EXPECT_EQ(e2e::restoredProblems(s), "");
}

TEST(GuidebookEndToEnd, ClicksWithSgrReports) {
  PtySession s(guidebook());
  clickThrough(s, sgrClick);
  EXPECT_NE(s.output().find("\x1b[?1006h"), std::string::npos) << "SGR coordinates asked for";
}

TEST(GuidebookEndToEnd, ClicksWithTheOlderReports) {
  PtySession s(guidebook());
  clickThrough(s, olderClick);
}

TEST(GuidebookEndToEnd, KeysAloneOnATerminalWithoutAMouse) {
  // A terminal type like xterm's whose description lists no mouse (kmous), compiled for the test.
  test::TempDir dir;
  {
    std::ofstream("nomouse.ti") << "velmora-nomouse|xterm without mouse reports,\n"
                                   "\tkmous@, use=xterm-256color,\n";
  }
  ASSERT_EQ(std::system("tic -x -o terminfo nomouse.ti"), 0);
  Launch l = guidebook("velmora-nomouse");
  l.env.push_back({"TERMINFO", (dir.path() / "terminfo").string()});
  PtySession s(l);
  ASSERT_TRUE(shows(s, kTitlePrompt)) << s.screen().dump();
  s.send(sgrClick(22, 20));  // a report it never asked for changes nothing
  s.settle(150ms);
  EXPECT_TRUE(s.screen().contains(kTitlePrompt));
  s.send("c");
  ASSERT_TRUE(shows(s, kIntroHeader));
  s.send(" ");
  ASSERT_TRUE(shows(s, kMenuHeader));
  s.send("w");
  ASSERT_TRUE(shows(s, "D I S C L A I M E R"));
  EXPECT_TRUE(s.screen().contains("HIT SPACE BAR  - OR -  HIT X TO EXIT"));
  s.send("x");
  ASSERT_TRUE(shows(s, kClosingPrompt));
  s.send("\r");
  auto exit = s.waitExit();
  ASSERT_TRUE(exit);
  EXPECT_TRUE(exit->exited && exit->code == 0) << exit->describe();
  EXPECT_EQ(s.output().find("\x1b[?1000h"), std::string::npos) << "mouse reports never asked for";
  EXPECT_EQ(e2e::restoredProblems(s), "");
}

TEST(GuidebookEndToEnd, MouseReportingIsOffAfterEveryWayOut) {
  struct Case {
    const char* name;
    int signal;  // 0: the closing screen's key
  } cases[] = {{"end", 0},         {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP},
               {"SIGINT", SIGINT}, {"SIGQUIT", SIGQUIT}, {"SIGSEGV", SIGSEGV}};
  test::TempDir dir;  // for any core file
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch l = guidebook();
    l.cwd = dir.path().string();
    PtySession s(l);
    ASSERT_TRUE(shows(s, kTitlePrompt));
    s.send("c ");
    ASSERT_TRUE(shows(s, kMenuHeader));
    ASSERT_NE(s.screen().mouseMode(), 0) << "the menu waits with reports on";
    if (c.signal == 0) {
      s.send("xq");
    } else {
      s.signal(c.signal);
    }
    auto exit = s.waitExit();
    ASSERT_TRUE(exit);
    if (c.signal == 0) {
      EXPECT_TRUE(exit->exited && exit->code == 0) << exit->describe();
    }
    EXPECT_EQ(e2e::restoredProblems(s), "");
    EXPECT_EQ(s.screen().mouseMode(), 0);
  }
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(GuidebookEndToEnd, MouseReportsAreAskedForOnceWhileEveryWaitWantsThem) {
  // Every wait turns the reports off as it ends and on as the next begins: the terminal is told
  // only when that changes what it does, with the next screen.
  PtySession s(guidebook());
  ASSERT_TRUE(shows(s, kTitlePrompt));
  s.send("c");
  ASSERT_TRUE(shows(s, kIntroHeader));
  s.send(" ");
  ASSERT_TRUE(shows(s, kMenuHeader));
  s.send("e");
  ASSERT_TRUE(shows(s, "PERSONAL ASSETS"));
  s.send(" ");
  ASSERT_TRUE(shows(s, kMenuHeader));
  EXPECT_NE(s.screen().mouseMode(), 0);
  EXPECT_EQ(count(s.output(), "\x1b[?1000h"), 1u);
  EXPECT_EQ(count(s.output(), "\x1b[?1000l"), 0u);
  s.send("xq");
  ASSERT_TRUE(s.waitExit());
  EXPECT_EQ(e2e::restoredProblems(s), "");
}

TEST(GuidebookEndToEnd, ADoubleClickGoesOnOnePage) {
  // From the first page of the read-all chain, one click on "HIT SPACE BAR", then the same as a
  // quick double click (both presses in one read): the second press was made before the next
  // page's wait began, and is forgotten there.
  auto pageAfter = [](const std::string& clicks) {
    PtySession s(guidebook());
    EXPECT_TRUE(shows(s, kTitlePrompt));
    s.send("c ");
    EXPECT_TRUE(shows(s, kMenuHeader));
    s.send("a");
    EXPECT_TRUE(shows(s, "HIT SPACE BAR"));
    const std::string first = s.screen().text(8, 10, 62);
    s.send(clicks);
    EXPECT_TRUE(s.waitFor([&](const e2e::VirtualScreen& v) { return v.text(8, 10, 62) != first; }));
    s.settle(300ms);
    return s.screen().text(8, 10, 62);
  };
  const std::string once = pageAfter(sgrClick(20, 25));
  EXPECT_EQ(pageAfter(sgrClick(20, 25) + sgrClick(20, 25)), once);
  EXPECT_EQ(pageAfter(olderClick(20, 25) + olderClick(20, 25)), once);
}

TEST(GuidebookEndToEnd, AWaitUsesNoCpu) {
  PtySession s(guidebook());
  ASSERT_TRUE(shows(s, kTitlePrompt));
  s.send("c ");
  ASSERT_TRUE(shows(s, kMenuHeader));
  const double before = s.cpuSeconds();
  s.pump(2s);
  EXPECT_LT(s.cpuSeconds() - before, 0.2) << "a busy wait (a fault check, not a timing target)";
}

}  // namespace
