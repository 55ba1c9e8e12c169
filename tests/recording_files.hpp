// The console's file layer, recorded: every call that changes what a disk keeps (a file made, bytes
// written, a length set, a sync, a name given or taken) is passed on to the system and kept as an
// operation, so that a test can replay every state a crash could leave behind.
//
// The crash model is the weakest one POSIX allows: after a crash a file holds what its last sync
// put on the disk, and any write or length change made since may be lost, kept, or partly kept
// (some of its bytes, or its new length over zeros), each one on its own; a name made, changed or
// removed since the folder's last sync may be lost, each one on its own.
//
//   test::RecordingFiles rec;            // the current folder's files, all on the disk
//   con::setFileSystem(&rec);
//   ... con::writeLineBytes(1, line); rec.confirmed(); ...
//   con::setFileSystem(nullptr);
//   test::forEachCrashState(rec, [](const test::Folder& files, int confirmed) { ... });
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/console/file_system.hpp"

namespace test {

struct FileOp {
  enum class Kind { Create, Write, Truncate, Sync, SyncFolder, Rename, Unlink, Confirmed };
  Kind kind;
  int file = -1;      // which file (not which name); for Rename and Unlink, the one named
  std::string name;   // Create, Rename (from), Unlink
  std::string to;     // Rename
  off_t at = 0;       // Write: the offset; Truncate: the new length
  std::string bytes;  // Write
};

// A folder's regular files by name: what the next run would find.
using Folder = std::map<std::string, std::string>;

// A folder as a disk keeps it: names to files, files to their bytes.
struct Disk {
  std::map<std::string, int> names;
  std::map<int, std::string> files;
  Folder folder() const;
};

class RecordingFiles : public con::FileSystem {
 public:
  RecordingFiles();  // takes the current folder's regular files as they are, all on the disk
  const Disk& start() const { return start_; }
  const std::vector<FileOp>& ops() const { return ops_; }
  // Marks the moment the protocol tells the user that what it wrote so far is kept.
  void confirmed();

  int open(const char* path, int flags, mode_t mode) override;
  int close(int fd) override;
  ssize_t write(int fd, const void* bytes, std::size_t size) override;
  int fsync(int fd) override;
  int fdatasync(int fd) override;
  int ftruncate(int fd, off_t length) override;
  int rename(const char* from, const char* to) override;
  int unlink(const char* path) override;

 private:
  int fileOf(int fd);
  int fileNamed(const char* path) const;
  void synced(int fd);

  Disk start_;
  std::vector<FileOp> ops_;
  std::map<ino_t, int> byInode_;
  std::map<int, int> byFd_;
  std::set<int> folderFds_;
  std::set<int> appendFds_;
  int next_ = 0;
};

// Calls visit once for every distinct folder a crash could leave, at every point of the recorded
// operations (before the first, between any two, after the last), with the number of
// confirmations made by then. Returns the number of states visited.
std::size_t forEachCrashState(const RecordingFiles& recording,
                              const std::function<void(const Folder& files, int confirmed)>& visit);

}  // namespace test
