// The console's program-wide state, shared by the parts of the core; not for programs.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "console.hpp"

namespace con {

struct OpenFile {
  enum class Mode { Closed, Output, Append, Input };
  Mode mode = Mode::Closed;
  int fd = -1;
  std::string name;
  // Input buffer: the whole rest of a read is kept small by reading in blocks.
  std::string buffer;
  std::size_t pos = 0;
  bool eof = false;
};

struct State {
  std::unique_ptr<Port> port;
  ErrorHandler handler;
  Screen screen{};
  int row = 1;
  int col = 1;
  std::uint8_t fg = color::White;
  std::uint8_t bg = color::Black;
  bool cursorVisible = false;
  std::function<void()> minuteRoutine;
  std::function<void()> wayOut;
  Clock::time_point nextMinute{};
  bool inMinuteRoutine = false;
  OpenFile files[3];  // numbers 1 and 2; 0 unused
};

State& state();
// The installed port; programs reach it only through the console's own calls.
Port& port();
void runMinuteIfDue();
void putText(std::string_view text);
void setCursorVisible(bool visible);

}  // namespace con
