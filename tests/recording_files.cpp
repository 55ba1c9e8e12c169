/*
 * Records every disk-changing call of the console's file layer, then replays the recording as each
 * folder a crash could leave. RecordingFiles passes each call on to FileSystem and, when it
 * succeeds, appends a FileOp. The op names a file by a number given to its inode, so renames and
 * unlinks follow files rather than names. The constructor numbers the folder's existing regular
 * files first. forEachCrashState walks the ops with two disks: "lasting" holds what syncs made
 * certain and "now" holds what the program sees. At each point it combines every outcome of each
 * file's pending data changes with every subset of pending name changes.
 */
#include "tests/recording_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <utility>

namespace test {

namespace {

// Builds a FileOp with defaults, so each call site gives only the fields its kind uses.
FileOp op(FileOp::Kind kind, int file = -1, std::string name = {}, std::string to = {},
          off_t at = 0, std::string bytes = {}) {
  return FileOp{kind, file, std::move(name), std::move(to), at, std::move(bytes)};
}

}  // namespace

void RecordingFiles::confirmed() { ops_.push_back(op(FileOp::Kind::Confirmed)); }

// A name whose file number has no bytes entry shows as an empty file rather than being dropped.
Folder Disk::folder() const {
  Folder out;
  for (const auto& [name, file] : names) {
    auto f = files.find(file);
    out[name] = f == files.end() ? std::string() : f->second;
  }
  return out;
}

RecordingFiles::RecordingFiles() {
  DIR* dir = ::opendir(".");
  if (!dir) return;
  // readdir also yields "." and "..", which S_ISREG skips. lstat skips symbolic links. Every
  // regular file's bytes go into start_, taken as already synced.
  while (const dirent* entry = ::readdir(dir)) {
    struct stat st {};
    if (::lstat(entry->d_name, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    std::ifstream in(entry->d_name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const int id = next_++;
    byInode_[st.st_ino] = id;
    start_.names[entry->d_name] = id;
    start_.files[id] = bytes.str();
  }
  ::closedir(dir);
}

// -1 for descriptors not tracked: folders, non-regular files, and any opened before the recording.
int RecordingFiles::fileOf(int fd) {
  auto f = byFd_.find(fd);
  return f == byFd_.end() ? -1 : f->second;
}

int RecordingFiles::open(const char* path, int flags, mode_t mode) {
  struct stat before {};
  // Existence is checked before the open, so an O_CREAT open of a file that already exists is not
  // recorded as a Create.
  const bool existed = ::lstat(path, &before) == 0;
  const int fd = FileSystem::open(path, flags, mode);
  if (fd < 0) return fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fd;
  // Folder descriptors are kept only so that a later fsync on them counts as SyncFolder.
  if (S_ISDIR(st.st_mode)) {
    folderFds_.insert(fd);
    return fd;
  }
  if (!S_ISREG(st.st_mode)) return fd;
  if (!existed && (flags & O_CREAT)) {
    // A new file, whatever number the system gives it (it may reuse one of a removed file).
    const int id = next_++;
    byInode_[st.st_ino] = id;
    ops_.push_back(op(FileOp::Kind::Create, id, path));
  } else if (!byInode_.count(st.st_ino)) {
    byInode_[st.st_ino] = next_++;
  }
  byFd_[fd] = byInode_[st.st_ino];
  // Append descriptors are noted because their writes land at the file's end, not at the current
  // position.
  if (flags & O_APPEND) appendFds_.insert(fd);
  return fd;
}

int RecordingFiles::close(int fd) {
  byFd_.erase(fd);
  folderFds_.erase(fd);
  appendFds_.erase(fd);
  return FileSystem::close(fd);
}

ssize_t RecordingFiles::write(int fd, const void* bytes, std::size_t size) {
  // The offset is read before the write. For append descriptors it is replaced by the size from
  // fstat, which is where the bytes will go.
  off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (appendFds_.count(fd)) {
    struct stat st {};
    if (::fstat(fd, &st) == 0) at = st.st_size;
  }
  const ssize_t n = FileSystem::write(fd, bytes, size);
  // Only the n bytes actually written are recorded, so a short write records a shorter op.
  if (n > 0 && fileOf(fd) >= 0) {
    ops_.push_back(op(FileOp::Kind::Write, fileOf(fd), {}, {}, at,
                      std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(n))));
  }
  return n;
}

// fsync and fdatasync both come here and are treated alike. A folder sync concerns names, so it
// carries no file.
void RecordingFiles::synced(int fd) {
  if (folderFds_.count(fd)) {
    ops_.push_back(op(FileOp::Kind::SyncFolder));
  } else if (fileOf(fd) >= 0) {
    ops_.push_back(op(FileOp::Kind::Sync, fileOf(fd)));
  }
}

int RecordingFiles::fsync(int fd) {
  const int r = FileSystem::fsync(fd);
  if (r == 0) synced(fd);
  return r;
}

int RecordingFiles::fdatasync(int fd) {
  const int r = FileSystem::fdatasync(fd);
  if (r == 0) synced(fd);
  return r;
}

int RecordingFiles::ftruncate(int fd, off_t length) {
  const int r = FileSystem::ftruncate(fd, length);
  if (r == 0 && fileOf(fd) >= 0)
    ops_.push_back(op(FileOp::Kind::Truncate, fileOf(fd), {}, {}, length));
  return r;
}

// The file a name stands for now (-1: none the recording knows).
int RecordingFiles::fileNamed(const char* path) const {
  struct stat st {};
  if (::lstat(path, &st) != 0) return -1;
  auto f = byInode_.find(st.st_ino);
  return f == byInode_.end() ? -1 : f->second;
}

// A name change moves a name from one file (not from whatever holds the name on the disk).
int RecordingFiles::rename(const char* from, const char* to) {
  // The file is looked up before the call, because afterwards the old name is gone. unlink does
  // the same.
  const int file = fileNamed(from);
  const int r = FileSystem::rename(from, to);
  if (r == 0) ops_.push_back(op(FileOp::Kind::Rename, file, from, to));
  return r;
}

int RecordingFiles::unlink(const char* path) {
  const int file = fileNamed(path);
  const int r = FileSystem::unlink(path);
  if (r == 0) ops_.push_back(op(FileOp::Kind::Unlink, file, path));
  return r;
}

namespace {

// Sync, SyncFolder and Confirmed change nothing here; forEachCrashState handles them. A write past
// the end fills the gap with zeros: "ab" with "xy" written at 4 becomes "ab\0\0xy".
void apply(Disk& disk, const FileOp& op) {
  switch (op.kind) {
    case FileOp::Kind::Create:
      disk.names[op.name] = op.file;
      disk.files.try_emplace(op.file);
      break;
    case FileOp::Kind::Write: {
      std::string& bytes = disk.files[op.file];
      const std::size_t at = static_cast<std::size_t>(op.at);
      if (bytes.size() < at + op.bytes.size()) bytes.resize(at + op.bytes.size(), '\0');
      bytes.replace(at, op.bytes.size(), op.bytes);
      break;
    }
    case FileOp::Kind::Truncate:
      disk.files[op.file].resize(static_cast<std::size_t>(op.at), '\0');
      break;
    case FileOp::Kind::Rename: {
      // The new name stands for the file renamed, even where the making of its old name was lost.
      if (op.name == op.to) break;
      auto from = disk.names.find(op.name);
      // The old name is removed only if it still points at this file, since a replayed subset of
      // name changes may have given it to another.
      if (from != disk.names.end() && from->second == op.file) disk.names.erase(from);
      disk.names[op.to] = op.file;
      break;
    }
    case FileOp::Kind::Unlink: {
      auto named = disk.names.find(op.name);
      if (named != disk.names.end() && named->second == op.file) disk.names.erase(named);
      break;
    }
    default:
      break;
  }
}

// What a change not yet synced may leave of itself, when anything: all of it; for a write also its
// first bytes only (a cut at the first byte, half way and before the last), or its new length over
// zeros (the size kept, the data not).
std::vector<std::string> outcomesOf(const std::string& before, const FileOp& op) {
  // Uses a one-file Disk numbered 0 so that apply can be reused. A Truncate has only its whole
  // outcome.
  Disk one;
  one.files[0] = before;
  FileOp whole = op;
  whole.file = 0;
  apply(one, whole);
  std::vector<std::string> out{one.files[0]};
  if (op.kind != FileOp::Kind::Write) return out;
  const std::size_t n = op.bytes.size();
  // The set merges equal cuts. n = 4 gives cuts 1, 2 and 3. n = 2 gives only 1. For n = 1 the set
  // is {0, 1}, and both are skipped.
  for (std::size_t cut : std::set<std::size_t>{1, n / 2, n - 1}) {
    if (cut == 0 || cut >= n) continue;
    one.files[0] = before;
    FileOp part = whole;
    part.bytes.resize(cut);
    apply(one, part);
    out.push_back(one.files[0]);
  }
  // The old bytes are kept and the file is stretched with zeros to the write's end. Writing "XY"
  // at 5 over "abc" gives "abc" plus four zeros. A write inside the file leaves the content as it
  // was.
  std::string grown = before;
  const std::size_t end = static_cast<std::size_t>(op.at) + n;
  if (grown.size() < end) grown.resize(end, '\0');
  out.push_back(grown);
  return out;
}

// Every content a file can have after a crash: from its synced bytes, each pending change lost or
// one of its outcomes kept, in order.
std::set<std::string> contentsAfter(const std::string& synced, const std::vector<FileOp>& pending) {
  // Each op's outcomes are taken from every content the earlier ops could leave, and equal
  // contents merge in the set.
  std::set<std::string> now{synced};
  for (const FileOp& op : pending) {
    std::set<std::string> next;
    for (const std::string& before : now) {
      next.insert(before);  // lost
      for (std::string& after : outcomesOf(before, op)) next.insert(std::move(after));
    }
    now = std::move(next);
  }
  return now;
}

// Each content is preceded by its length, so contents holding '\0' cannot make two different
// folders share one key.
std::string keyOf(const Folder& folder, int confirmed) {
  std::string key = std::to_string(confirmed);
  for (const auto& [name, bytes] : folder)
    key += '\0' + name + '\0' + std::to_string(bytes.size()) + '\0' + bytes;
  return key;
}

}  // namespace

std::size_t forEachCrashState(
    const RecordingFiles& recording,
    const std::function<void(const Folder& files, int confirmed)>& visit) {
  Disk lasting = recording.start();  // what a crash keeps for certain
  Disk now = recording.start();      // what the running program sees
  std::map<int, std::vector<FileOp>> pendingData;
  std::vector<FileOp> pendingNames;
  int confirmed = 0;
  std::set<std::string> seen;
  const std::vector<FileOp>& ops = recording.ops();
  // There are ops.size() + 1 crash points: before the first op, between any two, and after the
  // last.
  for (std::size_t prefix = 0; prefix <= ops.size(); ++prefix) {
    // The crash comes here: every choice of what the pending changes leave.
    std::vector<std::pair<int, std::vector<std::string>>> choices;
    for (const auto& [file, pending] : pendingData) {
      // lasting.files[file] gives an empty synced content for a file the lasting disk has no bytes
      // for.
      const std::set<std::string> contents = contentsAfter(lasting.files[file], pending);
      choices.emplace_back(file, std::vector<std::string>(contents.begin(), contents.end()));
    }
    // Each bit of kept selects one pending name change; the selected ones are applied in their
    // recorded order.
    const std::size_t nameSets = std::size_t{1} << pendingNames.size();
    for (std::size_t kept = 0; kept < nameSets; ++kept) {
      Disk names = lasting;
      for (std::size_t i = 0; i < pendingNames.size(); ++i) {
        if (kept & (std::size_t{1} << i)) apply(names, pendingNames[i]);
      }
      std::vector<std::size_t> pick(choices.size(), 0);
      // Steps pick like an odometer. With choice counts 2 and 3 it gives (0,0), (1,0), (0,1),
      // (1,1), (0,2), (1,2), then wraps and stops. With no choices it runs once.
      for (;;) {
        Disk state = names;
        for (std::size_t c = 0; c < choices.size(); ++c)
          state.files[choices[c].first] = choices[c].second[pick[c]];
        const Folder folder = state.folder();
        // seen spans all crash points and includes the confirmation count, so a folder is visited
        // again only when more confirmations came before it.
        if (seen.insert(keyOf(folder, confirmed)).second) visit(folder, confirmed);
        std::size_t c = 0;
        while (c < choices.size() && ++pick[c] == choices[c].second.size()) pick[c++] = 0;
        if (c == choices.size()) break;
      }
    }
    if (prefix == ops.size()) break;

    const FileOp& op = ops[prefix];
    apply(now, op);
    switch (op.kind) {
      case FileOp::Kind::Create:
        // Gives the new file a content entry that a later Sync can overwrite, while its name waits
        // for a folder sync.
        lasting.files.try_emplace(op.file);  // the file exists; its name is not yet lasting
        pendingNames.push_back(op);
        break;
      case FileOp::Kind::Rename:
      case FileOp::Kind::Unlink:
        pendingNames.push_back(op);
        break;
      case FileOp::Kind::Write:
      case FileOp::Kind::Truncate:
        pendingData[op.file].push_back(op);
        break;
      case FileOp::Kind::Sync:
        // Copies the program's current bytes of that file into the lasting disk and drops the
        // file's pending data changes.
        lasting.files[op.file] = now.files[op.file];
        pendingData.erase(op.file);
        break;
      case FileOp::Kind::SyncFolder:
        // A folder sync makes every current name lasting at once.
        lasting.names = now.names;
        pendingNames.clear();
        break;
      case FileOp::Kind::Confirmed:
        ++confirmed;
        break;
    }
  }
  // seen gains one key per visit, so its size is the number of visits.
  return seen.size();
}

}  // namespace test
