// A console port for the review benchmarks: the space bar for every record, then Esc at the end of
// the file; a clock that never reaches the next minute, no sound, nothing presented.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "kit/console/port.hpp"

namespace bench {

class KeepEveryRecordPort : public con::Port {
 public:
  explicit KeepEveryRecordPort(long records) : spaces_(records) {}
  void present(const con::Screen&, int, int, bool) override {}
  con::Event wait(con::Clock::time_point) override { return next(); }
  con::Event waitForever() override { return next(); }
  con::Clock::time_point now() override {
    return con::Clock::time_point{} + std::chrono::hours(24 * 365 * 30);
  }
  void beginToneGroup() override {}
  void tone(double, double) override {}
  void finishTones() override {}
  void bell() override {}
  void enableMouse(bool) override {}
  void startProgram(const std::string&, const std::vector<std::string>&) override {}
  int callProgram(const std::string&, const std::vector<std::string>&) override { return -1; }

 private:
  con::Event next() {
    con::Event e;
    e.kind = con::Event::Kind::Key;
    e.key.assign(1, given_++ < spaces_ ? ' ' : '\x1b');
    return e;
  }
  long spaces_;
  long given_ = 0;
};

}  // namespace bench
