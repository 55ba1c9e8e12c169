/*
 * Runs a program on the slave side of a pseudo-terminal and watches it from the master side, the
 * way a terminal emulator would. The constructor forks the child with the terminal as standard
 * input and output and a separate pipe as standard error. readSome is the one place output is
 * read: it records the bytes, feeds them to the VirtualScreen, and writes back the screen's
 * replies and any keyboard-protocol answers. waitFor, waitForText, pump, settle, errorOutput and
 * waitExit are loops over readSome. restoredProblems checks the final screen and terminal modes
 * against those captured at open, and runWithoutTerminal runs a program with pipes and no terminal
 * at all.
 */
#include "tests/e2e/pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

// The process's own environment, which environmentFor copies before changing it.
extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Starts from this process's variables and applies the launch's changes in order, so later changes
// win. TERM and COLORTERM are dropped when the launch leaves them empty, LINES and COLUMNS are
// always dropped, LC_ALL is set, and the launch's own env is applied last.
std::vector<std::string> environmentFor(const Launch& launch) {
  std::vector<std::pair<std::string, std::string>> vars;
  // Removes the first entry with this name and, when value is not null, appends the new value at
  // the end; a null value unsets the variable.
  auto set = [&vars](const std::string& name, const std::string* value) {
    for (auto it = vars.begin(); it != vars.end(); ++it) {
      if (it->first == name) {
        vars.erase(it);
        break;
      }
    }
    if (value) vars.emplace_back(name, *value);
  };
  // Entries without '=' are skipped.
  for (char** e = environ; *e; ++e) {
    std::string s(*e);
    auto eq = s.find('=');
    if (eq != std::string::npos) vars.emplace_back(s.substr(0, eq), s.substr(eq + 1));
  }
  set("TERM", launch.term.empty() ? nullptr : &launch.term);
  set("COLORTERM", launch.colorterm.empty() ? nullptr : &launch.colorterm);
  set("LINES", nullptr);
  set("COLUMNS", nullptr);
  // The emulator reads UTF-8, so that is the character set the program is told of, unless a test
  // sets another.
  const std::string utf8 = "C.UTF-8";
  set("LC_ALL", &utf8);
  // Coming after LC_ALL, a test's own value for any of these variables overrides the defaults
  // above.
  for (const auto& [name, value] : launch.env) set(name, &value);
  std::vector<std::string> out;
  for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
  return out;
}

// The pointers refer into the strings' own buffers, so the strings must not change or be destroyed
// until exec. The trailing null ends the list, as execve requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// In the child between fork and exec: default signal handling and an empty mask, whatever the
// test process had.
void resetSignals() {
  // Both the mask and the dispositions are inherited across fork, and ignored dispositions survive
  // exec too, so both are reset here.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig = 1; sig < NSIG; ++sig) {
    // SIGKILL and SIGSTOP cannot have their handling changed, so they are skipped.
    if (sig != SIGKILL && sig != SIGSTOP) signal(sig, SIG_DFL);
  }
}

// A status that is neither an exit nor a death by signal leaves both flags false, which describe
// reports as "still running".
ExitStatus statusOf(int raw) {
  ExitStatus s;
  if (WIFEXITED(raw)) {
    s.exited = true;
    s.code = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    s.signaled = true;
    s.signal = WTERMSIG(raw);
  }
  return s;
}

// Used on every descriptor read by a polling loop, so a read with nothing waiting returns EAGAIN
// instead of blocking.
void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

// Gives "exit 0", or "signal " followed by the system's name for the signal. The tests compare
// with these strings.
std::string ExitStatus::describe() const {
  if (exited) return "exit " + std::to_string(code);
  if (signaled) return std::string("signal ") + strsignal(signal);
  return "still running";
}

// Throws if there is no program to run or if openpty, pipe2 or fork fails. The slave is sized to
// launch.rows by launch.cols, the same size as the virtual screen.
PtySession::PtySession(const Launch& launch) {
  if (launch.argv.empty()) throw std::invalid_argument("no program to run");
  keyboardProtocol_ = launch.keyboardProtocol;
  screen_ = std::make_unique<VirtualScreen>(launch.rows, launch.cols);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(launch.rows);
  ws.ws_col = static_cast<unsigned short>(launch.cols);
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) {
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  }
  // The slave's modes before the child can change them; restoredProblems compares the final modes
  // against these.
  tcgetattr(slave, &initialModes_);
  int err[2];
  // With O_CLOEXEC, only the copy made on descriptor 2 survives exec in the child, because dup2
  // clears the flag on the new descriptor.
  if (pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");

  // Everything exec needs is built before fork, so after fork the child only has to call exec.
  std::vector<std::string> args = launch.argv;
  std::vector<std::string> env = environmentFor(launch);
  auto argp = pointers(args);
  auto envp = pointers(env);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid_ == 0) {
    // The new session detaches the child from the test's terminal; TIOCSCTTY then makes the slave
    // its controlling terminal, but only when the launch asks for one.
    setsid();
    if (launch.controllingTerminal) ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(err[1], 2);
    // The original slave descriptor is closed unless it already is one of 0 to 2.
    if (slave > 2) close(slave);
    if (!launch.stdoutPath.empty()) {
      int out = open(launch.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // Status 126 marks a failed open or chdir, and 127 a failed exec, so neither can be mistaken
      // for a status the program chose.
      if (out < 0) _exit(126);
      dup2(out, 1);
      close(out);
    }
    close(master_);
    resetSignals();
    for (int sig : launch.ignoredSignals) ::signal(sig, SIG_IGN);
    if (!launch.cwd.empty() && chdir(launch.cwd.c_str()) != 0) _exit(126);
    // execve uses argv[0] as a path, with no PATH search.
    execve(argp[0], argp.data(), envp.data());
    _exit(127);
  }
  // The parent drops its copies of the child's ends. Otherwise the master would never report the
  // terminal closed, and the pipe would never reach end of file.
  close(slave);
  close(err[1]);
  errRead_ = err[0];
  setNonBlocking(master_);
  setNonBlocking(errRead_);
  // Keeps any later-forked child from inheriting this master.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
}

// A child not yet reaped is killed and waited for, so no process or zombie outlives the session.
PtySession::~PtySession() {
  if (pid_ > 0 && !exit_) {
    kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
  }
  if (master_ >= 0) close(master_);
  if (errRead_ >= 0) close(errRead_);
}

// Reads whatever output and standard error there is, waiting up to timeoutMs for some.
bool PtySession::readSome(int timeoutMs) {
  // Once the master is closed its slot gets -1, which poll ignores.
  pollfd fds[2] = {{masterClosed_ ? -1 : master_, POLLIN, 0}, {errRead_, POLLIN, 0}};
  // Returns false on a timeout or a poll error, when nothing was read.
  int n = poll(fds, 2, timeoutMs);
  if (n <= 0) return false;
  bool got = false;
  char buf[65536];
  if (fds[0].revents) {
    ssize_t r = read(master_, buf, sizeof buf);
    if (r > 0) {
      output_.append(buf, static_cast<std::size_t>(r));
      screen_->feed(std::string_view(buf, static_cast<std::size_t>(r)));
      lastOutputAt_ = Clock::now();
      // Replies are sent back at once, as a real terminal would answer. A failed write is ignored.
      std::string replies = keyboardAnswers(std::string_view(buf, static_cast<std::size_t>(r)));
      replies += screen_->takeReplies();
      if (!replies.empty() && write(master_, replies.data(), replies.size()) < 0) replies.clear();
      got = true;
    } else if (r == 0 || (errno != EAGAIN && errno != EINTR)) {
      masterClosed_ = true;  // every holder of the terminal has gone
    }
  }
  if (errRead_ >= 0 && fds[1].revents) {
    ssize_t r = read(errRead_, buf, sizeof buf);
    if (r > 0) {
      stderr_.append(buf, static_cast<std::size_t>(r));
      got = true;
    } else if (r == 0 || (errno != EAGAIN && errno != EINTR)) {
      close(errRead_);
      errRead_ = -1;
    }
  }
  return got;
}

// The keyboard protocol's sequences in the program's output: the query answered with the flags on
// top of the stack, pushes ("CSI > flags u") and pops ("CSI < n u") kept.
std::string PtySession::keyboardAnswers(std::string_view output) {
  // Scans are kept in keyboardScan_ across calls, so a sequence split between two reads is still
  // found. For output "\x1b[>1u" then "\x1b[?u", 1 is pushed and "\x1b[?1u" is answered.
  if (!keyboardProtocol_) return {};
  keyboardScan_.append(output);
  std::string answers;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t at = keyboardScan_.find("\x1b[", pos);
    if (at == std::string::npos) {
      pos = keyboardScan_.size();
      break;
    }
    std::size_t q = at + 2;
    const char kind = q < keyboardScan_.size() ? keyboardScan_[q] : '\0';
    // An optional '?', '>' or '<' comes before the digits.
    if (kind == '?' || kind == '>' || kind == '<') ++q;
    std::size_t digits = q;
    while (q < keyboardScan_.size() && keyboardScan_[q] >= '0' && keyboardScan_[q] <= '9') ++q;
    // Digits that run to the end may still continue in the next read, so the scan keeps everything
    // from this sequence's start.
    if (q >= keyboardScan_.size()) {  // cut off: looked at again with the next output
      pos = at;
      break;
    }
    // A sequence that does not end in 'u' is passed over, and the search resumes just after its
    // introducer.
    pos = at + 2;
    if (keyboardScan_[q] != 'u') continue;
    // n is -1 when there are no digits.
    const int n = q > digits ? std::stoi(keyboardScan_.substr(digits, q - digits)) : -1;
    // Only a query with no number is answered, and 0 stands in for an empty stack. A '?' sequence
    // with digits gets no answer.
    if (kind == '?' && n < 0) {
      answers +=
          "\x1b[?" + std::to_string(keyboardStack_.empty() ? 0 : keyboardStack_.back()) + "u";
    } else if (kind == '>') {
      // A push with no flags pushes 0.
      keyboardStack_.push_back(n < 0 ? 0 : n);
      ++keyboardPushes_;
    } else if (kind == '<') {
      // Pops n entries, or 1 when no number is given, and stops early when the stack runs empty.
      for (int i = 0; i < (n < 0 ? 1 : n) && !keyboardStack_.empty(); ++i)
        keyboardStack_.pop_back();
    }
    pos = q + 1;
  }
  // Drops what was scanned and keeps only a cut-off tail for the next call.
  keyboardScan_.erase(0, pos);
  return answers;
}

// Feeds bytes to the virtual screen as if the program had written them; nothing is sent to the
// program.
void PtySession::scribble(std::string_view bytes) { screen_->feed(bytes); }

// Loops over partial writes. When the master is full, it reads the program's output for up to 5
// ms, so a program blocked writing its own output can go on reading its input. Any other write
// failure drops the rest of the bytes without an error.
void PtySession::send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      readSome(5);
    } else {
      return;
    }
  }
}

// Between chunks the output is read for gap rather than slept through. The longest time from the
// end of one send to the start of the next is returned, rounded up: 12.3 ms gives 13.
std::chrono::milliseconds PtySession::sendChunks(const std::vector<std::string>& chunks,
                                                 std::chrono::milliseconds gap) {
  Clock::duration longest{};
  auto last = Clock::now();
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    if (i > 0) pump(gap);
    auto now = Clock::now();
    if (i > 0) longest = std::max(longest, now - last);
    send(chunks[i]);
    last = Clock::now();
  }
  return std::chrono::ceil<std::chrono::milliseconds>(longest);
}

// The predicate is checked before any read, so a screen that already matches returns at once.
bool PtySession::waitFor(const std::function<bool(const VirtualScreen&)>& pred,
                         std::chrono::milliseconds timeout) {
  auto end = Clock::now() + timeout;
  for (;;) {
    if (pred(*screen_)) return true;
    auto now = Clock::now();
    if (now >= end) return false;
    // With both streams closed no more output can come, so the last check decides.
    if (masterClosed_ && errRead_ < 0) return pred(*screen_);
    int ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(end - now).count());
    // Each read waits at most 50 ms, and never past the timeout.
    readSome(std::min(ms, 50));
  }
}

bool PtySession::waitForText(std::string_view utf8, std::chrono::milliseconds timeout) {
  return waitFor([utf8](const VirtualScreen& v) { return v.contains(utf8); }, timeout);
}

// Keeps reading for the whole duration, so replies are still sent. Once both streams are closed it
// just sleeps for the time left.
void PtySession::pump(std::chrono::milliseconds duration) {
  auto end = Clock::now() + duration;
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    int ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(end - now).count());
    if (masterClosed_ && errRead_ < 0) {
      usleep(static_cast<useconds_t>(ms) * 1000);
      return;
    }
    readSome(ms);
  }
}

// Returns once no output has come for quiet, or when timeout runs out.
void PtySession::settle(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
  auto end = Clock::now() + timeout;
  auto quietSince = Clock::now();
  while (Clock::now() < end && Clock::now() - quietSince < quiet) {
    if (readSome(10)) quietSince = Clock::now();
  }
}

// Reads without waiting until nothing more is there, so the text returned includes all standard
// error already written.
const std::string& PtySession::errorOutput() {
  while (readSome(0)) {
  }
  return stderr_;
}

// The name field in /proc/<pid>/stat is in parentheses and may itself contain spaces or ')', so
// fields are counted from the last ')'. With utime 150, stime 50 and 100 ticks a second, the
// result is 2.0. It is -1 when the file cannot be read, as after the child is reaped.
double PtySession::cpuSeconds() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(all.substr(close + 2));
  std::string f;
  unsigned long long utime = 0, stime = 0;
  // After the name: state (3), then fields 4..13, utime (14), stime (15).
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::stoull(f);
    if (i == 15) stime = std::stoull(f);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Sends the signal to the child's process ID.
void PtySession::signal(int sig) { kill(pid_, sig); }

// The virtual screen is resized first, then the terminal's window size is set through the master.
void PtySession::resize(int rows, int cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  screen_->resize(rows, cols);
  ioctl(master_, TIOCSWINSZ, &ws);
}

// After this, reads no longer look at the master, and send and resize act on descriptor -1.
void PtySession::hangUp() {
  if (master_ >= 0) close(master_);
  master_ = -1;
  masterClosed_ = true;
}

// Reaps the child without blocking and caches its status, so later calls do not wait on a pid
// already reaped.
bool PtySession::running() {
  if (exit_) return false;
  int raw = 0;
  pid_t r = waitpid(pid_, &raw, WNOHANG);
  if (r == pid_) {
    exit_ = statusOf(raw);
    return false;
  }
  return true;
}

// Returns nullopt if the child is still running at the timeout. After it exits, reading goes on
// until both streams are closed or the timeout is reached.
std::optional<ExitStatus> PtySession::waitExit(std::chrono::milliseconds timeout) {
  auto end = Clock::now() + timeout;
  while (running()) {
    if (Clock::now() >= end) return std::nullopt;
    readSome(10);
  }
  // What was written before the end is still to be read.
  while (Clock::now() < end && (!masterClosed_ || errRead_ >= 0)) readSome(10);
  return exit_;
}

// Returns all-zero modes once the master has been closed.
termios PtySession::modes() const {
  termios t{};
  if (master_ >= 0) tcgetattr(master_, &t);
  return t;
}

// Returns "" when nothing is wrong; otherwise the problems are joined with "; ".
std::string restoredProblems(const PtySession& s) {
  std::string problems;
  auto problem = [&problems](const std::string& p) {
    problems += (problems.empty() ? "" : "; ") + p;
  };
  const VirtualScreen& v = s.screen();
  if (v.altScreen()) problem("still on the alternate screen");
  if (!v.cursorVisible()) problem("cursor hidden");
  if (v.mouseMode() != 0) problem("mouse reporting on");
  const std::string& out = s.output();
  auto off = out.rfind("\x1b[?7l");
  auto on = out.rfind("\x1b[?7h");
  // Autowrap counts as left off only when its last disable comes after its last enable.
  if (off != std::string::npos && (on == std::string::npos || on < off))
    problem("autowrap left off");
  // The last SGR must be a reset.
  std::size_t lastSgr = std::string::npos, lastSgrEnd = 0;
  // Only parameters made of digits and ';' are accepted, so sequences with a '?' or other prefix
  // are never taken as SGR.
  for (std::size_t p = out.find("\x1b["); p != std::string::npos; p = out.find("\x1b[", p + 2)) {
    std::size_t q = p + 2;
    while (q < out.size() && ((out[q] >= '0' && out[q] <= '9') || out[q] == ';')) ++q;
    if (q < out.size() && out[q] == 'm') {
      lastSgr = p;
      lastSgrEnd = q;
    }
  }
  if (lastSgr != std::string::npos) {
    std::string params = out.substr(lastSgr + 2, lastSgrEnd - lastSgr - 2);
    // An empty parameter list or "0" is a reset. A final "\x1b[1;31m" would be reported as
    // "colours not reset (last SGR 1;31)".
    if (!params.empty() && params != "0") problem("colours not reset (last SGR " + params + ")");
  }
  termios now = s.modes();
  const termios& was = s.initialModes();
  // Only the flag words are compared; the control characters and speeds are not checked.
  if (now.c_lflag != was.c_lflag) problem("local modes not restored");
  if (now.c_iflag != was.c_iflag) problem("input modes not restored");
  if (now.c_oflag != was.c_oflag) problem("output modes not restored");
  // A push the program made without a matching pop fails here.
  if (s.keyboardDepth() != 0) problem("keyboard protocol flags left pushed");
  return problems;
}

// The child runs in a new session with standard input from /dev/null, standard output on a pipe or
// in stdoutPath, and standard error on a pipe. It keeps this process's environment. The parent
// polls every 20 ms, draining both pipes and checking whether the child has exited.
Detached runWithoutTerminal(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                            const std::string& stdoutPath) {
  int err[2];
  int out[2];
  // Throws if either pipe cannot be made.
  if (pipe2(err, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> args = argv;
  auto argp = pointers(args);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();  // a new session has no controlling terminal
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    if (stdoutPath.empty()) {
      dup2(out[1], 1);
    } else {
      int file = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(file, 1);
    }
    dup2(err[1], 2);
    resetSignals();
    // execv also treats argv[0] as a path, with no PATH search.
    execv(argp[0], argp.data());
    _exit(127);
  }
  close(err[1]);
  close(out[1]);
  setNonBlocking(err[0]);
  setNonBlocking(out[0]);
  Detached d;
  // Reads each pipe until it is empty or closed. The descriptors are non-blocking, so an empty
  // pipe returns at once.
  auto drain = [&] {
    char buf[4096];
    ssize_t n;
    while ((n = read(err[0], buf, sizeof buf)) > 0)
      d.errorOutput.append(buf, static_cast<std::size_t>(n));
    while ((n = read(out[0], buf, sizeof buf)) > 0)
      d.output.append(buf, static_cast<std::size_t>(n));
  };
  auto end = Clock::now() + timeout;
  int raw = 0;
  bool done = false;
  while (!done && Clock::now() < end) {
    pollfd pfd[2] = {{err[0], POLLIN, 0}, {out[0], POLLIN, 0}};
    poll(pfd, 2, 20);
    // Draining inside the loop keeps a full pipe from stalling a child with more to write.
    drain();
    done = waitpid(pid, &raw, WNOHANG) == pid;
  }
  // At the timeout the child is killed and reaped; the default status then reads as "still
  // running".
  if (!done) {
    kill(pid, SIGKILL);
    waitpid(pid, &raw, 0);
  }
  // Picks up whatever was written just before the exit was seen.
  drain();
  close(err[0]);
  close(out[0]);
  d.status = done ? statusOf(raw) : ExitStatus{};
  return d;
}

}  // namespace e2e
