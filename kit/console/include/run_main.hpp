// The body of every program's main: opens the terminal as the Console's port, runs the program and
// turns the way it ended into an exit status, with the terminal restored on every way out.
#pragma once

#include <functional>

namespace con {

// Returns the exit status. Without a terminal it says so on standard error and returns non-zero.
int runMain(const std::function<void()>& program);

}  // namespace con
