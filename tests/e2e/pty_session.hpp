// A built program run in a pseudo-terminal, its output shown on a VirtualScreen: what end-to-end
// tests drive. Keys are sent as a terminal sends them (escape sequences, UTF-8, split writes); the
// screen, the raw bytes, standard error, CPU time, terminal modes and the exit are there to check.
//
//   e2e::Launch launch(CONSOLE_DEMO);
//   launch.colorterm = "truecolor";
//   e2e::PtySession s(launch);
//   ASSERT_TRUE(s.waitForText("CONSOLE DEMO"));
//   s.send("\x1b[A");
//   ASSERT_TRUE(s.waitFor([](const e2e::VirtualScreen& v) { return v.contains("00 48"); }));
//   s.send("q");
//   auto exit = s.waitExit();
//   EXPECT_EQ(e2e::restoredProblems(s), "");
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/virtual_screen.hpp"

namespace e2e {

using namespace std::chrono_literals;

// Generous: machines under sanitizers and parallel test runs are slow. Waits end as soon as what
// they wait for is there.
inline constexpr std::chrono::milliseconds kPatience = 15s;

struct Launch {
  Launch(std::string program) : argv{std::move(program)} {}
  Launch(std::vector<std::string> programAndArguments) : argv(std::move(programAndArguments)) {}

  std::vector<std::string> argv;        // argv[0] is the program's path
  std::string term = "xterm-256color";  // "" leaves TERM unset
  std::string colorterm;                // "" leaves COLORTERM unset
  int rows = 25;
  int cols = 80;
  std::string cwd;                                       // "" for the current directory
  std::vector<std::pair<std::string, std::string>> env;  // set on top of this process's environment
  std::string stdoutPath;           // standard output to this file instead of the terminal
  std::vector<int> ignoredSignals;  // ignored from the start, as under nohup
  // false: the program's session has no controlling terminal (as under `su USER -c`); the
  // terminal is only its standard input and output.
  bool controllingTerminal = true;
  // The terminal speaks the progressive keyboard protocol: it answers "CSI ? u" with its flags
  // (before the device attributes, as such terminals do) and keeps the flags pushed and popped.
  bool keyboardProtocol = false;
};

struct ExitStatus {
  bool exited = false;  // exit() with code
  int code = -1;
  bool signaled = false;  // killed by signal
  int signal = 0;
  std::string describe() const;
};

class PtySession {
 public:
  explicit PtySession(const Launch& launch);
  ~PtySession();  // a child still running is killed
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t pid() const { return pid_; }
  const VirtualScreen& screen() const { return *screen_; }

  // Input, written as one write each.
  void send(std::string_view bytes);
  // Each chunk a write of its own, `gap` apart (output is read meanwhile). Returns the longest
  // gap there really was: on a busy machine it can be longer than asked.
  std::chrono::milliseconds sendChunks(const std::vector<std::string>& chunks,
                                       std::chrono::milliseconds gap);

  // Reads output until pred holds; false when it did not within the timeout.
  bool waitFor(const std::function<bool(const VirtualScreen&)>& pred,
               std::chrono::milliseconds timeout = kPatience);
  bool waitForText(std::string_view utf8, std::chrono::milliseconds timeout = kPatience);
  // Reads output for this long.
  void pump(std::chrono::milliseconds duration);
  // Reads output until none has come for `quiet`.
  void settle(std::chrono::milliseconds quiet = 200ms,
              std::chrono::milliseconds timeout = kPatience);

  // Every byte the program wrote to the terminal, and those since a mark.
  const std::string& output() const { return output_; }
  std::size_t mark() const { return output_.size(); }
  std::string outputSince(std::size_t mark) const { return output_.substr(mark); }
  // When the last output byte arrived.
  std::chrono::steady_clock::time_point lastOutputAt() const { return lastOutputAt_; }

  // What the program wrote to standard error (a pipe, not the terminal).
  const std::string& errorOutput();

  // User plus system CPU time of the program so far, from /proc.
  double cpuSeconds() const;

  void signal(int sig);
  // Writes bytes to the emulated terminal's screen behind the program's back, as another program
  // writing to the same terminal would.
  void scribble(std::string_view bytes);

  // The keyboard protocol's stack of pushed flags (Launch::keyboardProtocol): how deep it is, and
  // how many pushes there were in all.
  int keyboardDepth() const { return static_cast<int>(keyboardStack_.size()); }
  int keyboardPushes() const { return keyboardPushes_; }

  // Changes the window size; the kernel sends SIGWINCH.
  void resize(int rows, int cols);
  // Closes the terminal's other end, as when a terminal window is closed or a connection drops:
  // the program's session gets SIGHUP and its reads fail from then on.
  void hangUp();

  // Reads output until the program has ended; nullopt if it did not within the timeout.
  std::optional<ExitStatus> waitExit(std::chrono::milliseconds timeout = kPatience);
  bool running();

  // The pseudo-terminal's modes now, and as they were before the program started.
  termios modes() const;
  const termios& initialModes() const { return initialModes_; }

 private:
  bool readSome(int timeoutMs);
  std::string keyboardAnswers(std::string_view output);

  bool keyboardProtocol_ = false;
  std::string keyboardScan_;  // output not yet looked at for the protocol's sequences
  std::vector<int> keyboardStack_;
  int keyboardPushes_ = 0;

  pid_t pid_ = -1;
  int master_ = -1;
  int errRead_ = -1;
  bool masterClosed_ = false;
  std::optional<ExitStatus> exit_;
  termios initialModes_{};
  std::unique_ptr<VirtualScreen> screen_;
  std::string output_;
  std::string stderr_;
  std::chrono::steady_clock::time_point lastOutputAt_{};
};

// What is wrong with the terminal a program left behind: still on the alternate screen, cursor
// hidden, mouse reporting on, autowrap or colours not given back, modes not restored, keyboard
// protocol flags left pushed; "" when it was given back whole.
std::string restoredProblems(const PtySession& session);

// Runs a program with no terminal at all: a new session without a controlling terminal, standard
// input /dev/null, standard output a pipe (or the file stdoutPath names). Returns its exit,
// standard output and standard error.
struct Detached {
  ExitStatus status;
  std::string output;
  std::string errorOutput;
};
Detached runWithoutTerminal(const std::vector<std::string>& argv,
                            std::chrono::milliseconds timeout = kPatience,
                            const std::string& stdoutPath = "");

}  // namespace e2e
