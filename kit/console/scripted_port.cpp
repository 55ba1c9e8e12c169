/*
 * Replays a queue of script steps as a terminal: wait and waitForever take steps from the front. A
 * timeout step moves the scripted clock, and an input step is handed over. Steps marked together
 * form one read, in which a key or refused character is given before a press. Starting a program
 * is recorded, then ends the run with ProgramEnd unless startFails is set.
 */
#include "kit/console/scripted_port.hpp"

#include <ctime>

#include "kit/console/console.hpp"

namespace con {

ScriptedPort::ScriptedPort(Clock::time_point start) : now_(start) {}

ScriptedPort& ScriptedPort::keys(std::string_view typed) {
  for (char c : typed) key(std::string(1, c));
  return *this;
}

ScriptedPort& ScriptedPort::key(const std::string& k) {
  Step s;
  s.event.kind = Event::Kind::Key;
  s.event.key = k;
  steps_.push_back(s);
  return *this;
}

ScriptedPort& ScriptedPort::click(int row, int col) {
  Step s;
  s.event.kind = Event::Kind::Mouse;
  s.event.press = {row, col};
  steps_.push_back(s);
  return *this;
}

ScriptedPort& ScriptedPort::refused() {
  Step s;
  s.event.kind = Event::Kind::Refused;
  steps_.push_back(s);
  return *this;
}

ScriptedPort& ScriptedPort::together() {
  // The first step has no earlier one to join, so a lone step is never marked.
  if (steps_.size() >= 2) steps_.back().withPrevious = true;
  return *this;
}

void ScriptedPort::forgetPresses() {
  // Only presses whose read has already come are dropped; presses still ahead in the script stay.
  std::erase_if(steps_,
                [](const Step& s) { return s.arrived && s.event.kind == Event::Kind::Mouse; });
}

// Takes the next input of the read at the front: a key before a press. The rest of that read has
// arrived with it.
Event ScriptedPort::takeInput() {
  // end is one past the last step of the front read.
  std::size_t end = 1;
  while (end < steps_.size() && steps_[end].withPrevious) ++end;
  std::size_t index = 0;
  // A press at the front yields to the first key or refused step of its read; otherwise the front
  // step is taken.
  if (steps_.front().event.kind == Event::Kind::Mouse) {
    for (std::size_t i = 1; i < end; ++i) {
      const Event::Kind k = steps_[i].event.kind;
      if (k == Event::Kind::Key || k == Event::Kind::Refused) {
        index = i;
        break;
      }
    }
  }
  // Every step of the read is marked as arrived, so forgetPresses can drop the presses left in it.
  for (std::size_t i = 0; i < end; ++i) steps_[i].arrived = true;
  Event e = steps_[index].event;
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(index));
  return e;
}

ScriptedPort& ScriptedPort::leave() {
  Step s;
  s.event.kind = Event::Kind::Leave;
  steps_.push_back(s);
  return *this;
}

ScriptedPort& ScriptedPort::advance(std::chrono::seconds by) {
  Step s;
  s.event.kind = Event::Kind::Timeout;
  s.advance = by;
  steps_.push_back(s);
  return *this;
}

Event ScriptedPort::take(Clock::time_point deadline, bool forever) {
  for (;;) {
    if (steps_.empty()) throw ScriptEnd{};
    Step& s = steps_.front();
    if (s.event.kind != Event::Kind::Timeout) return takeInput();
    // With now 0, a 10 s step and a 4 s deadline, the clock goes to 4 s and 6 s stay queued.
    if (!forever && now_ + s.advance >= deadline) {
      if (deadline > now_) {
        s.advance -= deadline - now_;
        now_ = deadline;
      }
      if (s.advance <= Clock::duration::zero()) steps_.pop_front();
      return Event{};
    }
    now_ += s.advance;
    steps_.pop_front();
  }
}

Event ScriptedPort::wait(Clock::time_point deadline) {
  if (deadline <= now_) {  // a poll: time does not move
    if (!steps_.empty() && steps_.front().event.kind != Event::Kind::Timeout) {
      emptyPolls_ = 0;
      return take(deadline, false);
    }
    // A program that polls this often with no input queued is treated as waiting past the script's
    // end.
    if (++emptyPolls_ > 100000) throw ScriptEnd{};
    return Event{};
  }
  emptyPolls_ = 0;
  return take(deadline, false);
}

Event ScriptedPort::waitForever() { return take(Clock::time_point::max(), true); }

void ScriptedPort::startProgram(const std::string& path,
                                const std::vector<std::string>& arguments) {
  started.push_back(path);
  startedWith.push_back(arguments);
  if (startFails) return;
  // A real start replaces the process, so the scripted program ends here with status 0.
  throw ProgramEnd{0, {}};
}

Clock::time_point localTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // -1 lets mktime decide whether daylight saving applies.
  tm.tm_isdst = -1;
  return Clock::from_time_t(std::mktime(&tm));
}

}  // namespace con
