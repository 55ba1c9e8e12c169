// Files 1 and 2: sequential text files in the current directory.
//
// Only regular files are read or written: see openRegular.
//
// A line handed to writeLineBytes reaches the operating system with one write before the call
// returns, so a confirmed record survives the program being killed; a file written is flushed to
// the disk when it is closed. renameFile replaces its target in one step and syncs the directory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "console.hpp"
#include "console_state.hpp"

namespace con {

namespace {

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

// A data file is a regular file: a device, a FIFO, a directory or a link to one is refused before
// a byte is read or written, never opened in a way that could wait for ever (O_NONBLOCK) or change
// it (nothing is truncated before fstat has seen a regular file).
int openRegular(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -codeFor(errno);
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -err::PathFileAccess;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// A new file, made in the current directory itself: never through a link, never over a file that
// appeared meanwhile.
int createNew(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  return fd < 0 ? -(errno == EEXIST ? err::PathFileAccess : codeFor(errno)) : fd;
}

void open(int number, std::string_view name, OpenFile::Mode mode) {
  runMinuteIfDue();
  OpenFile* f = fileFor(number);
  if (!f) return;
  if (f->mode != OpenFile::Mode::Closed) return raise(err::FileAlreadyOpen);
  if (!validName(name)) return raise(err::BadFileName);
  std::string path(name);
  int fd = -1;
  switch (mode) {
    case OpenFile::Mode::Input: fd = openRegular(path, O_RDONLY); break;
    case OpenFile::Mode::Output:
    case OpenFile::Mode::Append: {
      const int flags = O_WRONLY | (mode == OpenFile::Mode::Append ? O_APPEND : 0);
      fd = openRegular(path, flags);
      if (fd == -err::FileNotFound) fd = createNew(path, flags);
      if (fd >= 0 && mode == OpenFile::Mode::Output && ::ftruncate(fd, 0) != 0) {
        const int code = codeFor(errno);
        ::close(fd);
        fd = -code;
      }
      break;
    }
    case OpenFile::Mode::Closed: break;
  }
  if (fd < 0) return raise(-fd);
  *f = OpenFile{};
  f->mode = mode;
  f->fd = fd;
  f->name = path;
}

void syncDirectory() {
  int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Never leaves half a line behind: takes back the bytes of a line whose write failed part way. When
// even that fails, the file is as the failure left it and the error is reported all the same.
void cutBack(int fd, std::size_t written) {
  if (written == 0) return;
  const off_t end = ::lseek(fd, 0, SEEK_END);
  if (end >= static_cast<off_t>(written)) (void)!::ftruncate(fd, end - static_cast<off_t>(written));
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
      f.eof = true;
      raise(codeFor(errno) == err::FileNotFound ? err::DeviceIO : codeFor(errno));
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

}  // namespace

void openForOutput(int number, std::string_view name) { open(number, name, OpenFile::Mode::Output); }

void openFreshForOutput(int number, std::string_view name) {
  runMinuteIfDue();
  OpenFile* f = fileFor(number);
  if (!f) return;
  if (f->mode != OpenFile::Mode::Closed) return raise(err::FileAlreadyOpen);
  if (!validName(name)) return raise(err::BadFileName);
  std::string path(name);
  struct stat st{};
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return raise(err::PathFileAccess);
    if (::unlink(path.c_str()) != 0) return raise(codeFor(errno));
  }
  const int fd = createNew(path, O_WRONLY);
  if (fd < 0) return raise(-fd);
  *f = OpenFile{};
  f->mode = OpenFile::Mode::Output;
  f->fd = fd;
  f->name = path;
}
void openForAppend(int number, std::string_view name) { open(number, name, OpenFile::Mode::Append); }
void openForInput(int number, std::string_view name) { open(number, name, OpenFile::Mode::Input); }

void writeLineBytes(int number, std::string_view bytes) {
  runMinuteIfDue();
  OpenFile* f = fileFor(number);
  if (!f) return;
  if (f->mode != OpenFile::Mode::Output && f->mode != OpenFile::Mode::Append) {
    return raise(f->mode == OpenFile::Mode::Closed ? err::BadFileNumber : err::BadFileMode);
  }
  std::string line(bytes);
  line += "\r\n";
  std::size_t done = 0;
  while (done < line.size()) {
    ssize_t n = ::write(f->fd, line.data() + done, line.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = codeFor(errno);
      cutBack(f->fd, done);
      return raise(code);
    }
    done += static_cast<std::size_t>(n);
  }
}

int peekByte(int number) {
  OpenFile* f = inputFile(number);
  if (!f) return -1;
  if (f->pos >= f->buffer.size() && !fill(*f)) return -1;
  return static_cast<unsigned char>(f->buffer[f->pos]);
}

int nextByte(int number) {
  int c = peekByte(number);
  if (c >= 0) ++state().files[number].pos;
  return c;
}

bool atEndOfFile(int number) {
  runMinuteIfDue();
  OpenFile* f = inputFile(number);
  if (!f) return true;
  int c = peekByte(number);
  // A Ctrl-Z marks the end of files made on older systems.
  return c < 0 || c == 26;
}

void closeFile(int number) {
  runMinuteIfDue();
  OpenFile* f = fileFor(number);
  if (!f || f->mode == OpenFile::Mode::Closed) return;
  bool written = f->mode != OpenFile::Mode::Input;
  int fd = f->fd;
  *f = OpenFile{};
  int failure = 0;
  if (written && ::fsync(fd) != 0 && errno != EINVAL) failure = errno;
  if (::close(fd) != 0 && errno != EINTR && failure == 0) failure = errno;
  if (failure != 0) raise(codeFor(failure) == err::FileNotFound ? err::DeviceIO : codeFor(failure));
}

void closeAll() {
  for (int n = 1; n <= 2; ++n) {
    if (state().files[n].mode != OpenFile::Mode::Closed) closeFile(n);
  }
}

void removeFile(std::string_view name) {
  runMinuteIfDue();
  if (!validName(name)) return raise(err::BadFileName);
  std::string path(name);
  struct stat st{};
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return raise(err::PathFileAccess);
  if (::unlink(path.c_str()) != 0) return raise(codeFor(errno));
  syncDirectory();
}

void renameFile(std::string_view from, std::string_view to) {
  runMinuteIfDue();
  if (!validName(from) || !validName(to)) return raise(err::BadFileName);
  std::string a(from), b(to);
  struct stat st{};
  if (::lstat(a.c_str(), &st) != 0) return raise(codeFor(errno));
  if (::rename(a.c_str(), b.c_str()) != 0) return raise(codeFor(errno));
  syncDirectory();
}

}  // namespace con
