// The terminal back end end to end: the console demo in a pseudo-terminal, its screen read back
// through libvterm, keys sent as terminals send them.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "kit/console/cp437.hpp"
#include "tests/e2e/console_demo.hpp"
#include "tests/e2e/pty_session.hpp"
#include "tests/test_dir.hpp"

namespace {

using namespace std::chrono_literals;
using e2e::Demo;
using e2e::Launch;
using e2e::PtySession;
using e2e::trimmed;
using e2e::VirtualScreen;

Launch demoWith(const std::string& term, const std::string& colorterm = "") {
  Launch l(CONSOLE_DEMO);
  l.term = term;
  l.colorterm = colorterm;
  return l;
}

TEST(TerminalEndToEnd, EveryGlyphOfCodePage437IsShown) {
  Demo d;
  ASSERT_TRUE(d.ready()) << d.s.screen().dump();
  for (int code = 0; code < 256; ++code) {
    e2e::CellView cell = d.s.screen().cell(2 + code / 64, 1 + code % 64);
    char32_t want = code == 0 ? U' ' : con::cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_EQ(cell.ch, want) << "code " << code;
    EXPECT_EQ(cell.width, 1) << "code " << code;
  }
  EXPECT_EQ(d.s.screen().bells(), 0) << "no glyph went out as a control code";
}

TEST(TerminalEndToEnd, ColourPairsAndBlinkingInEveryColourMode) {
  struct Case {
    const char* name;
    std::string term, colorterm;
    bool rgb;           // exact IBM colours as 24-bit values
    bool boldIsBright;  // 8 colours: 8-15 shown bold
  };
  const Case cases[] = {
      {"256-colour terminal", "xterm-256color", "", false, false},
      {"24-bit colour", "xterm-256color", "truecolor", true, false},
      {"24-bit colour (24bit)", "xterm-256color", "24bit", true, false},
      {"8 colours", "xterm", "", false, true},
      {"Linux console", "linux", "", false, true},
      {"unknown TERM falls back", "no-such-terminal-anywhere", "", false, false},
      {"TERM unset falls back", "", "", false, false},
  };
  for (const Case& c : cases) {
    Demo d(demoWith(c.term, c.colorterm));
    ASSERT_TRUE(d.ready()) << c.name << "\n" << d.s.screen().dump();
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 16; ++fg) {
        for (bool blink : {false, true}) {
          e2e::CellView cell = d.s.screen().cell(7 + bg, (blink ? 17 : 1) + fg);
          EXPECT_EQ(cell.ch, static_cast<char32_t>("0123456789ABCDEF"[fg]));
          EXPECT_EQ(cell.ibmFg(c.boldIsBright), fg) << c.name << " fg " << fg << " bg " << bg;
          EXPECT_EQ(cell.bg, bg) << c.name << " fg " << fg << " bg " << bg;
          EXPECT_EQ(cell.blink, blink) << c.name << " fg " << fg << " bg " << bg;
          EXPECT_EQ(cell.fgRgb, c.rgb) << c.name;
          EXPECT_EQ(cell.bgRgb, c.rgb) << c.name;
        }
      }
    }
  }
}

TEST(TerminalEndToEnd, AfterTheFirstScreenOnlyChangesAreSent) {
  Demo d;
  ASSERT_TRUE(d.ready());
  EXPECT_LE(d.s.output().size(), 6000u) << "the whole first screen";

  std::size_t mark = d.s.mark();
  d.s.send("c");  // one cell changes
  ASSERT_TRUE(d.s.waitFor([](const VirtualScreen& v) { return v.cell(22, 40).ch == U'1'; }));
  d.s.settle(100ms);
  std::string one = d.s.outputSince(mark);
  EXPECT_LE(one.size(), 20u) << "a move, the colours and one glyph";
  EXPECT_EQ(one.back(), '1');

  mark = d.s.mark();
  d.s.send("w");  // a wrong key: the bell, and nothing else
  d.s.settle(150ms);
  EXPECT_EQ(d.s.outputSince(mark), "\a");

  mark = d.s.mark();
  d.s.send("b");  // two tones: one bell
  ASSERT_TRUE(d.s.waitFor([&](const VirtualScreen&) { return d.lastKey() == "62"; }));
  d.s.settle(150ms);
  std::string beeped = d.s.outputSince(mark);
  EXPECT_EQ(std::count(beeped.begin(), beeped.end(), '\a'), 1) << "a group of tones is one bell";
}

TEST(TerminalEndToEnd, KeysAsTerminalsSendThemEvenSplitAcrossWrites) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::string key;
  };
  const Case cases[] = {
      {"lone Esc", {"\x1b"}, "1B"},
      {"up", {"\x1b[A"}, "00 48"},
      {"up, Esc apart", {"\x1b", "[A"}, "00 48"},
      {"ctrl+up in pieces", {"\x1b", "[", "1;5", "A"}, "00 48"},
      {"F1 (SS3) split", {"\x1bO", "P"}, "00 3B"},
      {"F5 split in its number", {"\x1b[1", "5~"}, "00 3F"},
      {"F12, Esc apart", {"\x1b", "[24~"}, "00 86"},
      {"Linux console F1 split", {"\x1b[", "[A"}, "00 3B"},
      {"delete split", {"\x1b[3", "~"}, "00 53"},
      {"page down", {"\x1b[6~"}, "00 51"},
      {"ctrl+a is a key", {"\x01"}, "01"},
      {"backspace 127", {"\x7f"}, "08"},
      {"enter", {"\r"}, "0D"},
  };
  Demo d;
  ASSERT_TRUE(d.ready());
  for (const Case& c : cases) {
    // The pieces of a key come well within 20 ms of each other; a machine too busy to keep to
    // that makes them separate keys, so such a try is made again.
    for (int attempt = 0;; ++attempt) {
      int before = d.keyCount();
      auto gap = d.s.sendChunks(c.chunks, 5ms);
      ASSERT_TRUE(d.s.waitFor([&](const VirtualScreen&) { return d.keyCount() > before; }))
          << c.name;
      d.s.pump(80ms);  // anything more would have come by now (a held Esc is due after 20 ms)
      if (gap > 12ms && attempt < 5) continue;
      EXPECT_EQ(d.keyCount(), before + 1) << c.name << ": one key, no stray Esc";
      EXPECT_EQ(d.lastKey(), c.key) << c.name;
      break;
    }
  }
}

TEST(TerminalEndToEnd, TypingUtf8GivesCodePage437AndRefusesTheRest) {
  Demo d;
  ASSERT_TRUE(d.ready());
  d.s.send("l");
  ASSERT_TRUE(d.s.waitForText("Type:"));
  int bells = d.s.screen().bells();
  d.s.send("\xC3\xA9 \xC3\xB1 \xC2\xA3 \xE2\x96\x91");  // é ñ £ ░
  d.s.send("\xE2\x82\xAC");                             // € is not in code page 437
  d.s.sendChunks({"\xC3", "\xA9"}, 5ms);  // é split (100 ms allowed for its 2nd byte)
  d.s.send("xy\x7f\b");                   // two backspaces, as 127 and as 8
  d.s.send("\x1b[D\x1b[DZ");              // two to the left, then Z
  d.s.send("\r");
  ASSERT_TRUE(d.s.waitFor([](const VirtualScreen& v) { return v.text(19, 1, 5) == "Line:"; }));
  ASSERT_TRUE(d.s.waitFor([](const VirtualScreen& v) { return v.text(19, 7, 3) != "   "; }));
  EXPECT_EQ(trimmed(d.s.screen().text(19, 7, 70)), "82 20 A4 20 9C 20 5A B0 82");
  EXPECT_GE(d.s.screen().bells(), bells + 1) << "the refused character was answered";
  EXPECT_TRUE(d.s.screen().text(18, 1, 20).find("é ñ £ Z░é") != std::string::npos)
      << d.s.screen().text(18, 1, 20);
}

TEST(TerminalEndToEnd, MousePressesOnlyWhileAsked) {
  Demo d;
  ASSERT_TRUE(d.ready());
  EXPECT_EQ(d.s.screen().mouseMode(), 0);
  d.s.send("m");
  ASSERT_TRUE(d.s.waitForText("Mouse: on"));
  EXPECT_NE(d.s.screen().mouseMode(), 0);
  d.s.send("\x1b[<0;10;5M\x1b[<0;10;5m");
  ASSERT_TRUE(d.s.waitForText("Mouse: 5,10"));
  d.s.send("\x1b[<2;11;6M");  // right button: nothing
  d.s.pump(100ms);
  EXPECT_TRUE(d.s.screen().contains("Mouse: 5,10"));
  d.s.send("m");
  ASSERT_TRUE(d.s.waitForText("Mouse: off"));
  EXPECT_EQ(d.s.screen().mouseMode(), 0);
}

TEST(TerminalEndToEnd, TheTerminalIsGivenBackOnEveryWayOut) {
  struct Case {
    const char* name;
    std::function<void(PtySession&)> end;
    bool signaled;  // else exits with `code`
    int code;       // exit code, or signal
    std::string stderrHas;
  };
  const Case cases[] = {
      {"normal end", [](PtySession& s) { s.send("q"); }, false, 0, ""},
      {"fatal report", [](PtySession& s) { s.send("f"); }, false, 3, "SAVE THIS NUMBER - 57\n"},
      {"exception", [](PtySession& s) { s.send("e"); }, false, 70, "demo failure"},
      {"SIGTERM", [](PtySession& s) { s.signal(SIGTERM); }, true, SIGTERM, ""},
      {"SIGHUP", [](PtySession& s) { s.signal(SIGHUP); }, true, SIGHUP, ""},
      {"SIGINT", [](PtySession& s) { s.signal(SIGINT); }, true, SIGINT, ""},
      {"SIGQUIT", [](PtySession& s) { s.signal(SIGQUIT); }, true, SIGQUIT, ""},
      {"abort", [](PtySession& s) { s.send("a"); }, true, SIGABRT, ""},
      {"SIGSEGV", [](PtySession& s) { s.signal(SIGSEGV); }, true, SIGSEGV, ""},
      {"SIGXCPU", [](PtySession& s) { s.signal(SIGXCPU); }, true, SIGXCPU, ""},
      {"SIGALRM", [](PtySession& s) { s.signal(SIGALRM); }, true, SIGALRM, ""},
      {"SIGUSR1", [](PtySession& s) { s.signal(SIGUSR1); }, true, SIGUSR1, ""},
      {"SIGUSR2", [](PtySession& s) { s.signal(SIGUSR2); }, true, SIGUSR2, ""},
      {"SIGPIPE", [](PtySession& s) { s.signal(SIGPIPE); }, true, SIGPIPE, ""},
      {"SIGVTALRM", [](PtySession& s) { s.signal(SIGVTALRM); }, true, SIGVTALRM, ""},
      {"SIGBUS", [](PtySession& s) { s.signal(SIGBUS); }, true, SIGBUS, ""},
      {"real-time signal", [](PtySession& s) { s.signal(SIGRTMIN + 3); }, true, SIGRTMIN + 3, ""},
  };
  test::TempDir dir;  // for any core file
  for (const Case& c : cases) {
    Launch l(CONSOLE_DEMO);
    l.cwd = dir.path().string();
    Demo d(l);
    ASSERT_TRUE(d.ready()) << c.name;
    EXPECT_TRUE(d.s.screen().altScreen());
    c.end(d.s);
    auto exit = d.s.waitExit();
    ASSERT_TRUE(exit) << c.name << " did not end";
    if (c.signaled) {
      // Under a sanitizer a crash is reported and ends with an exit code instead.
      bool sanitizerExit =
          (c.code == SIGSEGV || c.code == SIGBUS) && exit->exited && exit->code != 0;
      EXPECT_TRUE((exit->signaled && exit->signal == c.code) || sanitizerExit)
          << c.name << ": " << exit->describe();
    } else {
      EXPECT_TRUE(exit->exited && exit->code == c.code) << c.name << ": " << exit->describe();
    }
    EXPECT_EQ(e2e::restoredProblems(d.s), "") << c.name;
    const std::string& err = d.s.errorOutput();
    if (!c.stderrHas.empty()) {
      EXPECT_NE(err.find(c.stderrHas), std::string::npos) << c.name << ": " << err;
    } else if (!c.signaled) {
      EXPECT_EQ(err, "") << c.name;
    }
  }
}

TEST(TerminalEndToEnd, WhenTheTerminalGoesAwayTheProgramEnds) {
  {
    Demo d;  // SIGHUP as usual
    ASSERT_TRUE(d.ready());
    d.s.hangUp();
    auto exit = d.s.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->signaled && exit->signal == SIGHUP) << exit->describe();
  }
  // Under nohup there is no signal: the failing reads end it, instead of a loop on them.
  Launch l(CONSOLE_DEMO);
  l.ignoredSignals = {SIGHUP};
  Demo d(l);
  ASSERT_TRUE(d.ready());
  double before = d.s.cpuSeconds();
  d.s.hangUp();
  auto exit = d.s.waitExit();
  ASSERT_TRUE(exit) << "still running after the terminal went away, using "
                    << d.s.cpuSeconds() - before << " s CPU";
  EXPECT_TRUE(exit->exited && exit->code != 0) << exit->describe();
  EXPECT_NE(d.s.errorOutput().find("terminal was closed"), std::string::npos) << d.s.errorOutput();
}

TEST(TerminalEndToEnd, StoppedAndContinuedTheScreenComesBack) {
  Demo d;
  ASSERT_TRUE(d.ready());
  // The demo runs in a session of its own, an orphaned process group, which the system does not
  // stop for SIGTSTP: the terminal is given back and at once taken again, and the program goes on.
  std::size_t mark = d.s.mark();
  d.s.signal(SIGTSTP);
  ASSERT_TRUE(d.s.waitFor([&](const VirtualScreen&) {
    return d.s.outputSince(mark).find("CONSOLE DEMO") != std::string::npos;
  }));
  d.s.settle();
  EXPECT_TRUE(d.s.screen().altScreen());
  EXPECT_TRUE(d.s.screen().contains("q quit"));
  EXPECT_EQ(d.s.screen().cell(2, 2).ch, U'\u263A');
  d.s.send("x");
  ASSERT_TRUE(d.keysArrive(1)) << "keys are read again (raw modes back)";
  EXPECT_EQ(d.lastKey(), "78");

  // Stopped from outside (no chance to give the terminal back) and continued: drawn again whole,
  // since whatever ran in between may have drawn over it.
  mark = d.s.mark();
  d.s.signal(SIGSTOP);
  d.s.pump(50ms);
  d.s.signal(SIGCONT);
  ASSERT_TRUE(d.s.waitFor([&](const VirtualScreen&) {
    return d.s.outputSince(mark).find("CONSOLE DEMO") != std::string::npos;
  }));
  d.s.send("y");
  ASSERT_TRUE(d.keysArrive(1));
}

TEST(TerminalEndToEnd, ASmallWindowShowsANoticeUntilItIsLargeEnough) {
  Launch l(CONSOLE_DEMO);
  l.rows = 20;
  l.cols = 60;
  Demo d(l);
  ASSERT_TRUE(d.s.waitForText("Please enlarge the window to 80 x 24")) << d.s.screen().dump();
  ASSERT_TRUE(d.s.waitForText("press Esc")) << "the notice says how to leave";
  for (int row : {10, 11}) {  // two lines, each centred
    const std::string text = trimmed(d.s.screen().rowText(row));
    const int left = static_cast<int>(text.find_first_not_of(' '));
    const int right = 60 - static_cast<int>(text.size());
    EXPECT_LE(std::abs(left - right), 1) << "row " << row << ": " << text;
  }
  int bells = d.s.screen().bells();
  d.s.send("x");  // not for a screen the user cannot see
  ASSERT_TRUE(d.s.waitFor([&](const VirtualScreen& v) { return v.bells() > bells; }));

  d.s.resize(25, 80);
  ASSERT_TRUE(d.ready()) << d.s.screen().dump();
  EXPECT_FALSE(d.s.screen().contains("Please enlarge"));
  EXPECT_EQ(d.keyCount(), 0) << "the key pressed at the notice was not delivered";
  EXPECT_EQ(d.s.screen().cell(2, 2).ch, U'\u263A');

  for (auto [rows, cols] : {std::pair{25, 79}, std::pair{23, 80}}) {
    d.s.resize(rows, cols);
    ASSERT_TRUE(d.s.waitForText("Please enlarge")) << rows << "x" << cols;
  }
  d.s.resize(30, 100);
  ASSERT_TRUE(d.s.waitFor(
      [](const VirtualScreen& v) { return v.contains("q quit") && !v.contains("enlarge"); }));
  EXPECT_EQ(d.s.screen().cell(1, 1).bg, 1);
  EXPECT_EQ(d.s.screen().cell(1, 81).bg, e2e::kDefault) << "beyond 80 columns: the terminal's own";
  EXPECT_EQ(d.s.screen().cell(26, 1).bg, e2e::kDefault);
  d.s.send("k");
  ASSERT_TRUE(d.keysArrive(1));
}

// 80 x 24, the size most terminals open at: rows 1 to 24 of the screen, and everything works.
TEST(TerminalEndToEnd, TwentyFourRowsShowTheScreenAndWorkFully) {
  Launch l(CONSOLE_DEMO);
  l.rows = 24;
  Demo d(l);
  ASSERT_TRUE(d.ready()) << d.s.screen().dump();
  EXPECT_FALSE(d.s.screen().contains("enlarge"));
  EXPECT_EQ(d.s.screen().cell(1, 1).ch, U'C');
  EXPECT_EQ(d.s.screen().text(24, 1, 6), "q quit") << "row 24 whole, nothing of row 25 over it";
  EXPECT_EQ(d.s.screen().cell(24, 1).bg, 7);
  d.s.send("x");
  ASSERT_TRUE(d.keysArrive(1));
  EXPECT_EQ(d.lastKey(), "78");
  d.s.send("l");
  d.s.send("typed\r");
  ASSERT_TRUE(d.s.waitFor([&](const VirtualScreen& v) {
    return v.text(19, 7, 14) == "74 79 70 65 64";
  })) << d.s.screen().dump();
  EXPECT_EQ(d.s.screen().text(24, 1, 6), "q quit");
  d.s.send("q");
  auto exit = d.s.waitExit();
  ASSERT_TRUE(exit && exit->exited && exit->code == 0);
  EXPECT_EQ(e2e::restoredProblems(d.s), "");
}

// Below 80 x 24 the notice's Esc leaves as at the menu (the demo has no way out of its own, so it
// ends), and Ctrl-C ends the program as everywhere.
TEST(TerminalEndToEnd, FromTheNoticeEscLeavesAndCtrlCInterrupts) {
  for (const char* key : {"\x1b", "\x03"}) {
    Launch l(CONSOLE_DEMO);
    l.rows = 20;
    l.cols = 60;
    Demo d(l);
    ASSERT_TRUE(d.s.waitForText("Please enlarge"));
    d.s.send(key);
    auto exit = d.s.waitExit();
    ASSERT_TRUE(exit) << "still running";
    if (key[0] == '\x1b') {
      EXPECT_TRUE(exit->exited && exit->code == 0) << exit->describe();
    } else {
      EXPECT_TRUE(exit->signaled && exit->signal == SIGINT) << exit->describe();
    }
    EXPECT_EQ(e2e::restoredProblems(d.s), "");
  }
}

// Ctrl-C, Ctrl-Z and Ctrl-\ do what they do in every terminal program, run from a shell with job
// control as a user runs it.
TEST(TerminalEndToEnd, SignalKeysInterruptSuspendAndQuit) {
  test::TempDir dir;  // for any core file
  if (!std::filesystem::exists("/bin/bash")) GTEST_SKIP() << "no bash for job control";
  {
    // The shell's prompt and messages on the terminal (the harness takes standard error apart).
    Launch l(
        std::vector<std::string>{"/bin/sh", "-c", "exec /bin/bash --norc --noprofile -i 2>&1"});
    l.env.push_back({"PS1", "PROMPT$ "});
    Demo d(l);
    ASSERT_TRUE(d.s.waitForText("PROMPT$"));
    d.s.send(std::string(CONSOLE_DEMO) + "\r");
    ASSERT_TRUE(d.ready()) << d.s.screen().dump();

    // Suspended: the terminal given back to the shell; continued: the screen drawn again whole.
    d.s.send("\x1a");
    ASSERT_TRUE(d.s.waitForText("Stopped")) << d.s.screen().dump();
    EXPECT_FALSE(d.s.screen().altScreen());
    EXPECT_TRUE(d.s.screen().cursorVisible());
    std::size_t mark = d.s.mark();
    d.s.send("fg\r");
    ASSERT_TRUE(d.s.waitFor([&](const VirtualScreen& v) {
      return v.altScreen() && d.s.outputSince(mark).find("CONSOLE DEMO") != std::string::npos;
    })) << d.s.screen().dump();
    d.s.settle();
    EXPECT_EQ(d.s.screen().cell(2, 2).ch, U'\u263A');
    d.s.send("x");
    ASSERT_TRUE(d.keysArrive(1)) << "keys are read again (raw modes back)";

    // Interrupted: the terminal given back and status 130.
    d.s.send("\x03");
    ASSERT_TRUE(d.s.waitFor([](const VirtualScreen& v) { return !v.altScreen(); }));
    d.s.send("echo \"status $?\"\r");
    ASSERT_TRUE(d.s.waitForText("status 130")) << d.s.screen().dump();
    EXPECT_TRUE(d.s.screen().cursorVisible());
  }
  {
    Launch l(CONSOLE_DEMO);
    l.cwd = dir.path().string();
    Demo d(l);
    ASSERT_TRUE(d.ready());
    d.s.send("\x1c");
    auto exit = d.s.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->signaled && exit->signal == SIGQUIT) << exit->describe();
    EXPECT_EQ(e2e::restoredProblems(d.s), "");
  }
}

// A terminal that cannot place the cursor is refused, and one without an alternate screen is left
// with the cursor at the bottom-left in default colours and the normal character set.
TEST(TerminalEndToEnd, DumbTerminalsAreRefusedAndPlainOnesLeftAtTheBottomLeft) {
  {
    Demo d(demoWith("dumb"));
    auto exit = d.s.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->exited && exit->code == 1) << exit->describe();
    EXPECT_NE(d.s.errorOutput().find("\"dumb\" cannot place the cursor"), std::string::npos)
        << d.s.errorOutput();
    EXPECT_EQ(d.s.output().find('\x1b'), std::string::npos) << "nothing full-screen sent";
  }
  Launch l = demoWith("vt100");  // no alternate screen; a line-drawing set
  l.env.push_back({"LC_ALL", "C"});
  Demo d(l);
  ASSERT_TRUE(d.ready());
  d.s.send("q");
  ASSERT_TRUE(d.s.waitExit());
  EXPECT_EQ(d.s.screen().cursorRow(), 25);
  EXPECT_EQ(d.s.screen().cursorCol(), 1);
  EXPECT_EQ(d.s.screen().cell(25, 1).bg, e2e::kDefault);
  const std::string& out = d.s.output();
  ASSERT_NE(out.rfind('\x0e'), std::string::npos) << "lines drawn from the line-drawing set";
  EXPECT_GT(out.rfind('\x0f'), out.rfind('\x0e')) << "the normal character set at the end";
  EXPECT_EQ(d.s.screen().cell(24, 1).ch, U'q') << "the picture stays above";
  EXPECT_EQ(d.s.screen().cell(2 + 0xC4 / 64, 1 + 0xC4 % 64).ch, U'\u2500')
      << "a line, from the line-drawing set";
}

TEST(TerminalEndToEnd, RedirectedStandardOutputDoesNotMatter) {
  test::TempDir dir;
  Launch l(CONSOLE_DEMO);
  l.stdoutPath = (dir.path() / "out.txt").string();
  Demo d(l);
  ASSERT_TRUE(d.ready()) << d.s.screen().dump();
  d.s.send("q");
  ASSERT_TRUE(d.s.waitExit());
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "out.txt"), 0u);
}

TEST(TerminalEndToEnd, WithoutATerminalItSaysSoAndFails) {
  auto r = e2e::runWithoutTerminal({CONSOLE_DEMO});
  EXPECT_TRUE(r.status.exited && r.status.code != 0) << r.status.describe();
  EXPECT_NE(r.errorOutput.find("terminal"), std::string::npos) << r.errorOutput;
  EXPECT_EQ(r.errorOutput.find('\x1b'), std::string::npos) << "no terminal codes in the message";
}

TEST(TerminalEndToEnd, StartingAnotherProgramHandsTheTerminalOverOrTakesItBack) {
  test::TempDir dir;
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir.path() / name) << text;
    chmod((dir.path() / name).c_str(), 0755);
  };
  write("demo-next", "#!/bin/sh\necho started > started.txt\n");
  write("demo-broken", "this is no program\n");
  // Programs are started only from beside the running one: a copy of the demo sits with them.
  std::filesystem::copy_file(CONSOLE_DEMO, dir.path() / "console_demo");

  Launch l((dir.path() / "console_demo").string());
  l.cwd = dir.path().string();
  l.env = {{"PATH", "/usr/bin:/bin"}, {"DEMO_RUN", "demo-broken"}};
  {
    Demo d(l);
    ASSERT_TRUE(d.ready());
    d.s.send("r");
    ASSERT_TRUE(d.s.waitForText("Error: 75")) << d.s.screen().dump();
    EXPECT_TRUE(d.s.screen().altScreen()) << "taken back";
    EXPECT_TRUE(d.s.screen().contains("CONSOLE DEMO")) << "and drawn again";
    d.s.send("x");
    ASSERT_TRUE(d.keysArrive(1));
  }
  l.env[1].second = "demo-next";
  Demo d(l);
  ASSERT_TRUE(d.ready());
  d.s.send("r");
  auto exit = d.s.waitExit();
  ASSERT_TRUE(exit);
  EXPECT_TRUE(exit->exited && exit->code == 0) << exit->describe();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "started.txt"));
  EXPECT_EQ(e2e::restoredProblems(d.s), "") << "handed over as it was found";
}

TEST(TerminalEndToEnd, IdleTheProgramUsesNoCpu) {
  Demo d;
  ASSERT_TRUE(d.ready());
  double before = d.s.cpuSeconds();
  d.s.pump(2s);
  double used = d.s.cpuSeconds() - before;
  EXPECT_LT(used, 0.2) << "a busy wait (a fault check, not a timing target)";
}

}  // namespace
