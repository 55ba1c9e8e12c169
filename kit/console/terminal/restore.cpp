#include "kit/console/terminal/restore.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace con::term::restore {

namespace {

// How the program answers a signal while it owns the terminal.
enum class Answer {
  // The signal ends the process: the terminal is given back, then the signal is sent again to take
  // its own course (or the handling it had before the program started).
  Ends,
  // A crash: the terminal is given back; a fault the kernel raised comes back by itself when the
  // faulting instruction runs again, with its real details, and one sent by kill is sent again.
  Fault,
  // Ignored: a write past the file-size limit (ulimit -f) then fails with EFBIG, which the file
  // layer answers as the file error it is (the fatal report, the confirmed record given back, the
  // file cut back to its last whole record) instead of the process dying in the middle of a record.
  Ignored,
  Resize,    // SIGWINCH: the port redraws for the new size
  Continue,  // SIGCONT: the terminal taken again after a stop
  Stop,      // SIGTSTP: the terminal given back before the process stops
};

struct Handled {
  int sig;
  Answer answer;
};

// The one table of handled signals. Every signal whose default action ends the process is here,
// so that no way of ending leaves the terminal raw on the alternate screen; the real-time signals,
// which end it too, are numbered at run time and answered as Ends (see install). SIGKILL cannot
// be caught, and SIGSTOP, SIGTTIN and SIGTTOU only stop the process.
constexpr Handled kSignals[] = {
    {SIGTERM, Answer::Ends},     {SIGHUP, Answer::Ends},     {SIGINT, Answer::Ends},
    {SIGQUIT, Answer::Ends},     {SIGALRM, Answer::Ends},    {SIGVTALRM, Answer::Ends},
    {SIGPROF, Answer::Ends},     {SIGUSR1, Answer::Ends},    {SIGUSR2, Answer::Ends},
    {SIGXCPU, Answer::Ends},     {SIGPIPE, Answer::Ends},    {SIGIO, Answer::Ends},
#ifdef SIGPWR
    {SIGPWR, Answer::Ends},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, Answer::Ends},
#endif
    {SIGABRT, Answer::Ends},     {SIGTRAP, Answer::Ends},    {SIGSEGV, Answer::Fault},
    {SIGBUS, Answer::Fault},     {SIGFPE, Answer::Fault},    {SIGILL, Answer::Fault},
    {SIGSYS, Answer::Fault},     {SIGXFSZ, Answer::Ignored}, {SIGWINCH, Answer::Resize},
    {SIGCONT, Answer::Continue}, {SIGTSTP, Answer::Stop},
};
constexpr int kMaxSignal = 65;

struct Armed {
  int fd = -1;
  termios saved{};
  termios raw{};
  char leave[512];
  std::size_t leaveLength = 0;
  char enter[512];
  std::size_t enterLength = 0;
};

Armed g_armed;
volatile sig_atomic_t g_isArmed = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;
int g_wakeFd = -1;
bool g_installed = false;
struct sigaction g_previous[kMaxSignal];
bool g_handled[kMaxSignal];

void wake() {
  if (g_wakeFd >= 0) {
    int saved = errno;
    char c = 'w';
    [[maybe_unused]] ssize_t n = ::write(g_wakeFd, &c, 1);
    errno = saved;
  }
}

// The terminal given back, with nothing but async-signal-safe calls. The write does not block: a
// terminal that takes no more output must not keep a dying program alive.
void giveBack() {
  if (!g_isArmed) return;
  int saved = errno;
  int flags = ::fcntl(g_armed.fd, F_GETFL);
  if (flags >= 0) ::fcntl(g_armed.fd, F_SETFL, flags | O_NONBLOCK);
  writeAllOrGiveUp(g_armed.fd, g_armed.leave, g_armed.leaveLength);
  ::tcsetattr(g_armed.fd, TCSANOW, &g_armed.saved);
  if (flags >= 0) ::fcntl(g_armed.fd, F_SETFL, flags);
  errno = saved;
}

void takeBack() {
  if (!g_isArmed) return;
  int saved = errno;
  ::tcsetattr(g_armed.fd, TCSANOW, &g_armed.raw);
  writeAllOrGiveUp(g_armed.fd, g_armed.enter, g_armed.enterLength);
  errno = saved;
}

void onResize(int) {
  g_resized = 1;
  wake();
}

void onContinue(int) {
  takeBack();
  g_continued = 1;
  wake();
}

void onStop(int) {
  giveBack();
  // Stop as the signal would have without us; the handler goes on here once continued.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &dfl, &ours);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  g_continued = 0;
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &ours, nullptr);
  // An orphaned process group is not stopped (the kernel drops the signal): the program goes on,
  // so the terminal must be taken back as if it had been continued.
  if (!g_continued) {
    takeBack();
    g_continued = 1;
    wake();
  }
}

bool g_isFault[kMaxSignal];

// Signals that end the process and crashes: terminal back, then the signal's own (or earlier)
// handling.
void onFatal(int sig, siginfo_t* info, void*) {
  giveBack();
  g_isArmed = 0;
  ::sigaction(sig, &g_previous[sig], nullptr);
  // A fault the kernel raised comes back by itself when the faulting instruction runs again, with
  // its real details; anything sent is sent again.
  if (!g_isFault[sig] || info == nullptr || info->si_code <= 0) ::raise(sig);
}

void handle(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  if (::sigaction(sig, &sa, &g_previous[sig]) == 0) g_handled[sig] = true;
}

void handleFatal(int sig) {
  struct sigaction old {};
  ::sigaction(sig, nullptr, &old);
  if (old.sa_handler == SIG_IGN && !(old.sa_flags & SA_SIGINFO)) return;  // stays ignored
  struct sigaction sa {};
  sa.sa_sigaction = onFatal;
  sigemptyset(&sa.sa_mask);
  // Deferring nothing, so that raising the signal again inside the handler takes effect at once.
  sa.sa_flags = SA_SIGINFO | SA_NODEFER;
  if (::sigaction(sig, &sa, &g_previous[sig]) == 0) g_handled[sig] = true;
}

}  // namespace

void writeAllOrGiveUp(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

void install(int wakeFd) {
  if (g_installed) uninstall();
  g_wakeFd = wakeFd;
  std::fill(std::begin(g_handled), std::end(g_handled), false);
  std::fill(std::begin(g_isFault), std::end(g_isFault), false);
  for (const Handled& h : kSignals) {
    switch (h.answer) {
      case Answer::Ends:
        handleFatal(h.sig);
        break;
      case Answer::Fault:
        g_isFault[h.sig] = true;
        handleFatal(h.sig);
        break;
      case Answer::Ignored:
        handle(h.sig, SIG_IGN);
        break;
      case Answer::Resize:
        handle(h.sig, onResize);
        break;
      case Answer::Continue:
        handle(h.sig, onContinue);
        break;
      case Answer::Stop: {
        struct sigaction old {};
        ::sigaction(h.sig, nullptr, &old);
        if (old.sa_handler != SIG_IGN) handle(h.sig, onStop);
        break;
      }
    }
  }
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < kMaxSignal; ++sig) handleFatal(sig);
  g_installed = true;
}

void uninstall() {
  if (!g_installed) return;
  for (int sig = 1; sig < kMaxSignal; ++sig) {
    if (g_handled[sig]) {
      ::sigaction(sig, &g_previous[sig], nullptr);
      g_handled[sig] = false;
    }
  }
  g_wakeFd = -1;
  g_installed = false;
}

void arm(int fd, const termios& saved, const termios& raw, std::string_view leaveBytes,
         std::string_view enterBytes) {
  // The handlers must never see half an update.
  sigset_t all, old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  g_isArmed = 0;
  g_armed.fd = fd;
  g_armed.saved = saved;
  g_armed.raw = raw;
  // A byte that cancels any sequence the program was in the middle of writing.
  g_armed.leave[0] = '\x18';
  g_armed.leaveLength = 1 + std::min(leaveBytes.size(), sizeof g_armed.leave - 1);
  std::memcpy(g_armed.leave + 1, leaveBytes.data(), g_armed.leaveLength - 1);
  g_armed.enterLength = std::min(enterBytes.size(), sizeof g_armed.enter);
  std::memcpy(g_armed.enter, enterBytes.data(), g_armed.enterLength);
  g_isArmed = 1;
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

void disarm() { g_isArmed = 0; }

bool takeResized() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

bool takeContinued() {
  if (!g_continued) return false;
  g_continued = 0;
  return true;
}

}  // namespace con::term::restore
