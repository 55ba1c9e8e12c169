// Files 1 and 2: sequential text files in the current directory.
//
// Only regular files are read or written: see openRegular.
// Files this layer creates are the user's alone (0600): they hold a person's finances.
//
// A line handed to writeLineBytes reaches the operating system with one write and is on the disk
// (fdatasync) before the call returns: a confirmed record survives the program being killed and the
// machine losing power. A file written is flushed to the disk when it is closed. renameFile
// replaces its target in one step and syncs the directory. A replaced data file is never emptied in
// place: its first line goes to a fresh scratch file that takes the data file's name in one step
// (see openForOutputKeepingBackup). Every system call goes through fileSystem(), where tests record
// them.
//
// Every failure is remembered with the file, the operation and the system's reason (and the line
// that could not be written) for the fatal report on standard error: see failureText.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "kit/console/console.hpp"
#include "kit/console/console_state.hpp"
#include "kit/console/file_system.hpp"

namespace con {

// --- the system's own calls ---------------------------------------------------------------------

int FileSystem::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int FileSystem::close(int fd) { return ::close(fd); }
ssize_t FileSystem::read(int fd, void* buffer, std::size_t size) {
  return ::read(fd, buffer, size);
}
ssize_t FileSystem::pread(int fd, void* buffer, std::size_t size, off_t offset) {
  return ::pread(fd, buffer, size, offset);
}
ssize_t FileSystem::write(int fd, const void* bytes, std::size_t size) {
  return ::write(fd, bytes, size);
}
int FileSystem::fsync(int fd) { return ::fsync(fd); }
int FileSystem::fdatasync(int fd) { return ::fdatasync(fd); }
int FileSystem::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int FileSystem::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileSystem::fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int FileSystem::lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
int FileSystem::rename(const char* from, const char* to) { return ::rename(from, to); }
int FileSystem::unlink(const char* path) { return ::unlink(path); }

namespace {
FileSystem g_system;
FileSystem* g_layer = &g_system;
}  // namespace

FileSystem& fileSystem() { return *g_layer; }
void setFileSystem(FileSystem* layer) { g_layer = layer ? layer : &g_system; }

namespace {

FileSystem& sys() { return *g_layer; }

constexpr mode_t kPrivate = 0600;
constexpr const char* kMarkerInside = "an end marker (Ctrl-Z) with more of the file after it";

int codeFor(int error) {
  switch (error) {
    case ENOENT:
      return err::FileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return err::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return err::PermissionDenied;
    case ENOTDIR:
      return err::PathNotFound;
    case ENAMETOOLONG:
    case EINVAL:
      return err::BadFileName;
    case EIO:
      return err::DeviceIO;
    default:
      return err::PathFileAccess;
  }
}

// The system's reason, in words that do not change with the locale.
std::string reasonFor(int error) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
  if (const char* text = ::strerrordesc_np(error)) return text;
#endif
  return std::strerror(error);
}

constexpr const char* kNotRegular =
    "not a regular file (a directory, device, FIFO or a link to one)";
constexpr const char* kLink =
    "a symbolic link: a data file is used only as the file itself in this folder, never through a "
    "link";

// Raises the console error of a failing file operation, remembering what failed and why.
void fail(int code, std::string_view operation, std::string_view name, std::string reason) {
  state().failure = FileFailure{std::string(operation), std::string(name), std::move(reason), {}};
  raise(code);
}

void failWith(int error, std::string_view operation, std::string_view name) {
  fail(codeFor(error), operation, name, reasonFor(error));
}

// Whether the file holds the line (without its CR LF) as one whole line of its own.
bool holdsLine(const std::string& path, const std::string& line) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  std::string bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char block[16384];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        bytes.clear();
        break;
      }
      bytes.append(block, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  const std::string whole = line + "\r\n";
  return bytes.compare(0, whole.size(), whole) == 0 ||
         bytes.find("\n" + whole) != std::string::npos;
}

// A failure on the way to replacing a data file that has not been touched yet: the report says the
// data file is unchanged, and a record handed over to be written that the file already holds is
// not called lost.
void failLeaving(const std::string& unchanged, int code, std::string_view operation,
                 std::string_view name, std::string reason) {
  if (!state().confirmed.empty() && holdsLine(unchanged, state().confirmed))
    state().confirmed.clear();
  struct stat st {};
  const bool there = ::stat(unchanged.c_str(), &st) == 0;  // a file never made is not "unchanged"
  state().failure = FileFailure{std::string(operation), std::string(name), std::move(reason),
                                there ? unchanged : ""};
  raise(code);
}

// fail, or failLeaving when the file is a scratch file that replaces a data file.
void failOn(const OpenFile& f, int code, std::string_view operation, std::string reason) {
  if (f.replaces.empty()) return fail(code, operation, f.name, std::move(reason));
  failLeaving(f.replaces, code, operation, f.name, std::move(reason));
}

// Names are plain names in the current directory.
bool validName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos && name != "." && name != "..";
}

OpenFile* fileFor(int number) {
  if (number < 1 || number > 2) {
    raise(err::BadFileNumber);
    return nullptr;
  }
  return &state().files[number];
}

// An open file descriptor, or the console error and reason of the failure.
struct Opened {
  int fd = -1;
  int code = 0;
  std::string reason;
};

Opened failed(int error) { return {-1, codeFor(error), reasonFor(error)}; }

// Closes a descriptor the layer no longer needs; its failure changes nothing already on the disk.
void drop(int fd) { (void)sys().close(fd); }

// A data file is a regular file: a device, a FIFO, a directory or a link to one is refused before
// a byte is read or written, never opened in a way that could wait for ever (O_NONBLOCK) or change
// it (nothing is truncated before fstat has seen a regular file).
//
// A symbolic link is refused too, whatever it points to: one rule for every operation. Followed,
// a link would be read and appended to through, while a replacement (A, the review's rewrite,
// chattels) renames a new file over the link itself and leaves the target stale; and a link planted
// in the folder would let A write over any file the user may write. Its backup, scratch file and
// lock would also belong in another folder.
Opened openRegular(const std::string& path, int flags) {
  int fd = sys().open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0 && errno == ELOOP) return {-1, err::PathFileAccess, kLink};
  if (fd < 0) return failed(errno);
  struct stat st {};
  if (sys().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    drop(fd);
    return {-1, err::PathFileAccess, kNotRegular};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return {fd, 0, {}};
}

// A new file, the user's alone, made in the current directory itself: never through a link, never
// over a file that appeared meanwhile.
Opened createNew(const std::string& path, int flags) {
  int fd = sys().open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivate);
  if (fd >= 0) return {fd, 0, {}};
  if (errno == EEXIST) return {-1, err::PathFileAccess, "a link or another file took its place"};
  return failed(errno);
}

// Removes whatever stands under a name where a new file must be made; a directory stays.
Opened clearName(const std::string& path) {
  struct stat st {};
  if (sys().lstat(path.c_str(), &st) != 0) return {};
  if (S_ISDIR(st.st_mode)) return {-1, err::PathFileAccess, "a directory has that name"};
  if (sys().unlink(path.c_str()) != 0) return failed(errno);
  return {};
}

// A scratch file made afresh under its name: whatever stood there removed first.
Opened createFresh(const std::string& path) {
  Opened o = clearName(path);
  if (o.code == 0) o = createNew(path, O_WRONLY);
  return o;
}

const char* operationFor(OpenFile::Mode mode) {
  switch (mode) {
    case OpenFile::Mode::Output:
      return "opening for output";
    case OpenFile::Mode::Append:
      return "opening to append";
    default:
      return "opening for input";
  }
}

// Checks before an open; false (with the console error raised) when the open cannot be tried.
bool mayOpen(int number, std::string_view name, OpenFile*& f) {
  runMinuteIfDue();
  f = fileFor(number);
  if (!f) return false;
  if (f->mode != OpenFile::Mode::Closed) {
    raise(err::FileAlreadyOpen);
    return false;
  }
  if (!validName(name)) {
    fail(err::BadFileName, "opening", name, "not a plain file name in the current directory");
    return false;
  }
  return true;
}

void opened(OpenFile& f, OpenFile::Mode mode, int fd, std::string_view name) {
  f = OpenFile{};
  f.mode = mode;
  f.fd = fd;
  f.name = std::string(name);
}

// How an existing file ends, read from its last bytes: where its text ends (before any Ctrl-Z end
// marker) and whether that is the end of a line.
struct Ending {
  off_t size = 0;
  off_t textEnd = 0;  // the size without the Ctrl-Z markers at the end
  bool lineEnded =
      true;  // the text is empty, ends with a line feed, or a marker ends its last line
};

Ending endingOf(int fd) {
  Ending e;
  struct stat st {};
  if (sys().fstat(fd, &st) != 0) return e;
  e.size = e.textEnd = st.st_size;
  char last = '\n';
  while (e.textEnd > 0 && sys().pread(fd, &last, 1, e.textEnd - 1) == 1 && last == kEndMarker)
    --e.textEnd;
  // A marker straight after the last item ends that line on the older systems that wrote one; a
  // line with neither is what a record cut short leaves (see cutShortLine).
  e.lineEnded = e.textEnd == 0 || last == '\n' || e.textEnd < e.size;
  return e;
}

// Every line this layer writes ends with CR LF and is on the disk before it counts as confirmed, so
// a last line without its line end was never confirmed: it is what a crash leaves of a record cut
// short (or a hand edit that lost the line end). Taking it as a record could take a cut number for
// the whole one, so the file is refused with its line named and left as it is. The line's number
// (lines counted as the reader counts them), or 0 when the file ends at a line end.
constexpr const char* kCutShort =
    "the last line has no line end: a record cut short when the program or the machine stopped, "
    "never confirmed; end or remove it by hand";

int cutShortLine(int fd, const Ending& e) {
  if (e.lineEnded) return 0;
  int line = 1;
  bool afterCR = false;
  char block[16384];
  for (off_t at = 0; at < e.textEnd;) {
    const ssize_t n = sys().pread(fd, block, sizeof block, at);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n && at + i < e.textEnd; ++i) {
      const char c = block[i];
      if (c == '\r' || (c == '\n' && !afterCR)) ++line;
      afterCR = c == '\r';
    }
    at += n;
  }
  return line;
}

void open(int number, std::string_view name, OpenFile::Mode mode) {
  OpenFile* f = nullptr;
  if (!mayOpen(number, name, f)) return;
  const std::string path(name);
  Opened o;
  if (mode == OpenFile::Mode::Input) {
    o = openRegular(path, O_RDONLY);
  } else {
    // An appended file is also read: how it ends decides what goes before the first record.
    const int flags = mode == OpenFile::Mode::Append ? O_RDWR | O_APPEND : O_WRONLY;
    o = openRegular(path, flags);
    if (o.code == err::FileNotFound) o = createNew(path, flags);
    if (o.fd >= 0 && mode == OpenFile::Mode::Output && sys().ftruncate(o.fd, 0) != 0) {
      const int error = errno;
      drop(o.fd);
      o = failed(error);
    }
  }
  if (o.fd < 0) return fail(o.code, operationFor(mode), name, o.reason);
  opened(*f, mode, o.fd, name);
}

// Makes the directory's entries (a name made, replaced or removed) as lasting as the files' bytes.
// 0, or the system's error; a file system that cannot sync a directory (EINVAL) keeps its entries
// its own way.
int syncDirectory() {
  int fd = sys().open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return 0;
  int error = sys().fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  drop(fd);
  return error;
}

// On the disk: fdatasync where the system has it for the file, fsync otherwise.
int syncData(int fd) {
  if (sys().fdatasync(fd) == 0) return 0;
  if (errno != EINVAL) return errno;
  return sys().fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
}

// Never leaves half a line behind: a file whose line could not be written whole is cut back to the
// length it had before the write, and written on from there. When even that fails, the file is as
// the failure left it and the error is reported all the same.
void cutBack(int fd, off_t length) {
  if (sys().ftruncate(fd, length) == 0) (void)::lseek(fd, length, SEEK_SET);
}

// Reads more of an input file into its buffer; false at the end of the file.
bool fill(OpenFile& f) {
  if (f.eof) return false;
  if (f.pos > 0) {
    f.buffer.erase(0, f.pos);
    f.pos = 0;
  }
  char block[16384];
  for (;;) {
    ssize_t n = sys().read(f.fd, block, sizeof block);
    if (n > 0) {
      f.buffer.append(block, static_cast<std::size_t>(n));
      return true;
    }
    if (n == 0) {
      f.eof = true;
      return false;
    }
    if (errno != EINTR) {
      const int error = errno;
      f.eof = true;
      fail(codeFor(error) == err::FileNotFound ? err::DeviceIO : codeFor(error), "reading", f.name,
           reasonFor(error));
      return false;
    }
  }
}

OpenFile* inputFile(int number) {
  OpenFile* f = fileFor(number);
  if (!f) return nullptr;
  if (f->mode != OpenFile::Mode::Input) {
    raise(f->mode == OpenFile::Mode::Closed ? err::BadFileNumber : err::BadFileMode);
    return nullptr;
  }
  return f;
}

// Writes all the bytes; 0, or the system's error with `done` telling how many went.
int writeAll(int fd, const char* bytes, std::size_t size, std::size_t& done) {
  done = 0;
  while (done < size) {
    ssize_t n = sys().write(fd, bytes + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Copies every byte of an open file into a new file of the given name, on the disk when it returns.
Opened copyInto(int from, const std::string& path) {
  Opened cleared = clearName(path);
  if (cleared.code != 0) return cleared;
  Opened to = createNew(path, O_WRONLY);
  if (to.fd < 0) return to;
  char block[16384];
  int error = 0;
  for (;;) {
    ssize_t n = sys().read(from, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    std::size_t done = 0;
    error = writeAll(to.fd, block, static_cast<std::size_t>(n), done);
    if (error != 0) break;
  }
  if (error == 0 && sys().fsync(to.fd) != 0) error = errno;
  if (sys().close(to.fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) {
    (void)sys().unlink(path.c_str());
    return failed(error);
  }
  return {};
}

// Gives a file that is open for writing (and on the disk) another file's name in one step, and
// makes the new name last; false with the console error raised when it could not.
bool takeName(const OpenFile& f) {
  const std::string operation = "giving it the name " + f.takesName;
  if (sys().rename(f.name.c_str(), f.takesName.c_str()) != 0) {
    failWith(errno, operation, f.name);
    return false;
  }
  if (const int error = syncDirectory(); error != 0) {
    failWith(error, operation, f.name);
    return false;
  }
  return true;
}

}  // namespace

std::string backupName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return std::string(
             name.substr(0, dot == std::string_view::npos || dot == 0 ? name.size() : dot)) +
         ".BAK";
}

void openForOutput(int number, std::string_view name) {
  open(number, name, OpenFile::Mode::Output);
}
namespace {

// The line of the first Ctrl-Z in a file that more than Ctrl-Z bytes follow, 0 for none.
int lineOfMarkerInside(int fd, off_t size) {
  char block[16384];
  int line = 1;
  bool afterCR = false;
  bool inMarker = false;
  for (off_t at = 0; at < size;) {
    const ssize_t n = ::pread(fd, block, sizeof block, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    for (ssize_t i = 0; i < n; ++i) {
      const char c = block[i];
      if (c == kEndMarker) {
        inMarker = true;
        continue;
      }
      if (inMarker) return line;
      if (c == '\r' || (c == '\n' && !afterCR)) ++line;
      afterCR = c == '\r';
    }
    at += n;
  }
  return 0;
}

// Gives the last line of a file that a Ctrl-Z marker ends its CR LF in the marker's place, with
// never a moment where a crash would leave the line without either (and so cut short): the text is
// written once more, with its line end, to a fresh scratch file that takes the file's name in one
// step. Only files made on older systems end so, and only once. The open file f then is the new
// one.
bool endLineEndedByMarker(OpenFile& f, off_t textEnd) {
  const std::string scratch(kScratchFile);
  const std::string operation = "ending its last line";
  Opened o = clearName(scratch);
  if (o.code == 0) o = createNew(scratch, O_RDWR | O_APPEND);
  if (o.fd < 0) {
    fail(o.code, operation, scratch, o.reason);
    return false;
  }
  int error = 0;
  char block[16384];
  for (off_t at = 0; error == 0 && at < textEnd;) {
    const ssize_t n = sys().pread(
        f.fd, block, static_cast<std::size_t>(std::min<off_t>(sizeof block, textEnd - at)), at);
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    std::size_t done = 0;
    error = writeAll(o.fd, block, static_cast<std::size_t>(n), done);
    at += n;
  }
  std::size_t done = 0;
  if (error == 0) error = writeAll(o.fd, "\r\n", 2, done);
  struct stat st {};
  if (error == 0 && sys().fstat(f.fd, &st) == 0 && sys().fchmod(o.fd, st.st_mode & 07777) != 0)
    error = errno;
  if (error == 0 && sys().fsync(o.fd) != 0) error = errno;
  if (error == 0 && sys().rename(scratch.c_str(), f.name.c_str()) != 0) error = errno;
  if (error != 0) {
    drop(o.fd);
    (void)sys().unlink(scratch.c_str());
    failWith(error, operation, f.name);
    return false;
  }
  if (const int synced = syncDirectory(); synced != 0) {
    drop(o.fd);
    failWith(synced, operation, f.name);
    return false;
  }
  drop(f.fd);
  f.fd = o.fd;
  return true;
}

}  // namespace

// Appended records go on lines of their own after the last line the file holds. A file made on an
// older system may end with Ctrl-Z, after which nothing is ever read: the marker is taken away
// first (and a line it ended given its line end), or the record would hide behind it. A last line
// without its line end is refused (cutShortLine): a record would be glued to it, or a record cut
// short by a crash would be made whole. A Ctrl-Z anywhere else is a damaged file that a reader
// refuses: nothing is appended behind it. Refused, the file stays as it was.
void openForAppend(int number, std::string_view name) {
  open(number, name, OpenFile::Mode::Append);
  if (number < 1 || number > 2 || state().files[number].mode != OpenFile::Mode::Append) return;
  OpenFile& f = state().files[number];
  const int fd = f.fd;
  const Ending e = endingOf(fd);
  const int cutShort = cutShortLine(fd, e);
  const int markerInside = cutShort ? 0 : lineOfMarkerInside(fd, e.size);
  if (cutShort || markerInside) {
    f = OpenFile{};
    drop(fd);
    return raiseDamaged(err::InputPastEnd, name, cutShort ? cutShort : markerInside,
                        cutShort ? kCutShort : kMarkerInside);
  }
  if (e.textEnd == e.size) return;
  char last = '\n';
  if (e.textEnd > 0) (void)sys().pread(fd, &last, 1, e.textEnd - 1);
  if (last != '\n') {
    if (!endLineEndedByMarker(f, e.textEnd)) {
      const int open = f.fd;
      f = OpenFile{};
      drop(open);
    }
    return;
  }
  // After a line end the marker only goes: with it or without it, the file reads the same.
  if (sys().ftruncate(fd, e.textEnd) != 0) return failWith(errno, "opening to append", name);
}
void openForInput(int number, std::string_view name) {
  open(number, name, OpenFile::Mode::Input);
  if (number < 1 || number > 2 || state().files[number].mode != OpenFile::Mode::Input) return;
  OpenFile& f = state().files[number];
  const int line = cutShortLine(f.fd, endingOf(f.fd));
  if (line == 0) return;
  const int fd = f.fd;
  f = OpenFile{};
  drop(fd);
  raiseDamaged(err::InputPastEnd, name, line, kCutShort);
}

void openFreshForOutput(int number, std::string_view name, std::string_view replaces) {
  OpenFile* f = nullptr;
  if (!mayOpen(number, name, f)) return;
  const std::string path(name);
  Opened o = createFresh(path);
  if (o.fd < 0) {
    if (replaces.empty()) return fail(o.code, "opening for output", name, o.reason);
    return failLeaving(std::string(replaces), o.code, "opening for output", name, o.reason);
  }
  // The file put in another's place keeps that one's permissions, set on the open file: a rewrite
  // never changes who may read the data file.
  struct stat target {};
  if (!replaces.empty() && sys().lstat(std::string(replaces).c_str(), &target) == 0 &&
      S_ISREG(target.st_mode)) {
    (void)sys().fchmod(o.fd, target.st_mode & 07777);
  }
  opened(*f, OpenFile::Mode::Output, o.fd, name);
  f->replaces = std::string(replaces);
}

namespace {

// Keeps the bytes of the file of that name, when it holds any, as its backup; a missing file has
// nothing to keep. false (the console error raised) when the file is no regular file or the backup
// could not be made; operation names what the backup is for in the report. mode gets the file's
// permissions (0 for a missing file).
bool keepOldAsBackup(std::string_view name, std::string_view operation, mode_t& mode) {
  const std::string path(name);
  mode = 0;
  Opened old = openRegular(path, O_RDONLY);
  if (old.code == err::FileNotFound) return true;
  if (old.fd < 0) {
    fail(old.code, operation, name, old.reason);
    return false;
  }
  struct stat st {};
  const bool holdsData = sys().fstat(old.fd, &st) == 0 && st.st_size > 0;
  mode = st.st_mode & 07777;
  if (!holdsData) {
    drop(old.fd);
    return true;
  }
  // The old bytes go to a new file that becomes the backup in one step, on the disk before the
  // data file is replaced: there is always the old data file or its backup, whole.
  const std::string backup = backupName(name);
  const std::string making = "." + backup;
  Opened copied = copyInto(old.fd, making);
  drop(old.fd);
  if (copied.code == 0 && sys().rename(making.c_str(), backup.c_str()) != 0) {
    copied = failed(errno);
    (void)sys().unlink(making.c_str());
  }
  if (copied.code == 0) {
    if (const int error = syncDirectory(); error != 0) copied = failed(error);
  }
  if (copied.code != 0) {
    fail(copied.code, "keeping the old file as " + backup, name, copied.reason);
    return false;
  }
  return true;
}

}  // namespace

// The data file is never emptied in place (a crash would leave it empty, or its old tail behind
// new records): the new file is the scratch file, made afresh, and takes the data file's name in
// one step once its first line is on the disk (or when it is closed with none). Until then the old
// data file is there, whole, and after the backup is kept it is also in its backup. Closed before
// its first line, the new file is dropped and the data file stays as it was.
void openForOutputKeepingBackup(int number, std::string_view name) {
  OpenFile* f = nullptr;
  if (!mayOpen(number, name, f)) return;
  mode_t mode = 0;
  if (!keepOldAsBackup(name, "opening for output", mode)) return;
  const std::string scratch(kScratchFile);
  Opened o = createFresh(scratch);
  if (o.fd < 0) return fail(o.code, "opening for output", scratch, o.reason);
  // The new data file keeps the old one's permissions: replacing it never changes who may read it.
  if (mode != 0 && sys().fchmod(o.fd, mode) != 0) {
    const int error = errno;
    drop(o.fd);
    (void)sys().unlink(scratch.c_str());
    return failWith(error, "opening for output", scratch);
  }
  opened(*f, OpenFile::Mode::Output, o.fd, scratch);
  f->takesName = std::string(name);
  f->replaces = std::string(name);  // unchanged until the first line is on the disk
}

void keepBackup(std::string_view name) {
  runMinuteIfDue();
  if (!validName(name))
    return fail(err::BadFileName, "replacing", name,
                "not a plain file name in the current directory");
  mode_t mode = 0;
  keepOldAsBackup(name, "replacing", mode);
}

void confirmLine(std::string_view bytes) { state().confirmed = bytes; }

void writeLineBytes(int number, std::string_view bytes) {
  confirmLine(bytes);
  runMinuteIfDue();
  OpenFile* f = fileFor(number);
  if (!f) return;
  if (f->mode != OpenFile::Mode::Output && f->mode != OpenFile::Mode::Append) {
    return fail(f->mode == OpenFile::Mode::Closed ? err::BadFileNumber : err::BadFileMode,
                "writing a record", "", "the file is not open for writing");
  }
  std::string line(bytes);
  line += "\r\n";
  // Lines only ever go at the end of the file, appended or written in order.
  struct stat before {};
  const bool sized = sys().fstat(f->fd, &before) == 0;
  std::size_t done = 0;
  int error = writeAll(f->fd, line.data(), line.size(), done);
  // Confirmed means on the disk: a record is synced before the form goes on. A rewrite's scratch
  // file is not: the data file holds every record until the scratch file, synced when closed,
  // takes its name, so syncing each of its lines would only cost a disk wait per record.
  const bool rewrite = !f->replaces.empty() && f->takesName.empty();
  if (error == 0 && !rewrite) error = syncData(f->fd);
  if (error != 0) {
    if (done > 0 && sized) cutBack(f->fd, before.st_size);
    return failOn(*f, codeFor(error) == err::FileNotFound ? err::DeviceIO : codeFor(error),
                  "writing a record", reasonFor(error));
  }
  if (!f->takesName.empty()) {
    if (!takeName(*f)) return;
    f->name = std::exchange(f->takesName, {});
    f->replaces.clear();
  }
  state().confirmed.clear();
}

int peekByte(int number) {
  OpenFile* f = inputFile(number);
  if (!f) return -1;
  if (f->pos >= f->buffer.size() && !fill(*f)) return -1;
  const int c = static_cast<unsigned char>(f->buffer[f->pos]);
  if (c != kEndMarker) return c;
  // The end marker is a Ctrl-Z that ends the file, or a run of them (older systems padded their
  // last block with it); one with anything else after it is given as the byte it is. The run is
  // looked through without keeping more than one of it.
  for (;;) {
    std::size_t after = f->pos + 1;
    while (after < f->buffer.size() && f->buffer[after] == kEndMarker) ++after;
    if (after < f->buffer.size()) return c;
    f->buffer.erase(f->pos + 1);
    if (!fill(*f)) return -1;
  }
}

int nextByte(int number) {
  const int c = peekByte(number);
  if (c < 0) return c;
  OpenFile& f = state().files[number];
  ++f.pos;
  if (c == '\r' || (c == '\n' && !f.afterCR)) {
    ++f.line;
  } else if (c != '\n' && c != ' ' && c != '\t') {
    f.lastFilledLine = f.line;
  }
  f.afterCR = c == '\r';
  return c;
}

ReadPlace readPlace(int number) {
  if (number < 1 || number > 2) return {};
  const OpenFile& f = state().files[number];
  return {f.name, f.line, f.lastFilledLine};
}

void raiseDamaged(int code, std::string_view name, int line, std::string_view reason) {
  state().damaged = Damaged{std::string(name), line, std::string(reason)};
  fail(code, "reading line " + std::to_string(line), name, std::string(reason));
}

std::optional<Damaged> takeDamaged() { return std::exchange(state().damaged, std::nullopt); }

bool atEndOfFile(int number) {
  runMinuteIfDue();
  OpenFile* f = inputFile(number);
  if (!f) return true;
  return peekByte(number) < 0;
}

void closeFile(int number) {
  runMinuteIfDue();
  OpenFile* f = fileFor(number);
  if (!f || f->mode == OpenFile::Mode::Closed) return;
  const OpenFile was = std::exchange(*f, OpenFile{});
  const bool written = was.mode != OpenFile::Mode::Input;
  int failure = 0;
  if (written && sys().fsync(was.fd) != 0 && errno != EINVAL) failure = errno;
  if (sys().close(was.fd) != 0 && errno != EINTR && failure == 0) failure = errno;
  if (failure != 0) {
    failOn(was, codeFor(failure) == err::FileNotFound ? err::DeviceIO : codeFor(failure), "closing",
           reasonFor(failure));
  }
  // A replacement closed before its first line is on the disk (the program ended, or that line
  // failed) is dropped: nothing new was confirmed, so the data file stays as it was.
  if (!was.takesName.empty()) (void)sys().unlink(was.name.c_str());
}

void closeAll() {
  for (int n = 1; n <= 2; ++n) {
    if (state().files[n].mode != OpenFile::Mode::Closed) closeFile(n);
  }
}

void removeFile(std::string_view name) {
  runMinuteIfDue();
  if (!validName(name))
    return fail(err::BadFileName, "removing", name,
                "not a plain file name in the current directory");
  std::string path(name);
  struct stat st {};
  if (sys().lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    return fail(err::PathFileAccess, "removing", name, "a directory has that name");
  }
  if (sys().unlink(path.c_str()) != 0) return failWith(errno, "removing", name);
  if (const int error = syncDirectory(); error != 0) failWith(error, "removing", name);
}

void renameFile(std::string_view from, std::string_view to) {
  runMinuteIfDue();
  const std::string operation = "giving it the name " + std::string(to);
  if (!validName(from) || !validName(to)) {
    return fail(err::BadFileName, operation, from,
                "not a plain file name in the current directory");
  }
  std::string a(from), b(to);
  // Until the rename, the file of the new name is as it was: the report says so.
  const auto failed = [&](int error) {
    failLeaving(b, codeFor(error), operation, from, reasonFor(error));
  };
  // What is renamed is a file this program made: opened, never through a link, so that its mode is
  // set on the file itself.
  const int fd = sys().open(a.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) {
    if (errno == ELOOP)
      return failLeaving(b, err::PathFileAccess, operation, from, "a link took its place");
    return failed(errno);
  }
  struct stat st {};
  if (sys().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    drop(fd);
    return failLeaving(b, err::PathFileAccess, operation, from, kNotRegular);
  }
  // The file put in another's place keeps that one's permissions: a rewrite never changes who may
  // read the data file. A link in its place is refused as every operation refuses one.
  struct stat target {};
  const bool there = sys().lstat(b.c_str(), &target) == 0;
  if (there && S_ISLNK(target.st_mode)) {
    drop(fd);
    return fail(err::PathFileAccess, operation, to, kLink);
  }
  if (there && S_ISREG(target.st_mode) && (st.st_mode & 07777) != (target.st_mode & 07777)) {
    (void)sys().fchmod(fd, target.st_mode & 07777);
  }
  drop(fd);
  if (sys().rename(a.c_str(), b.c_str()) != 0) return failed(errno);
  if (const int error = syncDirectory(); error != 0) failed(error);
}

void checkWritable(std::string_view dataFile, std::initializer_list<std::string_view> madeBeside) {
  runMinuteIfDue();
  constexpr const char* kChecking = "making files in this folder";
  if (!validName(dataFile)) {
    return fail(err::BadFileName, kChecking, dataFile,
                "not a plain file name in the current directory");
  }
  // A real file made and removed: it finds a folder the user may not write, a read-only file
  // system and one without room for another file alike.
  const std::string probe = ".velmora-probe." + std::to_string(::getpid());
  (void)::unlink(probe.c_str());
  Opened made = createNew(probe, O_WRONLY);
  if (made.fd < 0) {
    // The folder itself gone: no file of the program's could be made in it.
    return fail(made.code == err::FileNotFound ? err::PathNotFound : made.code, kChecking, dataFile,
                made.reason);
  }
  ::close(made.fd);
  ::unlink(probe.c_str());
  struct stat st {};
  if (::stat(std::string(dataFile).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    return fail(err::PathFileAccess, kChecking, dataFile, kNotRegular);
  }
  for (std::string_view name : madeBeside) {
    if (::lstat(std::string(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      return fail(err::PathFileAccess, kChecking, name, "a directory has that name");
    }
  }
}

void failFile(int error, std::string_view operation, std::string_view name) {
  failWith(error, operation, name);
}

void failFile(int code, std::string_view operation, std::string_view name, std::string reason) {
  fail(code, operation, name, std::move(reason));
}

}  // namespace con
