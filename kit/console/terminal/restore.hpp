// Giving the terminal back from a signal handler: the one piece of the terminal back end that runs
// where almost nothing is allowed. While armed, a terminating signal (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT) or a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes the prepared restore bytes
// and sets the saved terminal modes back, then lets the signal take its course; SIGTSTP gives the
// terminal back before the process stops and SIGCONT takes it again. SIGWINCH and SIGCONT wake the
// waiting port through a pipe.
//
// Process-wide, like the signals themselves: one terminal at a time.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace con::term::restore {

// Installs the handlers; wakeFd is the write end of the port's wake-up pipe. Signals that were
// ignored when the program started (nohup) stay ignored.
void install(int wakeFd);
void uninstall();

// Sets what the handlers do: write leaveBytes to fd and set `saved`; after a stop, set `raw` and
// write enterBytes. Long texts are cut to the buffer's size.
void arm(int fd, const termios& saved, const termios& raw, std::string_view leaveBytes,
         std::string_view enterBytes);
void disarm();

// Writes all the bytes, or as many as fd takes before an error; async-signal-safe.
void writeAllOrGiveUp(int fd, const char* bytes, std::size_t length);

// Flags set by the handlers, taken (cleared) by the port.
bool takeResized();
bool takeContinued();

}  // namespace con::term::restore
