// Scenario tests of the reader: the whole program on the scripted console, keys and clicks from a
// script, and the screen, the tones and the mouse reporting checked afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "guidebook/reader.hpp"
#include "kit/console/console.hpp"
#include "kit/console/scripted_port.hpp"
#include "tests/screen_util.hpp"

namespace guide {

using Tone = con::ScriptedPort::Tone;
inline const std::vector<Tone> kPromptTone{{850, 1}};
inline const std::vector<Tone> kWrongKeyTune{{1260, 1}, {1530, 1}, {1260, 1}, {1530, 1},
                                             {1260, 1}, {1530, 1}, {1260, 1}};

inline std::vector<Tone> tones(std::initializer_list<std::vector<Tone>> parts) {
  std::vector<Tone> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

using test::at;

// The 62 columns of a page or menu line.
inline std::string line(int row) { return test::cells(row, 10, 62); }

class ReaderScenario : public ::testing::Test {
 protected:
  // A fresh console; mouse says whether the terminal reports mouse presses.
  void start(bool mouse = true) {
    if (port) con::uninstall();
    auto p = std::make_unique<con::ScriptedPort>(con::localTime(1992, 12, 10, 9, 5, 30));
    p->hasMouse = mouse;
    port = p.get();
    con::install(std::move(p));
  }
  // Started, and on to the selection menu by keys.
  void startAtMenu(bool mouse = true) {
    start(mouse);
    port->keys("c ");
  }
  void TearDown() override {
    if (port) con::uninstall();
    port = nullptr;
  }

  // Runs the reader until the script is used up (false) or the program ends (true).
  bool run() {
    try {
      runGuidebook();
    } catch (const con::ScriptEnd&) {
      return false;
    } catch (const con::ProgramEnd&) {
      return true;
    }
  }

  con::ScriptedPort* port = nullptr;
};

}  // namespace guide
