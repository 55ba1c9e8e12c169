#include "kit/console/terminal/terminal_port.hpp"

#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <vector>

#include "kit/console/console.hpp"
#include "kit/console/terminal/restore.hpp"

namespace con::term {

namespace {

constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1000l";
// The progressive keyboard protocol: its query (asked before the primary device attributes, which
// every terminal answers, so that an answer to the first comes before the answer to the second
// where it comes at all), the disambiguating flag pushed, and the pop that gives the terminal's own
// flags back.
constexpr const char* kKeyboardQuery = "\x1b[?u\x1b[c";
constexpr const char* kKeyboardPush = "\x1b[>1u";
constexpr const char* kKeyboardPop = "\x1b[<u";

bool g_open = false;  // one terminal port at a time: the signal handlers are process-wide

// Milliseconds from now until t, rounded up so that a wait never ends just short of it.
template <class ClockT>
int msUntil(typename ClockT::time_point t, int cap) {
  auto left = t - ClockT::now();
  if (left <= ClockT::duration::zero()) return 0;
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::min<long long>(ms, cap));
}

std::string ansiAddress(int row, int col) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

// Greedy word wrap to lines no wider than width (words longer than that are cut).
std::vector<std::string> wrap(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t w = static_cast<std::size_t>(std::max(width, 1));
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    std::string word(
        text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    pos = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > w) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    while (line.size() > w) {
      lines.push_back(line.substr(0, w));
      line.erase(0, w);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The characters of a locale whose character set has one byte a character, for the bytes from
// 0x80 up; nullopt where the locale's characters take more than one byte, or where no byte from
// 0x80 up is a character (plain ASCII, the C locale): there nothing typed can be misread, and a
// UTF-8 terminal's characters are still taken.
std::optional<std::array<char32_t, 128>> narrowCharset() {
  locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return std::nullopt;
  std::optional<std::array<char32_t, 128>> high;
  locale_t before = uselocale(user);
  if (MB_CUR_MAX == 1) {
    high.emplace();
    for (int i = 0; i < 128; ++i) {
      const char byte = static_cast<char>(0x80 + i);
      wchar_t wc = 0;
      std::mbstate_t state{};
      const std::size_t n = std::mbrtowc(&wc, &byte, 1, &state);
      (*high)[static_cast<std::size_t>(i)] = n == 1 ? static_cast<char32_t>(wc) : 0;
    }
  }
  uselocale(before);
  freelocale(user);
  if (high && std::all_of(high->begin(), high->end(), [](char32_t c) { return c == 0; }))
    return std::nullopt;
  return high;
}

void closeBoth(int in, int out) {
  ::close(in);
  if (out != in) ::close(out);
}

}  // namespace

std::unique_ptr<TerminalPort> TerminalPort::open() {
  if (g_open) throw std::logic_error("a terminal port is already open");
  int in = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  int out = in;
  if (in < 0) {
    const int e = errno;
    // No controlling terminal to open (`su USER -c`, a service): standard input and output will
    // do when both are one.
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
      throw NoTerminal(
          std::string("this program runs on a terminal, and there is none (/dev/tty: ") +
          std::strerror(e) + ")");
    }
    in = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    out = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (in < 0 || out < 0) {
      const int e2 = errno;
      if (in >= 0) ::close(in);
      if (out >= 0) ::close(out);
      throw NoTerminal(std::string("this program runs on a terminal, and cannot use it (") +
                       std::strerror(e2) + ")");
    }
  }
  termios saved{};
  if (!::isatty(in) || ::tcgetattr(out, &saved) != 0) {
    int e = errno;
    closeBoth(in, out);
    throw NoTerminal(std::string("this program runs on a terminal, and /dev/tty is not one (") +
                     std::strerror(e) + ")");
  }
  const bool utf8 = localeIsUtf8();
  Capabilities caps = loadCapabilities(out, std::getenv("TERM"), std::getenv("COLORTERM"), utf8);
  if (!caps.refusal.empty()) {
    closeBoth(in, out);
    throw NoTerminal(caps.refusal);
  }
  std::unique_ptr<TerminalPort> port(new TerminalPort(in, out, saved, std::move(caps)));
  if (!utf8) {
    if (auto high = narrowCharset()) port->decoder_.setNarrowCharset(*high);
  }
  port->enter();
  return port;
}

TerminalPort::TerminalPort(int in, int out, const termios& saved, Capabilities caps)
    : in_(in), out_(out), saved_(saved), caps_(std::move(caps)), writer_(caps_.writer) {
  g_open = true;
  for (const auto& [seq, k] : caps_.keys) decoder_.addSequence(seq, k);
  int p[2];
  if (::pipe2(p, O_NONBLOCK | O_CLOEXEC) == 0) {
    wakeRead_ = p[0];
    wakeWrite_ = p[1];
  }
  raw_ = saved_;
  raw_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                         IXON | IXOFF);
  raw_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // ISIG stays: Ctrl+C, Ctrl+Z and Ctrl+\ (or what the user set with stty) interrupt, suspend and
  // quit as in every terminal program, and the signal handlers give the terminal back first.
  // Records reach the system as they are confirmed, so an interrupt loses nothing confirmed.
  raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw_.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw_.c_cflag |= CS8;
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;
  restore::install(wakeWrite_);
}

TerminalPort::~TerminalPort() {
  leave();
  restore::uninstall();
  if (wakeRead_ >= 0) ::close(wakeRead_);
  if (wakeWrite_ >= 0) ::close(wakeWrite_);
  closeBoth(in_, out_);
  g_open = false;
}

// The keyboard protocol's flags are kept apart for the alternate screen: pushed after entering it,
// popped before leaving it.
std::string TerminalPort::enterBytes() const {
  std::string s =
      caps_.enterScreen + caps_.enableLineDrawing + caps_.autowrapOff + caps_.writer.hideCursor;
  if (mouseSent_) s += kMouseOn;
  if (keyboardProtocol_) s += kKeyboardPush;
  return s;
}

// Default colours, the normal character set, the cursor shown at the bottom-left; then the user's
// own screen back. Without an alternate screen the picture stays, and the shell's prompt comes on
// a cleared bottom row beneath it.
std::string TerminalPort::leaveBytes() const {
  std::string s = keyboardProtocol_ ? kKeyboardPop : "";
  s += caps_.resetColours + caps_.writer.exitLineDrawing + kMouseOff + caps_.autowrapOn +
       caps_.writer.showCursor;
  s += caps_.writer.cursorAddress ? caps_.writer.cursorAddress(windowRows_, 1)
                                  : ansiAddress(windowRows_, 1);
  s += caps_.eraseToEnd;
  s += caps_.exitScreen;
  return s;
}

void TerminalPort::rearm() { restore::arm(out_, saved_, raw_, leaveBytes(), enterBytes()); }

void TerminalPort::enter() {
  rearm();  // before the modes change, so that a signal from here on gives them back
  ::tcsetattr(out_, TCSANOW, &raw_);
  entered_ = true;
  // The keyboard protocol is asked about once the terminal is ours; its answer, if any, is taken
  // by the decoder whenever it comes.
  writeAll(enterBytes() + (keyboardProtocol_ ? "" : kKeyboardQuery));
  updateSize();
}

void TerminalPort::leave() noexcept {
  if (!entered_) return;
  try {
    writeAll(leaveBytes());
  } catch (...) {
  }
  ::tcsetattr(out_, TCSANOW, &saved_);
  restore::disarm();
  entered_ = false;
}

void TerminalPort::writeAll(const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0 && !lost_) {
    ssize_t n = ::write(out_, p, left);
    if (n > 0) {
      p += n;
      left -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd pfd{out_, POLLOUT, 0};
      ::poll(&pfd, 1, 100);
    } else {
      lost_ = true;
    }
  }
}

void TerminalPort::present(const Screen& screen, int cursorRow, int cursorCol, bool cursorVisible) {
  last_ = screen;
  lastRow_ = cursorRow;
  lastCol_ = cursorCol;
  lastCursorVisible_ = cursorVisible;
  presented_ = true;
  std::string out;
  if (!tooSmall_) writer_.render(screen, cursorRow, cursorCol, cursorVisible, out);
  syncMouse(out);
  ringDueBells(out);
  writeAll(out);
}

// Mouse reports asked for or given back with the screen they belong to, and only when that
// changes what the terminal was told.
void TerminalPort::syncMouse(std::string& out) {
  if (mouse_ == mouseSent_) return;
  mouseSent_ = mouse_;
  out += mouse_ ? kMouseOn : kMouseOff;
  rearm();
}

void TerminalPort::redraw() {
  if (!presented_ || tooSmall_) return;
  std::string out;
  writer_.render(last_, lastRow_, lastCol_, lastCursorVisible_, out);
  writeAll(out);
}

void TerminalPort::updateSize() {
  winsize ws{};
  int rows = 0, cols = 0;
  if (::ioctl(out_, TIOCGWINSZ, &ws) == 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
  // A terminal that does not tell its size (0 x 0) is taken to be large enough.
  bool known = rows > 0 && cols > 0;
  tooSmall_ = known && (rows < kFewestRows || cols < kCols);
  windowRows_ = known ? rows : kRows;
  writer_.invalidate(known ? rows : kRows, known ? cols : kCols);
  if (entered_) rearm();  // the way out's bottom row is the window's
  if (tooSmall_) {
    showNotice(rows, cols);
  } else {
    redraw();
  }
}

void TerminalPort::showNotice(int rows, int cols) {
  std::string out =
      caps_.resetColours + caps_.writer.exitLineDrawing + "\x1b[H\x1b[2J" + caps_.writer.hideCursor;
  auto lines = wrap(kTooSmall, cols);
  int top = std::max(1, (rows - static_cast<int>(lines.size())) / 2 + 1);
  for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) <= rows; ++i) {
    int col = std::max(1, (cols - static_cast<int>(lines[i].size())) / 2 + 1);
    int row = top + static_cast<int>(i);
    out +=
        caps_.writer.cursorAddress ? caps_.writer.cursorAddress(row, col) : ansiAddress(row, col);
    out += lines[i];
  }
  writeAll(out);
}

void TerminalPort::beginToneGroup() { toneGroups_.emplace_back(); }

void TerminalPort::tone(double, double ticks) {
  if (toneGroups_.empty()) toneGroups_.emplace_back();
  toneGroups_.back() += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(std::max(ticks, 0.0) / 18.2));
}

void TerminalPort::bell() { bellPending_ = true; }

void TerminalPort::ringDueBells(std::string& out) {
  if (bellPending_) {
    out += '\a';
    bellPending_ = false;
  }
  const auto now = std::chrono::steady_clock::now();
  while (!toneGroups_.empty() && now >= quietAt_) {
    out += '\a';
    quietAt_ = now + toneGroups_.front();
    toneGroups_.pop_front();
  }
}

void TerminalPort::flushBell() {
  std::string out;
  ringDueBells(out);
  if (!out.empty()) writeAll(out);
}

void TerminalPort::finishTones() {
  for (;;) {
    flushBell();
    const auto now = std::chrono::steady_clock::now();
    if (lost_ || (toneGroups_.empty() && now >= quietAt_)) return;
    ::poll(nullptr, 0, msUntil<std::chrono::steady_clock>(quietAt_, 1000));
  }
}

void TerminalPort::enableMouse(bool on) {
  mouse_ = on && caps_.mouse;  // no reports to ask a terminal for that has none
}

void TerminalPort::forgetPresses() {
  pollInput(0);  // what the terminal has sent by now
  while (auto in = decoder_.next(std::chrono::steady_clock::now()))
    inbox_.push_back(std::move(*in));
  std::erase_if(inbox_, [](const Input& in) { return in.kind == Input::Kind::Mouse; });
}

namespace {

// path and the arguments after it, as execv takes them; valid while both live.
std::vector<char*> argumentVector(const std::string& path,
                                  const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

void TerminalPort::startProgram(const std::string& path,
                                const std::vector<std::string>& arguments) {
  leave();
  // The signals as the program found them: an ignored one (SIGXFSZ) would be inherited.
  restore::uninstall();
  std::vector<char*> argv = argumentVector(path, arguments);
  ::execv(path.c_str(), argv.data());
  // It could not be started: the terminal is ours again, as it was.
  restore::install(wakeWrite_);
  enter();
}

// As a shell runs a command in the foreground: the program shares our terminal and process group,
// so Ctrl+C and Ctrl+\ are its own (we ignore them while we wait, as system() does) and Ctrl+Z
// stops both of us, to be continued together. The terminal is given back first and taken again,
// whole, when the program ends.
int TerminalPort::callProgram(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<char*> argv = argumentVector(path, arguments);
  // The child tells through this pipe why its exec failed; a successful exec closes it unwritten.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return -1;
  leave();
  struct sigaction ignore {
  }, oldInterrupt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &oldInterrupt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child's signals as we were given them: a handler becomes the default at exec, an
    // ignored signal (nohup) stays ignored.
    ::sigaction(SIGINT, &oldInterrupt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    restore::uninstall();  // nor an ignored SIGXFSZ of ours
    ::close(report[0]);
    ::execv(path.c_str(), argv.data());
    const int e = errno;
    [[maybe_unused]] ssize_t n = ::write(report[1], &e, sizeof e);
    ::_exit(127);
  }
  ::close(report[1]);
  int status = -1;
  if (pid > 0) {
    int execError = 0;
    ssize_t n;
    do n = ::read(report[0], &execError, sizeof execError);
    while (n < 0 && errno == EINTR);
    int raw = 0;
    pid_t done;
    do done = ::waitpid(pid, &raw, 0);
    while (done < 0 && errno == EINTR);
    if (n <= 0 && done == pid) {
      status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
    }
  }
  ::close(report[0]);
  ::sigaction(SIGINT, &oldInterrupt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);
  // Whatever the program left on the terminal is ours to replace: the next present sends all.
  enter();
  return status;
}

void TerminalPort::takeSignals() {
  bool continued = restore::takeContinued();
  bool resized = restore::takeResized();
  if (continued || resized) updateSize();
}

void TerminalPort::readInput() {
  char buffer[4096];
  ssize_t n = ::read(in_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)),
                  std::chrono::steady_clock::now());
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    lost_ = true;  // hung up: no more input will ever come
  }
}

Event TerminalPort::wait(Clock::time_point deadline) { return waitUntil(&deadline); }

Event TerminalPort::waitForever() { return waitUntil(nullptr); }

// Bells and tones that are due, the signals' news, then what came from the terminal; at the
// deadline (having looked at the terminal at least once), nothing.
Event TerminalPort::waitUntil(const Clock::time_point* deadline) {
  for (bool polled = false;; polled = true) {
    flushBell();
    if (lost_) throw ProgramEnd{1, "The terminal was closed."};
    takeSignals();
    if (auto e = nextEvent()) return *e;
    const bool due = deadline != nullptr && Clock::now() >= *deadline;
    if (due && polled) return Event{};
    pollInput(pollTimeout(deadline, due));
  }
}

// The next input that is an event for the program.
std::optional<Event> TerminalPort::nextEvent() {
  while (auto in = takeInput()) {
    if (auto e = eventFor(std::move(*in))) return e;
  }
  return std::nullopt;
}

// Of the input that has come, keys before mouse presses: a program looks at the keyboard first.
std::optional<Input> TerminalPort::takeInput() {
  while (auto in = decoder_.next(std::chrono::steady_clock::now()))
    inbox_.push_back(std::move(*in));
  if (inbox_.empty()) return std::nullopt;
  auto it = std::find_if(inbox_.begin(), inbox_.end(),
                         [](const Input& in) { return in.kind != Input::Kind::Mouse; });
  if (it == inbox_.end()) it = inbox_.begin();
  Input in = std::move(*it);
  inbox_.erase(it);
  return in;
}

// What one input means at a wait: the notice of a small window, Ctrl-L, the signal keys under the
// keyboard protocol, the mouse filter, the terminal's answers; nullopt for nothing the program
// sees.
std::optional<Event> TerminalPort::eventFor(Input in) {
  Event e;
  switch (in.kind) {
    case Input::Kind::KeyboardProtocol:
      if (!keyboardProtocol_ && entered_) {
        keyboardProtocol_ = true;
        rearm();  // first: from here on every way out pops it
        writeAll(kKeyboardPush);
      }
      return std::nullopt;
    case Input::Kind::Mouse:
      if (!mouseSent_ || !mouse_ || tooSmall_ || in.press.row > kRows || in.press.col > kCols)
        return std::nullopt;
      e.kind = Event::Kind::Mouse;
      e.press = in.press;
      return e;
    case Input::Kind::Refused:
      if (tooSmall_) {  // a key pressed while the screen cannot be seen
        writeAll("\a");
        return std::nullopt;
      }
      e.kind = Event::Kind::Refused;
      return e;
    case Input::Kind::Key:
      break;
  }
  if (in.key == "\x0c") {  // Ctrl-L: the whole screen again, whatever the terminal shows now
    updateSize();
    return std::nullopt;
  }
  if (raiseSignalFor(in.key)) return std::nullopt;
  if (tooSmall_) {
    if (in.key != key::Esc) {
      writeAll("\a");
      return std::nullopt;
    }
    e.kind = Event::Kind::Leave;  // the notice's way out
    return e;
  }
  e.kind = Event::Kind::Key;
  e.key = std::move(in.key);
  // The tones after a key answer that key: their bell waits for no earlier tune.
  quietAt_ = std::chrono::steady_clock::now();
  return e;
}

// Under the keyboard protocol Ctrl+C, Ctrl+Z and Ctrl+\ come as keys instead of signals: they are
// made the signals the terminal would have sent, as the user's terminal modes say.
bool TerminalPort::raiseSignalFor(const std::string& k) {
  if (!keyboardProtocol_ || k.size() != 1 || !(raw_.c_lflag & ISIG)) return false;
  const cc_t c = static_cast<cc_t>(k[0]);
  const struct {
    int index;
    int signal;
  } keys[] = {{VINTR, SIGINT}, {VQUIT, SIGQUIT}, {VSUSP, SIGTSTP}};
  for (const auto& [index, signal] : keys) {
    if (raw_.c_cc[index] == c && c != _POSIX_VDISABLE) {
      ::kill(0, signal);  // the foreground process group, as the terminal would
      return true;
    }
  }
  return false;
}

// Until the earliest of the deadline, the decoder's and the next tone group's; past a minute the
// deadline is looked at again, in case the clock was set back.
int TerminalPort::pollTimeout(const Clock::time_point* deadline, bool due) const {
  if (due) return 0;
  int timeout = deadline != nullptr ? msUntil<Clock>(*deadline, 60000) : -1;
  auto sooner = [&timeout](std::chrono::steady_clock::time_point t) {
    const int ms = msUntil<std::chrono::steady_clock>(t, 60000);
    timeout = timeout < 0 ? ms : std::min(timeout, ms);
  };
  if (auto d = decoder_.deadline()) sooner(*d);
  if (!toneGroups_.empty()) sooner(quietAt_);
  return timeout;
}

// Blocks up to timeoutMs for input or a signal's wake-up, and reads what came.
void TerminalPort::pollInput(int timeoutMs) {
  pollfd fds[2] = {{in_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
  int n = ::poll(fds, wakeRead_ >= 0 ? 2 : 1, timeoutMs);
  if (n < 0) {
    if (errno != EINTR) lost_ = true;
    return;
  }
  if (wakeRead_ >= 0 && (fds[1].revents & POLLIN)) {
    char drain[64];
    while (::read(wakeRead_, drain, sizeof drain) > 0) {
    }
  }
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) readInput();
}

}  // namespace con::term
