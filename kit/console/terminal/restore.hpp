// Giving the terminal back from a signal handler: the one piece of the terminal back end that runs
// where almost nothing is allowed. The handled signals come from one table (restore.cpp). While
// armed, every signal that ends the process (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGALRM, SIGUSR1,
// SIGXCPU and the rest of the table, the real-time signals too) or a crash (SIGSEGV, SIGBUS, ...)
// writes the prepared restore bytes and sets the saved terminal modes back, then lets the signal
// take its course; SIGTSTP gives the terminal back before the process stops and SIGCONT takes it
// again. SIGWINCH and SIGCONT wake the waiting port through a pipe. SIGXFSZ is ignored, so that a
// write past the file-size limit fails (EFBIG) and is answered as a file error.
//
// Process-wide, like the signals themselves: one terminal at a time.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace con::term::restore {

// Installs the handlers; wakeFd is the write end of the port's wake-up pipe. Signals that were
// ignored when the program started (nohup) stay ignored. uninstall puts every disposition back as
// it was, as before another program is started (an ignored signal would be inherited).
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
