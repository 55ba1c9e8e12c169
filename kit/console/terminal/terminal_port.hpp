// The Console's port on a real terminal, opened through /dev/tty so that redirected standard input
// or output do not matter; where there is no /dev/tty to open (no controlling terminal, as under
// `su USER -c`), on standard input and output when both are terminals. It owns the terminal while
// it lives: raw modes, the alternate screen, autowrap off (the last cell never scrolls), cursor
// hidden unless the line editor shows it, and the progressive keyboard protocol where the terminal
// speaks it; its destructor, startProgram and the signal handlers give everything back.
//
// Ctrl-L is the terminal's own key: at any wait it repaints the whole screen, and no program sees
// it.
#pragma once

#include <termios.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/console/port.hpp"
#include "kit/console/terminal/capabilities.hpp"
#include "kit/console/terminal/key_decoder.hpp"
#include "kit/console/terminal/screen_writer.hpp"

namespace con::term {

// There is no terminal to run on; what() says why.
struct NoTerminal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TerminalPort final : public Port {
 public:
  // Throws NoTerminal when neither /dev/tty nor standard input and output are a terminal, or the
  // terminal cannot place the cursor.
  static std::unique_ptr<TerminalPort> open();
  ~TerminalPort() override;
  TerminalPort(const TerminalPort&) = delete;
  TerminalPort& operator=(const TerminalPort&) = delete;

  void present(const Screen& screen, int cursorRow, int cursorCol, bool cursorVisible) override;
  Event wait(Clock::time_point deadline) override;
  Event waitForever() override;
  Clock::time_point now() override { return Clock::now(); }
  void beginToneGroup() override;
  void tone(double hertz, double ticks) override;
  void finishTones() override;
  void bell() override;
  void enableMouse(bool on) override;
  void forgetPresses() override;
  bool mouseAvailable() const override { return caps_.mouse; }
  void startProgram(const std::string& path, const std::vector<std::string>& arguments) override;
  int callProgram(const std::string& path, const std::vector<std::string>& arguments) override;

  // The fewest rows that show the whole screen: row 25 is background only.
  static constexpr int kFewestRows = kRows - 1;
  // The notice shown while the window is smaller than 80 x 24; Esc there leaves the program.
  static constexpr const char* kTooSmall =
      "Please enlarge the window to 80 x 24 - or press Esc to leave the program";

 private:
  TerminalPort(int in, int out, const termios& saved, Capabilities caps);
  void enter();
  void leave() noexcept;
  void rearm();
  std::string enterBytes() const;
  std::string leaveBytes() const;
  Event waitUntil(const Clock::time_point* deadline);
  // The steps of a wait.
  void takeSignals();
  std::optional<Event> nextEvent();
  std::optional<Input> takeInput();
  std::optional<Event> eventFor(Input in);
  int pollTimeout(const Clock::time_point* deadline, bool due) const;
  void pollInput(int timeoutMs);
  void readInput();
  bool raiseSignalFor(const std::string& key);
  void updateSize();
  void redraw();
  void showNotice(int rows, int cols);
  void writeAll(const std::string& bytes);
  void flushBell();
  void ringDueBells(std::string& out);
  void syncMouse(std::string& out);

  int in_;   // read from
  int out_;  // written to; its modes are the terminal's
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  termios saved_;
  termios raw_{};
  Capabilities caps_;
  ScreenWriter writer_;
  KeyDecoder decoder_;
  std::deque<Input> inbox_;  // decoded, not yet taken
  Screen last_{};
  int lastRow_ = 1;
  int lastCol_ = 1;
  int windowRows_ = kRows;  // for leaving the cursor at the bottom-left
  bool lastCursorVisible_ = false;
  bool presented_ = false;
  bool bellPending_ = false;  // the line editor's refusal
  // Tone groups, each rung as one bell when the group before it has sounded to its end, or at once
  // when a key came after that group: the lengths of those not rung yet, and when the last one
  // rung falls quiet.
  std::deque<std::chrono::steady_clock::duration> toneGroups_;
  std::chrono::steady_clock::time_point quietAt_{};
  bool mouse_ = false;             // presses wanted
  bool mouseSent_ = false;         // what the terminal was last told
  bool keyboardProtocol_ = false;  // the disambiguating flag pushed
  bool tooSmall_ = false;
  bool lost_ = false;  // the terminal hung up
  bool entered_ = false;
};

}  // namespace con::term
