// Files 1 and 2: sequential text files in the current directory.
//
// Only regular files are read or written: see openRegular.
// Files this layer creates are the user's alone (0600): they hold a person's finances.
//
// A line handed to writeLineBytes reaches the operating system with one write before the call
// returns, so a confirmed record survives the program being killed; a file written is flushed to
// the disk when it is closed. renameFile replaces its target in one step and syncs the directory.
//
// Every failure is remembered with the file, the operation and the system's reason (and the line
// that could not be written) for the fatal report on standard error: see failureText.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "console.hpp"
#include "console_state.hpp"

namespace con {

namespace {

constexpr mode_t kPrivate = 0600;
constexpr char kCtrlZ = 26;  // the end marker of files made on older systems
constexpr const char* kMarkerInside = "an end marker (Ctrl-Z) with more of the file after it";

int codeFor(int error) {
  switch (error) {
    case ENOENT: return err::FileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return err::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return err::PermissionDenied;
    case ENOTDIR: return err::PathNotFound;
    case ENAMETOOLONG:
    case EINVAL: return err::BadFileName;
    case EIO: return err::DeviceIO;
    default: return err::PathFileAccess;
  }
}

// The system's reason, in words that do not change with the locale.
std::string reasonFor(int error) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
  if (const char* text = ::strerrordesc_np(error)) return text;
#endif
  return std::strerror(error);
}

constexpr const char* kNotRegular = "not a regular file (a directory, device, FIFO or a link to one)";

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
  struct stat st{};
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
  return bytes.compare(0, whole.size(), whole) == 0 || bytes.find("\n" + whole) != std::string::npos;
}

// A failure on the way to replacing a data file that has not been touched yet: the report says the
// data file is unchanged, and a record handed over to be written that the file already holds is
// not called lost.
void failLeaving(const std::string& unchanged, int code, std::string_view operation, std::string_view name,
                 std::string reason) {
  if (!state().confirmed.empty() && holdsLine(unchanged, state().confirmed)) state().confirmed.clear();
  struct stat st{};
  const bool there = ::stat(unchanged.c_str(), &st) == 0;  // a file never made is not "unchanged"
  state().failure = FileFailure{std::string(operation), std::string(name), std::move(reason), there ? unchanged : ""};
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

// A data file is a regular file: a device, a FIFO, a directory or a link to one is refused before
// a byte is read or written, never opened in a way that could wait for ever (O_NONBLOCK) or change
// it (nothing is truncated before fstat has seen a regular file).
Opened openRegular(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failed(errno);
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {-1, err::PathFileAccess, kNotRegular};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return {fd, 0, {}};
}

// A new file, the user's alone, made in the current directory itself: never through a link, never
// over a file that appeared meanwhile.
Opened createNew(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivate);
  if (fd >= 0) return {fd, 0, {}};
  if (errno == EEXIST) return {-1, err::PathFileAccess, "a link or another file took its place"};
  return failed(errno);
}

// Removes whatever stands under a name where a new file must be made; a directory stays.
Opened clearName(const std::string& path) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) return {};
  if (S_ISDIR(st.st_mode)) return {-1, err::PathFileAccess, "a directory has that name"};
  if (::unlink(path.c_str()) != 0) return failed(errno);
  return {};
}

const char* operationFor(OpenFile::Mode mode) {
  switch (mode) {
    case OpenFile::Mode::Output: return "opening for output";
    case OpenFile::Mode::Append: return "opening to append";
    default: return "opening for input";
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

void open(int number, std::string_view name, OpenFile::Mode mode) {
  OpenFile* f = nullptr;
  if (!mayOpen(number, name, f)) return;
  const std::string path(name);
  Opened o;
  if (mode == OpenFile::Mode::Input) {
    o = openRegular(path, O_RDONLY);
  } else {
    const int flags = O_WRONLY | (mode == OpenFile::Mode::Append ? O_APPEND : 0);
    o = openRegular(path, flags);
    if (o.code == err::FileNotFound) o = createNew(path, flags);
    if (o.fd >= 0 && mode == OpenFile::Mode::Output && ::ftruncate(o.fd, 0) != 0) {
      const int error = errno;
      ::close(o.fd);
      o = failed(error);
    }
  }
  if (o.fd < 0) return fail(o.code, operationFor(mode), name, o.reason);
  opened(*f, mode, o.fd, name);
}

void syncDirectory() {
  int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Never leaves half a line behind: a file whose line could not be written whole is cut back to the
// length it had before the write, and written on from there. When even that fails, the file is as
// the failure left it and the error is reported all the same.
void cutBack(int fd, off_t length) {
  if (::ftruncate(fd, length) == 0) (void)::lseek(fd, length, SEEK_SET);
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
    ssize_t n = ::read(f.fd, block, sizeof block);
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

// Copies every byte of an open file into a new file of the given name, on the disk when it returns.
Opened copyInto(int from, const std::string& path) {
  Opened cleared = clearName(path);
  if (cleared.code != 0) return cleared;
  Opened to = createNew(path, O_WRONLY);
  if (to.fd < 0) return to;
  char block[16384];
  for (;;) {
    ssize_t n = ::read(from, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(errno);
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(to.fd, block + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        const Opened f = failed(errno);
        ::close(to.fd);
        ::unlink(path.c_str());
        return f;
      }
      done += w;
    }
  }
  if (::fsync(to.fd) != 0 || ::close(to.fd) != 0) {
    const Opened f = failed(errno);
    ::unlink(path.c_str());
    return f;
  }
  return {};
}

}  // namespace

std::string backupName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return std::string(name.substr(0, dot == std::string_view::npos || dot == 0 ? name.size() : dot)) + ".BAK";
}

void openForOutput(int number, std::string_view name) { open(number, name, OpenFile::Mode::Output); }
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
      if (c == kCtrlZ) {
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

}  // namespace

// Appended records go on lines of their own after the last line the file holds. A file edited by
// hand may end without its line end, and one made on an older system with a Ctrl-Z after which
// nothing is ever read: the line is ended and the Ctrl-Z taken away first, or the first record
// would be glued to the last line or hidden behind the marker. A Ctrl-Z anywhere else is a damaged
// file that a reader refuses: nothing is appended behind it, and the file stays as it was.
void openForAppend(int number, std::string_view name) {
  open(number, name, OpenFile::Mode::Append);
  if (number < 1 || number > 2 || state().files[number].mode != OpenFile::Mode::Append) return;
  const int fd = state().files[number].fd;
  const int reader = ::open(state().files[number].name.c_str(), O_RDONLY | O_CLOEXEC);
  if (reader < 0) return;
  struct stat st{};
  const off_t size = ::fstat(reader, &st) == 0 ? st.st_size : 0;
  if (const int line = lineOfMarkerInside(reader, size)) {
    ::close(reader);
    state().files[number] = OpenFile{};
    ::close(fd);
    return raiseDamaged(err::InputPastEnd, name, line, kMarkerInside);
  }
  off_t end = size;
  char last = '\n';
  while (end > 0 && ::pread(reader, &last, 1, end - 1) == 1 && last == kCtrlZ) {
    --end;
    last = '\n';
  }
  ::close(reader);
  if (end < size && ::ftruncate(fd, end) != 0) return raise(codeFor(errno));
  if (last != '\n' && ::write(fd, "\r\n", 2) != 2) return raise(codeFor(errno));
}
void openForInput(int number, std::string_view name) { open(number, name, OpenFile::Mode::Input); }

void openFreshForOutput(int number, std::string_view name, std::string_view replaces) {
  OpenFile* f = nullptr;
  if (!mayOpen(number, name, f)) return;
  const std::string path(name);
  Opened o = clearName(path);
  if (o.code == 0) o = createNew(path, O_WRONLY);
  if (o.fd < 0) {
    if (replaces.empty()) return fail(o.code, "opening for output", name, o.reason);
    return failLeaving(std::string(replaces), o.code, "opening for output", name, o.reason);
  }
  // The file put in another's place keeps that one's permissions, set on the open file: a rewrite
  // never changes who may read the data file.
  struct stat target{};
  if (!replaces.empty() && ::stat(std::string(replaces).c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
    (void)::fchmod(o.fd, target.st_mode & 07777);
  }
  opened(*f, OpenFile::Mode::Output, o.fd, name);
  f->replaces = std::string(replaces);
}

namespace {

// Keeps the bytes of the file of that name, when it holds any, as its backup; a missing file has
// nothing to keep. false (the console error raised) when the file is no regular file or the backup
// could not be made; operation names what the backup is for in the report.
bool keepOldAsBackup(std::string_view name, std::string_view operation) {
  const std::string path(name);
  Opened old = openRegular(path, O_RDONLY);
  if (old.code == err::FileNotFound) return true;
  if (old.fd < 0) {
    fail(old.code, operation, name, old.reason);
    return false;
  }
  struct stat st{};
  const bool holdsData = ::fstat(old.fd, &st) == 0 && st.st_size > 0;
  if (!holdsData) {
    ::close(old.fd);
    return true;
  }
  // The old bytes go to a new file that becomes the backup in one step, on the disk before the
  // data file is emptied or replaced: there is always the old data file or its backup, whole.
  const std::string backup = backupName(name);
  const std::string making = "." + backup;
  Opened copied = copyInto(old.fd, making);
  ::close(old.fd);
  if (copied.code == 0 && ::rename(making.c_str(), backup.c_str()) != 0) {
    copied = failed(errno);
    ::unlink(making.c_str());
  }
  if (copied.code != 0) {
    fail(copied.code, "keeping the old file as " + backup, name, copied.reason);
    return false;
  }
  syncDirectory();
  return true;
}

}  // namespace

void openForOutputKeepingBackup(int number, std::string_view name) {
  OpenFile* f = nullptr;
  if (!mayOpen(number, name, f)) return;
  if (keepOldAsBackup(name, "opening for output")) open(number, name, OpenFile::Mode::Output);
}

void keepBackup(std::string_view name) {
  runMinuteIfDue();
  if (!validName(name)) return fail(err::BadFileName, "replacing", name, "not a plain file name in the current directory");
  keepOldAsBackup(name, "replacing");
}

void confirmLine(std::string_view bytes) { state().confirmed = bytes; }

void writeLineBytes(int number, std::string_view bytes) {
  confirmLine(bytes);
  runMinuteIfDue();
  OpenFile* f = fileFor(number);
  if (!f) return;
  if (f->mode != OpenFile::Mode::Output && f->mode != OpenFile::Mode::Append) {
    return fail(f->mode == OpenFile::Mode::Closed ? err::BadFileNumber : err::BadFileMode, "writing a record",
                "", "the file is not open for writing");
  }
  std::string line(bytes);
  line += "\r\n";
  // Lines only ever go at the end of the file, appended or written in order.
  struct stat before{};
  const bool sized = ::fstat(f->fd, &before) == 0;
  std::size_t done = 0;
  while (done < line.size()) {
    ssize_t n = ::write(f->fd, line.data() + done, line.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      if (done > 0 && sized) cutBack(f->fd, before.st_size);
      return failOn(*f, codeFor(error), "writing a record", reasonFor(error));
    }
    done += static_cast<std::size_t>(n);
  }
  state().confirmed.clear();
}

int peekByte(int number) {
  OpenFile* f = inputFile(number);
  if (!f) return -1;
  if (f->pos >= f->buffer.size() && !fill(*f)) return -1;
  const int c = static_cast<unsigned char>(f->buffer[f->pos]);
  if (c != kCtrlZ) return c;
  // The end marker is a Ctrl-Z that ends the file, or a run of them (older systems padded their
  // last block with it); one with anything else after it is given as the byte it is. The run is
  // looked through without keeping more than one of it.
  for (;;) {
    std::size_t after = f->pos + 1;
    while (after < f->buffer.size() && f->buffer[after] == kCtrlZ) ++after;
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
  fail(code, "reading line " + std::to_string(line), name, std::string(reason));
}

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
  bool written = f->mode != OpenFile::Mode::Input;
  int fd = f->fd;
  OpenFile was = std::move(*f);
  *f = OpenFile{};
  int failure = 0;
  if (written && ::fsync(fd) != 0 && errno != EINVAL) failure = errno;
  if (::close(fd) != 0 && errno != EINTR && failure == 0) failure = errno;
  if (failure != 0) {
    failOn(was, codeFor(failure) == err::FileNotFound ? err::DeviceIO : codeFor(failure), "closing",
           reasonFor(failure));
  }
}

void closeAll() {
  for (int n = 1; n <= 2; ++n) {
    if (state().files[n].mode != OpenFile::Mode::Closed) closeFile(n);
  }
}

void removeFile(std::string_view name) {
  runMinuteIfDue();
  if (!validName(name)) return fail(err::BadFileName, "removing", name, "not a plain file name in the current directory");
  std::string path(name);
  struct stat st{};
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    return fail(err::PathFileAccess, "removing", name, "a directory has that name");
  }
  if (::unlink(path.c_str()) != 0) return failWith(errno, "removing", name);
  syncDirectory();
}

void renameFile(std::string_view from, std::string_view to) {
  runMinuteIfDue();
  const std::string operation = "giving it the name " + std::string(to);
  if (!validName(from) || !validName(to)) {
    return fail(err::BadFileName, operation, from, "not a plain file name in the current directory");
  }
  std::string a(from), b(to);
  // Until the rename, the file of the new name is as it was: the report says so.
  const auto failed = [&](int error) { failLeaving(b, codeFor(error), operation, from, reasonFor(error)); };
  struct stat st{};
  if (::lstat(a.c_str(), &st) != 0) return failed(errno);
  // The file put in another's place keeps that one's permissions: a rewrite never changes who may
  // read the data file. Set on the open file, never through a link.
  struct stat target{};
  if (::stat(b.c_str(), &target) == 0 && S_ISREG(target.st_mode) && S_ISREG(st.st_mode)) {
    const int fd = ::open(a.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened{};
    if (fd >= 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) (void)::fchmod(fd, target.st_mode & 07777);
    if (fd >= 0) ::close(fd);
  }
  if (::rename(a.c_str(), b.c_str()) != 0) return failed(errno);
  syncDirectory();
}

void checkWritable(std::string_view dataFile, std::initializer_list<std::string_view> madeBeside) {
  runMinuteIfDue();
  constexpr const char* kChecking = "making files in this folder";
  if (!validName(dataFile)) {
    return fail(err::BadFileName, kChecking, dataFile, "not a plain file name in the current directory");
  }
  // A real file made and removed: it finds a folder the user may not write, a read-only file
  // system and one without room for another file alike.
  const std::string probe = ".velmora-probe." + std::to_string(::getpid());
  (void)::unlink(probe.c_str());
  Opened made = createNew(probe, O_WRONLY);
  if (made.fd < 0) {
    // The folder itself gone: no file of the program's could be made in it.
    return fail(made.code == err::FileNotFound ? err::PathNotFound : made.code, kChecking, dataFile, made.reason);
  }
  ::close(made.fd);
  ::unlink(probe.c_str());
  struct stat st{};
  if (::stat(std::string(dataFile).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    return fail(err::PathFileAccess, kChecking, dataFile, kNotRegular);
  }
  for (std::string_view name : madeBeside) {
    if (::lstat(std::string(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      return fail(err::PathFileAccess, kChecking, name, "a directory has that name");
    }
  }
}

void failFile(int error, std::string_view operation, std::string_view name) { failWith(error, operation, name); }

void failFile(int code, std::string_view operation, std::string_view name, std::string reason) {
  fail(code, operation, name, std::move(reason));
}

}  // namespace con
