// A Console port for tests: keys and mouse presses come from a script, the clock moves only when
// the script says so, and tones, bells and started programs are recorded.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/console/port.hpp"

namespace con {

// Thrown when a program waits for input that the script does not hold: the scenario is over.
struct ScriptEnd {};

class ScriptedPort : public Port {
 public:
  struct Tone {
    double hertz;
    double ticks;
    friend bool operator==(const Tone&, const Tone&) = default;
  };

  explicit ScriptedPort(Clock::time_point start);

  // Script steps, taken in order.
  ScriptedPort& keys(std::string_view typed);  // one key per byte
  ScriptedPort& key(const std::string& k);     // one key, extended keys too
  ScriptedPort& click(int row, int col);
  ScriptedPort& refused();  // a character typed that no key stands for (not in code page 437)
  ScriptedPort& leave();    // the user leaves where the screen cannot be seen (a small window)
  // The step added last came in the same read as the one before it: once that one is taken, it is
  // already there (forgetPresses drops it if it is a press), and a key among them comes first.
  ScriptedPort& together();
  ScriptedPort& advance(std::chrono::seconds by);  // the clock moves on while the program waits
  bool scriptDone() const { return steps_.empty(); }

  std::vector<Tone> tones;
  std::vector<std::size_t> toneGroups;       // where in tones each group begins
  std::optional<std::size_t> tonesFinished;  // how many tones there were when the program ended
  Screen presented{};                        // the screen as last presented
  int bells = 0;
  std::vector<std::string> started;                   // the paths of started programs
  std::vector<std::vector<std::string>> startedWith;  // and the arguments of each
  bool startFails = false;          // startProgram returns as if the program could not be run
  std::vector<std::string> called;  // callProgram's paths; each comes back with callStatus
  int callStatus = 0;
  // Where the suite's programs are looked for; unset: beside the test's executable, as in a
  // program.
  std::optional<std::string> programs;
  int presents = 0;
  bool mouseEnabled = false;
  bool hasMouse = true;  // a terminal that reports mouse presses

  void present(const Screen& screen, int, int, bool) override {
    presented = screen;
    ++presents;
  }
  Event wait(Clock::time_point deadline) override;
  Event waitForever() override;
  Clock::time_point now() override { return now_; }
  void beginToneGroup() override { toneGroups.push_back(tones.size()); }
  void tone(double hertz, double ticks) override { tones.push_back({hertz, ticks}); }
  void finishTones() override { tonesFinished = tones.size(); }
  void bell() override { ++bells; }
  void enableMouse(bool on) override { mouseEnabled = on && hasMouse; }
  void forgetPresses() override;
  bool mouseAvailable() const override { return hasMouse; }
  void startProgram(const std::string& path, const std::vector<std::string>& arguments) override;
  int callProgram(const std::string& path, const std::vector<std::string>&) override {
    called.push_back(path);
    return callStatus;
  }
  std::string programFolder() override { return programs ? *programs : Port::programFolder(); }

 private:
  struct Step {
    Event event;
    Clock::duration advance{};
    bool withPrevious = false;  // came in one read with the step before
    bool arrived = false;       // its read has come: a step of it was taken
  };
  Event takeInput();
  Event take(Clock::time_point deadline, bool forever);

  std::deque<Step> steps_;
  Clock::time_point now_;
  int emptyPolls_ = 0;
};

// A point in local time, for scripted clocks (tests run with TZ=UTC).
Clock::time_point localTime(int year, int month, int day, int hour, int minute, int second = 0);

}  // namespace con
