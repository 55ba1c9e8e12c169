// What the fuzz targets that read data files share: a current directory of their own, the scripted
// console with every console error thrown, and whole-file reads and writes.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/console/console.hpp"
#include "kit/console/scripted_port.hpp"
#include "kit/recordline.hpp"

namespace fuzzing {

// A console error, thrown by the handler so that reading stops where the reader reported.
struct Damaged {
  int code;
};

inline void check(bool holds) {
  if (!holds) std::abort();
}

// Works in a fresh directory (in memory where there is a tmpfs: every file written is synced when
// it is closed), removed at exit with the named files in it; the scripted console installed.
inline void setUp(std::initializer_list<const char*> files) {
  char shm[] = "/dev/shm/velmora-fuzz-XXXXXX";
  char tmp[] = "/tmp/velmora-fuzz-XXXXXX";
  const char* dir = mkdtemp(shm);
  if (!dir) dir = mkdtemp(tmp);
  if (!dir || chdir(dir) != 0) std::abort();
  static std::string made = dir;
  static std::vector<std::string> names(files.begin(), files.end());
  std::atexit([] {
    for (const std::string& name : names) ::unlink(name.c_str());
    ::rmdir(made.c_str());
  });
  con::install(std::make_unique<con::ScriptedPort>(con::Clock::time_point{}));
  con::setErrorHandler([](int code) { throw Damaged{code}; });
}

inline void writeBytes(const char* name, std::string_view bytes) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(name, "wb"), std::fclose);
  check(f && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size());
}

inline std::string readBytes(const char* name) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(name, "rb"), std::fclose);
  check(f != nullptr);
  std::string bytes;
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, f.get())) > 0;)
    bytes.append(block, n);
  return bytes;
}

// Whether a Ctrl-Z stands somewhere with anything but Ctrl-Z after it: no end marker, a damaged
// file.
inline bool markerInside(std::string_view bytes) {
  const std::size_t z = bytes.find('\x1a');
  return z != std::string_view::npos &&
         bytes.find_first_not_of('\x1a', z) != std::string_view::npos;
}

// After a read that stopped with console error `error` (0: none): the reader's damage names the
// file and one of its lines, or there is none.
inline void checkDamage(int error, const char* name, std::string_view bytes) {
  // The console keeps every damage it reports, the record reader's own and what it finds itself on
  // opening (a last line without its line end); the reader keeps its own too.
  const std::optional<kit::Damage> found = kit::takeDamage();
  const std::optional<con::Damaged> damage = con::takeDamaged();
  if (error == 0) return check(!damage && !found);
  check(damage && damage->file == name && !damage->reason.empty());
  if (found) check(found->code == error);
  std::size_t lines = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))) ++lines;
  }
  check(damage->line >= 1 && static_cast<std::size_t>(damage->line) <= lines);
}

}  // namespace fuzzing
