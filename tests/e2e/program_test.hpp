// A fixture for the end-to-end tests of the built programs: each test has a folder of its own, the
// programs start there, and a wait that fails puts the screen into the message.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/e2e/pty_session.hpp"
#include "tests/test_dir.hpp"

namespace e2e {

class ProgramTest : public ::testing::Test {
 protected:
  // The program at path, started in the test's folder.
  Launch launch(const char* program) const {
    Launch l(program);
    l.cwd = dir.path().string();
    return l;
  }
  std::filesystem::path at(const char* name) const { return dir.path() / name; }
  std::string file(const char* name) const { return test::readFile(at(name).string()); }
  bool exists(const char* name) const { return std::filesystem::exists(at(name)); }
  void write(const char* name, const std::string& bytes) const {
    test::writeFile(at(name).string(), bytes);
  }

  // Waits for a text on the screen.
  static void expectText(PtySession& s, std::string_view text) {
    ASSERT_TRUE(s.waitForText(text)) << "waiting for " << text << "\n" << s.screen().dump();
  }
  // L at the end of an entry form: waits until the form is blank again, which it is only after
  // the record was written.
  static void listAnother(PtySession& s) {
    s.send("l");
    ASSERT_TRUE(s.waitFor([](const VirtualScreen& v) { return !v.contains("L = LIST ANOTHER"); }))
        << s.screen().dump();
  }
  // Esc at the program's menu: with no parent program beside it, the program ends, and leaves the
  // terminal as it found it.
  static void leave(PtySession& s) {
    expectText(s, "A  - ENTER INFORMATION");
    s.send("\x1b");
    auto exit = s.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->describe(), "exit 0");
    EXPECT_EQ(restoredProblems(s), "");
  }
  // Kills the program as a crash or a power cut would, and waits until it is gone.
  static void kill(PtySession& s) {
    s.signal(SIGKILL);
    auto exit = s.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->signaled) << exit->describe();
  }

  test::TempDir dir;
};

}  // namespace e2e
