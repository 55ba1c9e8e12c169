// For the byte benchmarks of the built programs: a program in a pseudo-terminal taken from its menu
// to a screen, the bytes each character typed into a field brings, and the bytes a review sends to
// show each next record.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/pty_session.hpp"

namespace bench {

// The least, the middle and the largest of a run of timings; all zero for none.
struct Stats {
  double min, median, max;
};

inline Stats stats(std::vector<double> v) {
  if (v.empty()) return {0, 0, 0};
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

// Every screen with a clock redraws it when the minute turns, a few dozen bytes that would land in
// whatever step is being measured. Called before each measured step: when the turn is less than
// three seconds away, waits until it has passed.
inline void clearOfTheMinuteTurn() {
  using namespace std::chrono;
  const auto intoMinute = system_clock::now().time_since_epoch() % minutes(1);
  if (intoMinute > seconds(57))
    std::this_thread::sleep_for(minutes(1) - intoMinute + milliseconds(300));
}

// The program at path, started in dir, taken from its menu (known by its title) by one key to a
// screen showing text; null when either never shows.
inline std::unique_ptr<e2e::PtySession> programAt(const char* path,
                                                  const std::filesystem::path& dir,
                                                  const std::string& menuTitle,
                                                  const std::string& menuKey,
                                                  const std::string& text) {
  e2e::Launch launch(path);
  launch.cwd = dir.string();
  auto s = std::make_unique<e2e::PtySession>(launch);
  if (!s->waitForText(menuTitle)) return nullptr;
  clearOfTheMinuteTurn();
  s->send(menuKey);
  if (!s->waitForText(text)) return nullptr;
  s->settle(std::chrono::milliseconds(100));
  return s;
}

// Sends text one character at a time into the field at row, col; appends to bytes the bytes until
// the output is quiet after each. False when a character never shows.
inline bool typeInto(e2e::PtySession& s, int row, int col, const std::string& text,
                     std::vector<std::size_t>& bytes) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    clearOfTheMinuteTurn();
    const std::size_t mark = s.mark();
    s.send(std::string(1, text[i]));
    const std::string shown = text.substr(0, i + 1);
    if (!s.waitFor([&](const e2e::VirtualScreen& v) {
          return v.text(row, col, static_cast<int>(shown.size())) == shown;
        }))
      return false;
    s.settle(std::chrono::milliseconds(30));
    bytes.push_back(s.outputSince(mark).size());
  }
  return true;
}

// In a review showing the record named prefix + "0": the bytes sent for each space bar that shows
// the next record, prefix + "1" to prefix + (count - 1). Empty when a record never shows.
inline std::vector<std::size_t> nextRecordBytes(e2e::PtySession& s, const std::string& prefix,
                                                int count) {
  std::vector<std::size_t> bytes;
  for (int i = 1; i < count; ++i) {
    clearOfTheMinuteTurn();
    const std::size_t mark = s.mark();
    s.send(" ");
    if (!s.waitForText(prefix + std::to_string(i))) return {};
    s.settle(std::chrono::milliseconds(30));
    bytes.push_back(s.outputSince(mark).size());
  }
  return bytes;
}

}  // namespace bench
