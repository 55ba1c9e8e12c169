// The Console core: the cell model, cursor and colours, keys, the minute routine, tones, program
// start and end, and the dispatch of console errors. Files live in files.cpp, the line editor in
// line_editor.cpp.
#include "kit/console/console.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "kit/console/console_state.hpp"

namespace con {

std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string upperKey(const std::string& key) { return key.size() == 1 ? upperCase(key) : key; }

namespace {
State g_state;
}

State& state() { return g_state; }

void install(std::unique_ptr<Port> p) {
  closeAll();
  releaseFolder();
  g_state = State{};
  g_state.port = std::move(p);
}

void uninstall() {
  closeAll();
  releaseFolder();
  g_state.port.reset();
}

Port& port() {
  if (!g_state.port) throw std::logic_error("console used before install");
  return *g_state.port;
}

void setErrorHandler(ErrorHandler handler) { g_state.handler = std::move(handler); }

namespace {
void presentScreen();
}

namespace {

// The failure behind a fatal report, in words for standard error.
std::string failureText(const FileFailure& f) {
  return (f.name.empty() ? f.operation : f.name + ": " + f.operation) + ": " + f.reason;
}

}  // namespace

void endProgram(int status, std::string message) {
  // What the program showed and sounded last, the fatal report and its tune above all, reaches the
  // user before the program ends and the terminal is given back.
  if (g_state.port) {
    presentScreen();
    g_state.port->finishTones();
  }
  if (status != 0 && !message.empty()) {
    if (g_state.raised) message += "\n" + failureText(*g_state.raised);
    if (g_state.raised && !g_state.raised->unchanged.empty()) {
      message += "\n" + g_state.raised->unchanged +
                 " was not changed; it still holds every record it held before.";
    }
    if (!g_state.confirmed.empty()) {
      message +=
          "\nThis record was confirmed but could not be written; keep it:\n" + g_state.confirmed;
    }
  }
  g_state.raised.reset();
  g_state.confirmed.clear();
  throw ProgramEnd{status, std::move(message)};
}

void raise(int code) {
  g_state.raised = std::exchange(g_state.failure, std::nullopt);
  if (g_state.handler) {
    g_state.handler(code);
    return;  // passed over: the failing operation returns having done nothing
  }
  endProgram(1, "console error " + std::to_string(code));
}

// --- minute routine -----------------------------------------------------------------------------

namespace {

Clock::time_point nextMinuteAfter(Clock::time_point t) {
  auto minutes = std::chrono::floor<std::chrono::minutes>(t);
  return minutes + std::chrono::minutes(1);
}

}  // namespace

void runMinuteIfDue() {
  State& s = g_state;
  s.inToneGroup = false;
  if (!s.minuteRoutine || s.inMinuteRoutine) return;
  auto now = port().now();
  if (now < s.nextMinute) return;
  s.nextMinute = nextMinuteAfter(now);
  s.inMinuteRoutine = true;
  struct Reset {
    ~Reset() { g_state.inMinuteRoutine = false; }
  } reset;
  s.minuteRoutine();
}

void everyMinute(std::function<void()> routine) {
  g_state.minuteRoutine = std::move(routine);
  g_state.nextMinute = nextMinuteAfter(port().now());
}

// --- screen -------------------------------------------------------------------------------------

void openScreen() {
  runMinuteIfDue();
  // Always 80 by 25 colour text: the content stays as it is.
}

void clearScreen() {
  runMinuteIfDue();
  State& s = g_state;
  for (auto& row : s.screen) row.fill(Cell{' ', s.fg, s.bg});
  s.row = 1;
  s.col = 1;
}

void locate(int row, int column) {
  runMinuteIfDue();
  if (row < 1 || row > kRows || column < 1 || column > kCols) {
    raise(err::IllegalFunctionCall);
    return;
  }
  g_state.row = row;
  g_state.col = column;
}

void setColor(int foreground, int background) {
  runMinuteIfDue();
  if (foreground < 0 || foreground > color::LastForeground || background < 0 ||
      background > color::BrightWhite) {
    raise(err::IllegalFunctionCall);
    return;
  }
  g_state.fg = static_cast<std::uint8_t>(foreground);
  g_state.bg = static_cast<std::uint8_t>(background & color::LastBackground);  // 8-15: dark
}

void putText(std::string_view text) {
  State& s = g_state;
  for (char c : text) {
    s.screen[s.row - 1][s.col - 1] = Cell{static_cast<std::uint8_t>(c), s.fg, s.bg};
    if (s.col < kCols) {
      ++s.col;
    } else if (s.row < kRows) {  // a line that runs past column 80 goes on on the next row
      s.col = 1;
      ++s.row;
    }
    // at row 25 column 80 the cursor stays: the screen never scrolls
  }
}

void printText(std::string_view text) {
  runMinuteIfDue();
  putText(text);
}

void printLine(std::string_view text) {
  runMinuteIfDue();
  putText(text);
  State& s = g_state;
  if (s.row < kRows) {
    ++s.row;
    s.col = 1;
  }
}

void put(int row, int column, int foreground, int background, std::string_view text) {
  locate(row, column);
  setColor(foreground, background);
  printLine(text);
}

int cursorRow() {
  runMinuteIfDue();
  return g_state.row;
}
int cursorColumn() {
  runMinuteIfDue();
  return g_state.col;
}
const Screen& screen() { return g_state.screen; }
int currentForeground() { return g_state.fg; }
int currentBackground() { return g_state.bg; }

// --- keys ---------------------------------------------------------------------------------------

namespace key {

std::string alt(char c) {
  // The keyboard's rows as the BIOS numbers them: each character's scan code with Alt.
  struct Row {
    const char* chars;
    int first;
  };
  static constexpr Row kKeyboard[] = {
      {"qwertyuiop[]", 16},
      {"asdfghjkl;'`", 30},
      {"\\zxcvbnm,./", 43},
      {"1234567890-=", 120},
  };
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const Row& row : kKeyboard) {
    for (int i = 0; row.chars[i] != '\0'; ++i) {
      if (row.chars[i] == c) return extended(row.first + i);
    }
  }
  return Unnamed;
}

}  // namespace key

namespace {

void presentScreen() {
  State& s = g_state;
  port().present(s.screen, s.row, s.col, s.cursorVisible);
}

// A request to leave is answered with the program's way out; the program ends after it.
Event answered(Event e) {
  if (e.kind != Event::Kind::Leave) return e;
  if (g_state.wayOut) g_state.wayOut();
  endProgram(0);
}

// Mouse presses go to the reader's waits only; the key functions pass them over. A character
// that no key stands for is answered with the bell.
std::string takeKey(const Event& e) {
  if (e.kind == Event::Kind::Refused) port().bell();
  return e.kind == Event::Kind::Key ? e.key : std::string();
}

}  // namespace

std::string readKey() {
  runMinuteIfDue();
  presentScreen();
  return takeKey(answered(port().wait(port().now())));
}

Event waitInput() {
  for (;;) {
    runMinuteIfDue();
    presentScreen();
    Event e =
        answered(g_state.minuteRoutine ? port().wait(g_state.nextMinute) : port().waitForever());
    if (e.kind != Event::Kind::Timeout) return e;
  }
}

Event waitUntil(Clock::time_point deadline) {
  runMinuteIfDue();
  presentScreen();
  if (g_state.minuteRoutine) deadline = std::min(deadline, g_state.nextMinute);
  return answered(port().wait(deadline));
}

std::string waitKey() {
  for (;;) {
    Event e = waitInput();
    if (std::string k = takeKey(e); !k.empty()) return k;
  }
}

void setMouseReporting(bool on) { port().enableMouse(on); }
void forgetMousePresses() { port().forgetPresses(); }

void setWayOut(std::function<void()> routine) { g_state.wayOut = std::move(routine); }
bool mouseAvailable() { return port().mouseAvailable(); }

void setCursorVisible(bool visible) { g_state.cursorVisible = visible; }

// --- time, tones, programs ----------------------------------------------------------------------

void beep(double hertz, double ticks) {
  const bool sameTune = g_state.inToneGroup;
  runMinuteIfDue();
  if (!sameTune) port().beginToneGroup();
  port().tone(hertz, ticks);
  g_state.inToneGroup = true;
}

namespace {

std::tm localNow() {
  std::time_t t = Clock::to_time_t(port().now());
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::string formatTm(const char* format, const std::tm& tm) {
  char buffer[32];
  std::size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
  return std::string(buffer, n);
}

}  // namespace

std::string currentDate() {
  runMinuteIfDue();
  return formatTm("%m-%d-%Y", localNow());
}

std::string currentTime() {
  // Not a point for the minute routine: the routine itself reads the time.
  return formatTm("%H:%M:%S", localNow());
}

std::string executableFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

std::string Port::programFolder() { return executableFolder(); }

namespace {

// The suite's programs are looked for only in the folder of the running executable, never along
// PATH: an unrelated program of the same common name elsewhere is never started.
std::string findProgram(std::string_view name) {
  namespace fs = std::filesystem;
  // The name is a bare program name; anything that could walk elsewhere is not looked up.
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
    return {};
  const std::string folder = port().programFolder();
  if (folder.empty()) return {};
  std::error_code ec;
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const std::string& candidate : {std::string(name), lower}) {
    const fs::path p = fs::path(folder) / candidate;
    if (fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

}  // namespace

void runProgram(std::string_view name, const std::vector<std::string>& arguments) {
  runMinuteIfDue();
  std::string path = findProgram(name);
  if (path.empty()) {
    raise(err::FileNotFound);
    return;
  }
  closeAll();
  presentScreen();
  port().startProgram(path, arguments);
  raise(err::PathFileAccess);  // found but could not be started
}

int callProgram(std::string_view name, const std::vector<std::string>& arguments) {
  runMinuteIfDue();
  std::string path = findProgram(name);
  if (path.empty()) {
    raise(err::FileNotFound);
    return -1;
  }
  presentScreen();
  const int status = port().callProgram(path, arguments);
  if (status < 0) raise(err::PathFileAccess);
  return status;
}

}  // namespace con
