#include "terminal_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "console.hpp"
#include "restore.hpp"

namespace con::term {

namespace {

constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1000l";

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
    std::string word(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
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

}  // namespace

std::unique_ptr<TerminalPort> TerminalPort::open() {
  if (g_open) throw std::logic_error("a terminal port is already open");
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    throw NoTerminal(std::string("this program runs on a terminal, and there is none (/dev/tty: ") +
                     std::strerror(errno) + ")");
  }
  termios saved{};
  if (!::isatty(fd) || ::tcgetattr(fd, &saved) != 0) {
    int e = errno;
    ::close(fd);
    throw NoTerminal(std::string("this program runs on a terminal, and /dev/tty is not one (") +
                     std::strerror(e) + ")");
  }
  Capabilities caps = loadCapabilities(fd, std::getenv("TERM"), std::getenv("COLORTERM"), localeIsUtf8());
  if (!caps.refusal.empty()) {
    ::close(fd);
    throw NoTerminal(caps.refusal);
  }
  std::unique_ptr<TerminalPort> port(new TerminalPort(fd, saved, std::move(caps)));
  port->enter();
  return port;
}

TerminalPort::TerminalPort(int fd, const termios& saved, Capabilities caps)
    : fd_(fd), saved_(saved), caps_(std::move(caps)), writer_(caps_.writer) {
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
  ::close(fd_);
  g_open = false;
}

std::string TerminalPort::enterBytes() const {
  std::string s = caps_.enterScreen + caps_.enableLineDrawing + caps_.autowrapOff + caps_.writer.hideCursor;
  if (mouse_) s += kMouseOn;
  return s;
}

// Default colours, the normal character set, the cursor shown at the bottom-left; then the user's
// own screen back. Without an alternate screen the picture stays, and the shell's prompt comes on
// a cleared bottom row beneath it.
std::string TerminalPort::leaveBytes() const {
  std::string s = caps_.resetColours + caps_.writer.exitLineDrawing + kMouseOff + caps_.autowrapOn +
                  caps_.writer.showCursor;
  s += caps_.writer.cursorAddress ? caps_.writer.cursorAddress(windowRows_, 1) : ansiAddress(windowRows_, 1);
  s += caps_.eraseToEnd;
  s += caps_.exitScreen;
  return s;
}

void TerminalPort::rearm() { restore::arm(fd_, saved_, raw_, leaveBytes(), enterBytes()); }

void TerminalPort::enter() {
  rearm();  // before the modes change, so that a signal from here on gives them back
  ::tcsetattr(fd_, TCSANOW, &raw_);
  entered_ = true;
  writeAll(enterBytes());
  updateSize();
}

void TerminalPort::leave() noexcept {
  if (!entered_) return;
  try {
    writeAll(leaveBytes());
  } catch (...) {
  }
  ::tcsetattr(fd_, TCSANOW, &saved_);
  restore::disarm();
  entered_ = false;
}

void TerminalPort::writeAll(const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0 && !lost_) {
    ssize_t n = ::write(fd_, p, left);
    if (n > 0) {
      p += n;
      left -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd pfd{fd_, POLLOUT, 0};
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
  ringDueBells(out);
  writeAll(out);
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
  if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0) {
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
  std::string out = caps_.resetColours + caps_.writer.exitLineDrawing + "\x1b[H\x1b[2J" + caps_.writer.hideCursor;
  auto lines = wrap(kTooSmall, cols);
  int top = std::max(1, (rows - static_cast<int>(lines.size())) / 2 + 1);
  for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) <= rows; ++i) {
    int col = std::max(1, (cols - static_cast<int>(lines[i].size())) / 2 + 1);
    int row = top + static_cast<int>(i);
    out += caps_.writer.cursorAddress ? caps_.writer.cursorAddress(row, col) : ansiAddress(row, col);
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
  on = on && caps_.mouse;  // no reports to ask a terminal for that has none
  if (on == mouse_) return;
  mouse_ = on;
  writeAll(on ? kMouseOn : kMouseOff);
  rearm();
}

void TerminalPort::startProgram(const std::string& path) {
  leave();
  // The signals as the program found them: an ignored one (SIGXFSZ) would be inherited.
  restore::uninstall();
  std::vector<char*> argv{const_cast<char*>(path.c_str()), nullptr};
  ::execv(path.c_str(), argv.data());
  // It could not be started: the terminal is ours again, as it was.
  restore::install(wakeWrite_);
  enter();
}

void TerminalPort::checkSignals() {
  bool continued = restore::takeContinued();
  bool resized = restore::takeResized();
  if (continued || resized) updateSize();
}

void TerminalPort::readInput() {
  char buffer[4096];
  ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)),
                  std::chrono::steady_clock::now());
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    lost_ = true;  // hung up: no more input will ever come
  }
}

Event TerminalPort::wait(Clock::time_point deadline) { return waitUntil(&deadline); }

Event TerminalPort::waitForever() { return waitUntil(nullptr); }

Event TerminalPort::waitUntil(const Clock::time_point* deadline) {
  bool polled = false;
  for (;;) {
    flushBell();
    if (lost_) throw ProgramEnd{1, "The terminal was closed."};
    checkSignals();
    while (auto in = decoder_.next(std::chrono::steady_clock::now())) {
      if (tooSmall_ && in->kind == Input::Kind::Key && in->key == key::Esc) {
        Event e;
        e.kind = Event::Kind::Leave;  // the notice's way out
        return e;
      }
      if (in->kind == Input::Kind::Refused || (tooSmall_ && in->kind == Input::Kind::Key)) {
        // Answered with the bell: a character code page 437 lacks, or a key pressed while the
        // screen cannot be seen.
        writeAll("\a");
        continue;
      }
      if (in->kind == Input::Kind::Mouse) {
        if (!mouse_ || tooSmall_ || in->press.row > kRows || in->press.col > kCols) continue;
        Event e;
        e.kind = Event::Kind::Mouse;
        e.press = in->press;
        return e;
      }
      Event e;
      e.kind = Event::Kind::Key;
      e.key = std::move(in->key);
      // The tones after a key answer that key: their bell waits for no earlier tune.
      quietAt_ = std::chrono::steady_clock::now();
      return e;
    }
    bool due = deadline != nullptr && Clock::now() >= *deadline;
    if (due && polled) return Event{};

    int timeout = -1;
    if (due) {
      timeout = 0;
    } else {
      // Past a minute the deadline is looked at again, in case the clock was set back.
      if (deadline != nullptr) timeout = msUntil<Clock>(*deadline, 60000);
      if (auto d = decoder_.deadline()) {
        int t = msUntil<std::chrono::steady_clock>(*d, 60000);
        timeout = timeout < 0 ? t : std::min(timeout, t);
      }
      if (!toneGroups_.empty()) {  // the next group's bell
        int t = msUntil<std::chrono::steady_clock>(quietAt_, 60000);
        timeout = timeout < 0 ? t : std::min(timeout, t);
      }
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    int n = ::poll(fds, wakeRead_ >= 0 ? 2 : 1, timeout);
    polled = true;
    if (n < 0) {
      if (errno == EINTR) continue;
      lost_ = true;
      continue;
    }
    if (wakeRead_ >= 0 && (fds[1].revents & POLLIN)) {
      char drain[64];
      while (::read(wakeRead_, drain, sizeof drain) > 0) {
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) readInput();
  }
}

}  // namespace con::term
