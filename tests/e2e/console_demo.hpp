// The console demo in a pseudo-terminal, as the terminal back end's end-to-end tests drive it:
// waited for until its first screen is whole, and its key panel (the last key's bytes, how many
// keys) read back. CONSOLE_DEMO, the demo's path, comes from the test's build.
#pragma once

#include <string>

#include "tests/e2e/pty_session.hpp"

namespace e2e {

// A screen text without the blanks that pad it to its field.
inline std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class Demo {
 public:
  explicit Demo(Launch launch = Launch(CONSOLE_DEMO)) : s(launch) {}
  bool ready() { return s.waitForText("q quit") && (s.settle(), true); }

  std::string lastKey() const { return trimmed(s.screen().text(17, 7, 60)); }
  int keyCount() const {
    const std::string digits = trimmed(s.screen().text(16, 7, 10));
    return digits.empty() ? 0 : std::stoi(digits);
  }
  // After input is sent: waits until the demo has counted `keys` more keys than it shows now.
  bool keysArrive(int keys) {
    int want = keyCount() + keys;
    return s.waitFor([&](const VirtualScreen&) { return keyCount() >= want; });
  }

  PtySession s;
};

}  // namespace e2e
