// The one fixture that installs the scripted console for a test: a fresh ScriptedPort at a given
// local time (tests run in UTC), the console errors the program raised, and the console taken down
// again after the test, whatever it asserted. Also a guard that puts an environment variable back.
//
//   class MyTest : public test::ScriptedConsole {};
//   TEST_F(MyTest, Something) {
//     start();                      // 10 December 1992, 9:05:30
//     port->keys("a\r");
//     ...
//     EXPECT_EQ(codes, std::vector<int>{53});
//   }
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/console/console.hpp"
#include "kit/console/scripted_port.hpp"

namespace test {

using Tone = con::ScriptedPort::Tone;

class ScriptedConsole : public ::testing::Test {
 protected:
  // A fresh console at the given local time, replacing one a test installed before. With
  // recordErrors the console errors are collected in codes and the program goes on after them.
  void start(con::Clock::time_point at, bool recordErrors = false) {
    if (port) con::uninstall();
    auto p = std::make_unique<con::ScriptedPort>(at);
    port = p.get();
    con::install(std::move(p));
    if (recordErrors) con::setErrorHandler([this](int code) { codes.push_back(code); });
  }
  // 10 December 1992, at 9:05:30 unless told otherwise.
  void start(int hour = 9, int minute = 5, int second = 30) {
    start(con::localTime(1992, 12, 10, hour, minute, second));
  }
  void TearDown() override {
    if (port) con::uninstall();
    port = nullptr;
  }

  con::ScriptedPort* port = nullptr;
  std::vector<int> codes;
};

// Sets an environment variable for the guard's lifetime and puts the old value (or its absence)
// back when the guard goes, also when an assertion ended the test early.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace test
