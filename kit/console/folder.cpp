// The hold on the current folder: one writer, or any number of readers, at a time (console.hpp).
//
// flock rather than fcntl record locks: a flock belongs to the open lock file, not to the process,
// so closing some other descriptor of the file never drops it, and two holds in one process
// exclude each other just as two programs do. The lock file is opened close-on-exec, so starting
// another program gives the folder up without a step of our own, and a program that dies in any
// way gives it up with its descriptors. The file itself stays: removing a lock file while another
// program waits on it would let a third one take a fresh file of the same name.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kit/console/console.hpp"
#include "kit/console/console_state.hpp"

namespace con {

namespace {

constexpr const char* kHolding = "holding the folder for this program";

enum class Outcome { Held, Busy, GoOnWithout, Failed };

// True when nothing can be made in the current folder by this program: then no data file can be
// written here either, and a lock file that cannot be made protects nothing.
bool folderUnwritable() { return ::faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) != 0; }

// Opens the lock file, made if missing (the user's alone, never through a link), else as it is: a
// read-only descriptor is enough for a flock, so a lock file the user may not write still serves.
// Sets outcome when the program must not try the lock.
int openLockFile(Outcome& outcome) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(kFolderLockFile, O_RDWR | O_CREAT | kFlags, 0600);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    fd = ::open(kFolderLockFile, O_RDONLY | kFlags);
    if (fd < 0 && (errno == ENOENT || folderUnwritable())) {
      outcome = Outcome::GoOnWithout;
      return -1;
    }
  }
  if (fd < 0) {
    const int error = errno;
    outcome = Outcome::Failed;
    if (error == ELOOP) {
      failFile(err::PathFileAccess, kHolding, kFolderLockFile, "a link has that name");
    } else {
      failFile(error, kHolding, kFolderLockFile);
    }
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    outcome = Outcome::Failed;
    failFile(err::PathFileAccess, kHolding, kFolderLockFile,
             "not a regular file (a directory, device, FIFO or a link to one)");
    return -1;
  }
  return fd;
}

Outcome attempt(FolderUse use) {
  State& s = state();
  if (s.folderUse == use) return Outcome::Held;
  if (s.folderLock < 0) {
    Outcome outcome = Outcome::Held;
    s.folderLock = openLockFile(outcome);
    if (s.folderLock < 0) return outcome;
  }
  // A reader that becomes a writer (or the other way) changes the lock it has: flock converts it.
  if (::flock(s.folderLock, (use == FolderUse::Write ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) {
    s.folderUse = use;
    return Outcome::Held;
  }
  const int error = errno;
  if (error == EWOULDBLOCK || error == EINTR)
    return Outcome::Busy;  // the file stays open to look again
  releaseFolder();
  // A file system that keeps no locks.
  if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == EBADF)
    return Outcome::GoOnWithout;
  failFile(error, kHolding, kFolderLockFile);
  return Outcome::Failed;
}

}  // namespace

bool tryHoldFolder(FolderUse use) { return attempt(use) != Outcome::Busy; }

void holdFolder(FolderUse use, const FolderWait& wait) {
  if (tryHoldFolder(use)) return;
  if (wait.notice) wait.notice();
  for (;;) {
    const Event e = waitUntil(port().now() + kFolderRetry);
    if (e.kind == Event::Kind::Key) {
      if (e.key == key::Esc) {
        // Leaving as the notice of a small window does: nothing has been read or written yet.
        if (state().wayOut) state().wayOut();
        endProgram(0);
      }
      if (wait.refused) {
        wait.refused();
      } else {
        port().bell();
      }
    }
    if (tryHoldFolder(use)) return;
  }
}

std::optional<FolderUse> folderHeld() { return state().folderUse; }

void releaseFolder() {
  State& s = state();
  if (s.folderLock >= 0) ::close(s.folderLock);  // the lock goes with the descriptor
  s.folderLock = -1;
  s.folderUse.reset();
}

}  // namespace con
