// Scenario tests of a whole record program on the scripted console: the program's shell with its
// real forms, keys from a script, and the screen, tones and files checked afterwards.
//
//   class MyTest : public test::ShellScenario {};
//   TEST_F(MyTest, Something) {
//     start();
//     port->keys("a");                 // menu choice A
//     auto end = run(config);          // until the script runs out or the program ends
//     EXPECT_TRUE(end.scriptRanOut());
//   }
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "kit/console/console.hpp"
#include "kit/console/scripted_port.hpp"
#include "kit/shell.hpp"
#include "tests/scripted_console.hpp"
#include "tests/test_dir.hpp"

namespace test {

inline const std::vector<Tone> kPromptTone{{850, 1}};
inline const std::vector<Tone> kWrongKeyTune{{1260, 1}, {1530, 1}, {1260, 1}, {1530, 1},
                                             {1260, 1}, {1530, 1}, {1260, 1}};

// The eight rising tones of a record deleted in a review, 150 / hertz ticks each.
inline const std::vector<Tone> kDeleteTones{
    {550, 150.0 / 550}, {590, 150.0 / 590}, {630, 150.0 / 630}, {670, 150.0 / 670},
    {710, 150.0 / 710}, {750, 150.0 / 750}, {790, 150.0 / 790}, {830, 150.0 / 830}};

inline std::vector<Tone> concat(std::initializer_list<std::vector<Tone>> parts) {
  std::vector<Tone> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The lines line(from) to line(to), one after the other: a data file of numbered records.
template <class Line>
std::string numberedLines(int from, int to, Line line) {
  std::string all;
  for (int n = from; n <= to; ++n) all += line(n);
  return all;
}

// How a scripted run ended.
struct RunEnd {
  bool ended = false;  // the program ended (endProgram), rather than waiting for more script
  int status = 0;
  std::string message;
  bool scriptRanOut() const { return !ended; }
};

// The console comes from ScriptedConsole: start() gives a fresh one on 10 December 1992, at
// 9:05:30 unless told otherwise.
class ShellScenario : public ScriptedConsole {
 protected:
  // Runs the program from its start until the script is used up or the program ends.
  RunEnd run(const kit::ProgramConfig& config) {
    try {
      kit::runShell(config);
    } catch (const con::ScriptEnd&) {
      return {};
    } catch (const con::ProgramEnd& end) {
      return {true, end.status, end.message};
    }
  }

  // Types each field of a record as the user does: its text, then Enter.
  template <class Fields>
  void typeFields(const Fields& fields) {
    for (const std::string& field : fields) port->keys(field + "\r");
  }

  // The fatal error report's number on row 1, or "" when no report is shown.
  static std::string reportedCode() {
    std::string row;
    for (const auto& cell : con::screen()[0]) row += static_cast<char>(cell.ch);
    const std::string_view head = " SAVE THIS NUMBER - ";
    if (row.compare(0, head.size(), head) != 0) return {};
    const std::size_t end = row.find(' ', head.size());
    return row.substr(head.size(), end - head.size());
  }

  TempDir dir;
};

}  // namespace test
