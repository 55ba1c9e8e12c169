// The console's program-wide state, shared by the parts of the core; not for programs.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/console/console.hpp"

namespace con {

struct OpenFile {
  enum class Mode { Closed, Output, Append, Input };
  Mode mode = Mode::Closed;
  int fd = -1;
  std::string name;
  // A new data file opened under the scratch name (A): it takes this name in one step once its
  // first line is on the disk; closed before that, it is dropped. Empty once it has.
  std::string takesName;
  // Input buffer: the whole rest of a read is kept small by reading in blocks.
  std::string buffer;
  std::size_t pos = 0;
  bool eof = false;
  // Where reading stands, for the report on a damaged file (see readPlace).
  int line = 1;
  int lastFilledLine = 0;
  bool afterCR = false;  // the last byte read was a CR: an LF next ends no further line
  // The data file a scratch file is made to replace: until it does, that file is unchanged,
  // whatever becomes of this one. Empty once it has.
  std::string replaces;
};

// What a failing file operation was doing, for the fatal report on standard error.
struct FileFailure {
  std::string operation;  // "opening for input", "writing a record", ...
  std::string name;       // the file's name
  std::string reason;     // the system's reason
  // A data file the failure left as it was (a scratch file meant to replace it failed), so that
  // the report can say so rather than call its records lost.
  std::string unchanged;
};

// The check sees a name the compiler makes for the screen array's initializer, none of ours.
struct State {  // NOLINT(bugprone-reserved-identifier)
  std::unique_ptr<Port> port;
  ErrorHandler handler;
  std::optional<Damaged> damaged;  // see takeDamaged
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
  bool inToneGroup = false;            // the last console operation was a tone
  OpenFile files[3];                   // numbers 1 and 2; 0 unused
  std::optional<FileFailure> failure;  // set by a file operation just before it raises
  std::optional<FileFailure> raised;   // the failure behind the latest console error, if a file's
  std::string confirmed;  // a record line handed over to be written and not written yet
  int folderLock = -1;    // the open lock file while the folder is held
  std::optional<FolderUse> folderUse;
};

State& state();
// The installed port; programs reach it only through the console's own calls.
Port& port();
// Where every console operation begins: runs the minute routine when its minute has come, and ends
// the tone group under way (any operation but a tone does).
void runMinuteIfDue();
void putText(std::string_view text);
void setCursorVisible(bool visible);
// One wait of the program, as waitInput's: the minute routine when due, the screen presented, then
// the next input until the deadline or the next minute, whichever comes first (a Timeout event
// then). A request to leave is answered with the way out and ends the program.
Event waitUntil(Clock::time_point deadline);
// Raises the console error of a failing file operation, remembering what failed and why for the
// report on standard error: from the system's error number, or with a code and reason of its own.
void failFile(int error, std::string_view operation, std::string_view name);
void failFile(int code, std::string_view operation, std::string_view name, std::string reason);

}  // namespace con
