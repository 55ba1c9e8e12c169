// The system calls under the console's files 1 and 2: one virtual function per call, each with the
// system's own contract (-1 with errno set on failure). The base class calls the system itself.
//
// A seam for tests: a layer put in its place with setFileSystem sees every call the file layer
// makes (a recording layer replays each crash state a file protocol can leave behind). Programs
// never set it.
//
//   class Recording : public con::FileSystem { ssize_t write(...) override { ...; return
//   FileSystem::write(...); } }; Recording rec; con::setFileSystem(&rec);  // ... the file protocol
//   ... con::setFileSystem(nullptr);
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace con {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int open(const char* path, int flags, mode_t mode);
  virtual int close(int fd);
  virtual ssize_t read(int fd, void* buffer, std::size_t size);
  virtual ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset);
  virtual ssize_t write(int fd, const void* bytes, std::size_t size);
  virtual int fsync(int fd);      // a file or a directory: its data and its metadata
  virtual int fdatasync(int fd);  // a file's data and what is needed to read it back (its size)
  virtual int ftruncate(int fd, off_t length);
  virtual int fchmod(int fd, mode_t mode);
  virtual int fstat(int fd, struct stat* st);
  virtual int lstat(const char* path, struct stat* st);
  virtual int rename(const char* from, const char* to);
  virtual int unlink(const char* path);
};

// The layer the console's files use now; the system's own unless a test set another.
FileSystem& fileSystem();
void setFileSystem(FileSystem* layer);  // nullptr: the system's own again

}  // namespace con
