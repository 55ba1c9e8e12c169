// The terminal's own keys and questions end to end, on the console demo in a pseudo-terminal:
// Ctrl-L, a session without a controlling terminal, typing in a narrow locale, and the progressive
// keyboard protocol where the terminal speaks it (pushed once asked, popped on every way out) and
// where it does not (nothing changes).
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/e2e/console_demo.hpp"
#include "tests/e2e/pty_session.hpp"
#include "tests/test_dir.hpp"

namespace {

using e2e::Demo;
using e2e::Launch;
using e2e::PtySession;
using e2e::trimmed;
using e2e::VirtualScreen;

Launch withProtocol() {
  Launch l(CONSOLE_DEMO);
  l.keyboardProtocol = true;
  return l;
}

// Ready, and the disambiguating flag pushed in answer to the query.
bool readyWithProtocol(Demo& d) {
  return d.ready() && d.s.waitFor([&](const VirtualScreen&) { return d.s.keyboardDepth() == 1; });
}

TEST(TerminalKeys, CtrlLRepaintsTheWholeScreenAndNoProgramSeesIt) {
  struct Case {
    const char* name;
    Launch launch;
    std::string ctrlL;
  };
  const Case cases[] = {
      {"the control byte", Launch(CONSOLE_DEMO), "\x0c"},
      {"under the keyboard protocol", withProtocol(), "\x1b[108;5u"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Demo d(c.launch);
    ASSERT_TRUE(c.launch.keyboardProtocol ? readyWithProtocol(d) : d.ready());
    d.s.send("x");
    ASSERT_TRUE(d.keysArrive(1));
    // Another program wrote over the screen; the demo's writer does not know.
    d.s.scribble("\x1b[0m\x1b[2J\x1b[3;5HGARBAGE\x1b[40;37m");
    ASSERT_FALSE(d.s.screen().contains("CONSOLE DEMO"));
    d.s.send(c.ctrlL);
    ASSERT_TRUE(d.s.waitForText("CONSOLE DEMO")) << d.s.screen().dump();
    d.s.settle();
    EXPECT_FALSE(d.s.screen().contains("GARBAGE"));
    EXPECT_TRUE(d.s.screen().contains("q quit"));
    EXPECT_EQ(d.s.screen().cell(2, 2).ch, U'\u263A');
    EXPECT_EQ(d.s.screen().cell(7, 2).bg, 0) << "colours too";
    EXPECT_EQ(d.keyCount(), 1) << "the program never saw the key";
    EXPECT_EQ(d.lastKey(), "78");
    d.s.send("q");
    ASSERT_TRUE(d.s.waitExit());
    EXPECT_EQ(e2e::restoredProblems(d.s), "");
  }
}

TEST(TerminalKeys, WithoutAControllingTerminalItRunsOnStandardInputAndOutput) {
  Launch l(CONSOLE_DEMO);
  l.controllingTerminal = false;  // /dev/tty cannot be opened, as under `su USER -c`
  Demo d(l);
  ASSERT_TRUE(d.ready()) << d.s.screen().dump() << d.s.errorOutput();
  EXPECT_TRUE(d.s.screen().altScreen());
  d.s.send("\x1b[A");
  ASSERT_TRUE(d.keysArrive(1));
  EXPECT_EQ(d.lastKey(), "00 48");
  d.s.send("q");
  auto exit = d.s.waitExit();
  ASSERT_TRUE(exit);
  EXPECT_TRUE(exit->exited && exit->code == 0) << exit->describe();
  EXPECT_EQ(e2e::restoredProblems(d.s), "");
  EXPECT_EQ(d.s.errorOutput(), "");
}

// Typed bytes are the locale's characters: in an ISO-8859-1 locale 0xE9 is e acute (code page 437
// 0x82), and 0xA4 (the currency sign) is no key.
TEST(TerminalKeys, TypedBytesAreReadInTheLocalesCharacterSet) {
  {
    // The C locale's set is plain ASCII: no byte from 0x80 up is a character of it, so a UTF-8
    // terminal's characters are still taken.
    Launch l(CONSOLE_DEMO);
    l.env = {{"LC_ALL", "C"}};
    Demo d(l);
    ASSERT_TRUE(d.s.waitForText("CONSOLE DEMO")) << d.s.errorOutput();
    d.s.settle();
    d.s.send("\xC3\xA9");
    ASSERT_TRUE(d.keysArrive(1));
    EXPECT_EQ(d.lastKey(), "82");
  }
  test::TempDir dir;
  const std::string locales = (dir.path() / "locales").string();
  std::filesystem::create_directory(locales);
  const std::string make =
      "localedef -i en_US -f ISO-8859-1 '" + locales + "/en_US.ISO-8859-1' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no ISO-8859-1 locale can be made here";
  Launch l(CONSOLE_DEMO);
  l.env = {{"LOCPATH", locales}, {"LC_ALL", "en_US.ISO-8859-1"}};
  Demo d(l);
  ASSERT_TRUE(d.s.waitForText("CONSOLE DEMO")) << d.s.errorOutput();
  d.s.settle();
  d.s.send("\xE9");
  ASSERT_TRUE(d.keysArrive(1)) << d.s.screen().dump();
  EXPECT_EQ(d.lastKey(), "82");
  d.s.send(
      "\xA4"
      "z");
  ASSERT_TRUE(d.keysArrive(1));
  EXPECT_EQ(d.lastKey(), "7A") << "the currency sign is no key";
  EXPECT_EQ(d.keyCount(), 2);
  d.s.send("l");
  ASSERT_TRUE(d.s.waitForText("Type:"));
  const int bells = d.s.screen().bells();
  d.s.send("\xA4\xE9\xFC\r");  // currency sign, e acute, u umlaut
  ASSERT_TRUE(d.s.waitFor([](const VirtualScreen& v) { return v.text(19, 7, 3) != "   "; }));
  EXPECT_EQ(trimmed(d.s.screen().text(19, 7, 70)), "82 81");
  EXPECT_EQ(d.s.screen().bells(), bells + 1) << "the line editor rings for the currency sign";
  d.s.send("q");
  ASSERT_TRUE(d.s.waitExit());
}

TEST(TerminalKeys, TheKeyboardProtocolIsAskedForBeforeTheDeviceAttributes) {
  Demo d(withProtocol());
  ASSERT_TRUE(readyWithProtocol(d));
  const std::string& out = d.s.output();
  const auto query = out.find("\x1b[?u");
  ASSERT_NE(query, std::string::npos);
  EXPECT_LT(query, out.find("\x1b[c"));
  EXPECT_EQ(d.s.keyboardPushes(), 1);
  EXPECT_EQ(d.keyCount(), 0) << "no byte of the answers is a key";
  // Esc, Alt keys and Ctrl keys as the terminal now sends them.
  const std::pair<std::string, std::string> keys[] = {
      {"\x1b[27u", "1B"},   {"\x1b[97;3u", "00 1E"}, {"\x1b[120;4u", "00 2D"},
      {"\x1b[97;5u", "01"}, {"\x1b[25~", "00 FF"},   {"\x1b[57376u", "00 FF"},
      {"\x1b[13u", "0D"},   {"\x1b[A", "00 48"},
  };
  for (const auto& [bytes, key] : keys) {
    d.s.send(bytes);
    ASSERT_TRUE(d.keysArrive(1)) << key;
    EXPECT_EQ(d.lastKey(), key);
  }
}

TEST(TerminalKeys, WhereTheTerminalDoesNotAnswerNothingChanges) {
  Demo d;  // libvterm answers the device attributes only
  ASSERT_TRUE(d.ready());
  d.s.send("\x1b");
  ASSERT_TRUE(d.keysArrive(1));
  EXPECT_EQ(d.lastKey(), "1B");
  d.s.send(
      "\x1b"
      "b");
  ASSERT_TRUE(d.keysArrive(1));
  EXPECT_EQ(d.lastKey(), "00 30") << "Alt+B the old way";
  EXPECT_EQ(d.keyCount(), 2) << "no byte of the device attributes' answer is a key";
  EXPECT_EQ(d.s.output().find("\x1b[>"), std::string::npos) << "nothing pushed";
  EXPECT_EQ(d.s.output().find("\x1b[<u"), std::string::npos) << "nothing popped";
}

TEST(TerminalKeys, TheKeyboardProtocolIsPoppedOnEveryWayOut) {
  struct Case {
    const char* name;
    std::function<void(PtySession&)> end;
    int signal;  // 0: an exit
  };
  const Case cases[] = {
      {"normal end", [](PtySession& s) { s.send("q"); }, 0},
      {"fatal report", [](PtySession& s) { s.send("f"); }, 0},
      {"exception", [](PtySession& s) { s.send("e"); }, 0},
      {"SIGTERM", [](PtySession& s) { s.signal(SIGTERM); }, SIGTERM},
      {"SIGHUP", [](PtySession& s) { s.signal(SIGHUP); }, SIGHUP},
      {"SIGQUIT", [](PtySession& s) { s.signal(SIGQUIT); }, SIGQUIT},
      {"abort", [](PtySession& s) { s.send("a"); }, SIGABRT},
      // Ctrl+C and Ctrl+\ come as keys under the protocol: they still interrupt and quit.
      {"Ctrl+C", [](PtySession& s) { s.send("\x1b[99;5u"); }, SIGINT},
      {"Ctrl+\\", [](PtySession& s) { s.send("\x1b[92;5u"); }, SIGQUIT},
  };
  test::TempDir dir;  // for any core file
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch l = withProtocol();
    l.cwd = dir.path().string();
    Demo d(l);
    ASSERT_TRUE(readyWithProtocol(d));
    c.end(d.s);
    auto exit = d.s.waitExit();
    ASSERT_TRUE(exit);
    if (c.signal != 0) {
      EXPECT_TRUE(exit->signaled && exit->signal == c.signal) << exit->describe();
    } else {
      EXPECT_TRUE(exit->exited) << exit->describe();
    }
    EXPECT_EQ(d.s.keyboardDepth(), 0);
    EXPECT_EQ(e2e::restoredProblems(d.s), "");
    const std::string& out = d.s.output();
    EXPECT_LT(out.rfind("\x1b[<u"), out.rfind("\x1b[?1049l"))
        << "popped before the alternate screen is left";
  }
}

TEST(TerminalKeys, StartingAnotherProgramPopsTheKeyboardProtocolAndAFailedStartPushesItAgain) {
  test::TempDir dir;
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir.path() / name) << text;
    std::filesystem::permissions(dir.path() / name, std::filesystem::perms::owner_all);
  };
  write("demo-next", "#!/bin/sh\nexit 0\n");
  write("demo-broken", "this is no program\n");
  std::filesystem::copy_file(CONSOLE_DEMO, dir.path() / "console_demo");
  Launch l((dir.path() / "console_demo").string());
  l.cwd = dir.path().string();
  l.keyboardProtocol = true;
  l.env = {{"PATH", "/usr/bin:/bin"}, {"DEMO_RUN", "demo-broken"}};
  {
    Demo d(l);
    ASSERT_TRUE(readyWithProtocol(d));
    d.s.send("r");
    ASSERT_TRUE(d.s.waitForText("Error: 75")) << d.s.screen().dump();
    EXPECT_EQ(d.s.keyboardDepth(), 1) << "taken back, the flag pushed again";
    EXPECT_EQ(d.s.keyboardPushes(), 2);
    d.s.send("\x1b[27u");
    ASSERT_TRUE(d.keysArrive(1));
    EXPECT_EQ(d.lastKey(), "1B");
  }
  l.env[1].second = "demo-next";
  Demo d(l);
  ASSERT_TRUE(readyWithProtocol(d));
  d.s.send("r");
  auto exit = d.s.waitExit();
  ASSERT_TRUE(exit);
  EXPECT_TRUE(exit->exited && exit->code == 0) << exit->describe();
  EXPECT_EQ(e2e::restoredProblems(d.s), "") << "handed over with the terminal's own keyboard mode";
}

TEST(TerminalKeys, SuspendedTheKeyboardProtocolIsPoppedAndPushedAgainWhenContinued) {
  Demo d(withProtocol());
  ASSERT_TRUE(readyWithProtocol(d));
  // The demo's process group is orphaned: the system does not stop it, so the terminal is given
  // back and at once taken again, as after a real suspension.
  const std::size_t mark = d.s.mark();
  d.s.signal(SIGTSTP);
  ASSERT_TRUE(d.s.waitFor([&](const VirtualScreen&) { return d.s.keyboardPushes() == 2; }));
  const std::string since = d.s.outputSince(mark);
  const auto pop = since.find("\x1b[<u");
  ASSERT_NE(pop, std::string::npos);
  EXPECT_LT(pop, since.find("\x1b[>1u"));
  EXPECT_EQ(d.s.keyboardDepth(), 1);
  d.s.send("\x1b[27u");
  ASSERT_TRUE(d.keysArrive(1));
  EXPECT_EQ(d.lastKey(), "1B");

  // Ctrl+Z as a key under the protocol suspends the same way.
  d.s.send("\x1b[122;5u");
  ASSERT_TRUE(d.s.waitFor([&](const VirtualScreen&) { return d.s.keyboardPushes() == 3; }));
  d.s.settle();  // drawn again whole
  EXPECT_EQ(d.s.keyboardDepth(), 1);
  EXPECT_EQ(d.keyCount(), 1) << "the program never saw Ctrl+Z";
  d.s.send("q");
  ASSERT_TRUE(d.s.waitExit());
  EXPECT_EQ(e2e::restoredProblems(d.s), "");
}

}  // namespace
