#include <gtest/gtest.h>
#include "pty_session.hpp"
TEST(Smoke, Starts) {
  e2e::PtySession s(e2e::Launch(CONSOLE_DEMO));
  ASSERT_TRUE(s.waitForText("CONSOLE DEMO")) << s.screen().dump();
  s.send("q");
  auto st = s.waitExit();
  ASSERT_TRUE(st);
  EXPECT_EQ(st->describe(), "exit 0");
  EXPECT_EQ(e2e::restoredProblems(s), "");
}
