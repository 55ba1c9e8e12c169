// The platform under the Console: a screen to present, input to wait for, a clock, tones and the
// starting of another program. The Console core is written against this small interface so that
// the same program code runs on a real terminal and on a scripted one in tests.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/console/colors.hpp"

namespace con {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

// One character cell: a code page 437 byte and the IBM text colours (foreground 0-31, 16-31
// blinking; background 0-7).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = color::White;
  std::uint8_t bg = color::Black;
  friend bool operator==(const Cell&, const Cell&) = default;
};

using Row = std::array<Cell, kCols>;
using Screen = std::array<Row, kRows>;

// A left-button press on a cell, 1-based like every place on the screen.
struct MousePress {
  int row = 0;
  int col = 0;
  friend bool operator==(const MousePress&, const MousePress&) = default;
};

struct Event {
  // Leave: the user asked to leave where the program's screens cannot be seen (Esc at the notice
  // of a window too small to show them). Refused: a character was typed that code page 437 does
  // not have; no key can stand for it, so prompts answer it with the bell, but it ends a wait for
  // any key.
  enum class Kind { Timeout, Key, Mouse, Leave, Refused };
  Kind kind = Kind::Timeout;
  std::string key;  // "" never; one byte, or byte 0 and a scan code
  MousePress press;
};

using Clock = std::chrono::system_clock;

class Port {
 public:
  virtual ~Port() = default;

  // Makes the terminal show the screen and the cursor. Called before every wait.
  virtual void present(const Screen& screen, int cursorRow, int cursorCol, bool cursorVisible) = 0;

  // Waits for the next key or mouse press until the deadline; a deadline in the past polls. Of
  // the input that has come, keys are given before mouse presses.
  virtual Event wait(Clock::time_point deadline) = 0;

  // Waits with no deadline at all.
  virtual Event waitForever() = 0;

  virtual Clock::time_point now() = 0;

  // A tone of ticks/18.2 seconds. Tones follow one another. The tones of one tune, sounded one
  // straight after the other with nothing else done between them, are a group, which the console
  // begins with beginToneGroup. A port may play a group as one signal, but each group its own, one
  // group after the other; it must never hold the program up for longer than the tones last.
  virtual void beginToneGroup() = 0;
  virtual void tone(double hertz, double ticks) = 0;

  // Called as the program ends, after the last present: the tones sounded so far are heard to
  // their end, and what was presented is seen meanwhile (the fatal report and its tune).
  virtual void finishTones() = 0;

  // The short signal for a refused keystroke in the line editor.
  virtual void bell() = 0;

  // Whether mouse presses are wanted (only the reader uses them).
  virtual void enableMouse(bool on) = 0;

  // Forgets the mouse presses that have come but not been waited for, keeping the keys: a wait
  // that begins now acts only on presses made from now on.
  virtual void forgetPresses() {}

  // Whether the terminal can report mouse presses at all.
  virtual bool mouseAvailable() const { return false; }

  // Hands the terminal over and replaces this process with the program at path, given the
  // arguments after its name. Returns only when that failed, with the terminal taken back.
  virtual void startProgram(const std::string& path, const std::vector<std::string>& arguments) = 0;

  // Hands the terminal over to the program at path, waits until it ends and takes the terminal
  // back (the caller draws its screen anew). Returns the program's exit status (128 + the signal
  // that ended it), or -1 when it could not be started at all.
  virtual int callProgram(const std::string& path, const std::vector<std::string>& arguments) = 0;

  // The folder the suite's programs are looked for in: the running executable's own.
  virtual std::string programFolder();
};

}  // namespace con
