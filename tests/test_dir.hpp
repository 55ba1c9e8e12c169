// A fresh empty current directory for one test, removed afterwards, and whole-file reads and
// writes.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace test {

class TempDir {
 public:
  TempDir() : old_(std::filesystem::current_path()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
    std::filesystem::current_path(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path old_;
  std::filesystem::path path_;
};

inline std::string readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void writeFile(const std::string& name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// What is at a path, for tests of hostile files: "missing", "link to TARGET", "directory", "fifo",
// "other", or a regular file's bytes.
inline std::string describe(const std::filesystem::path& p) {
  namespace fs = std::filesystem;
  std::error_code ec;
  auto st = fs::symlink_status(p, ec);
  if (ec || st.type() == fs::file_type::not_found) return "missing";
  if (st.type() == fs::file_type::symlink) return "link to " + fs::read_symlink(p).string();
  if (st.type() == fs::file_type::directory) return "directory";
  if (st.type() == fs::file_type::fifo) return "fifo";
  if (st.type() == fs::file_type::regular) return readFile(p.string());
  return "other";
}

}  // namespace test
