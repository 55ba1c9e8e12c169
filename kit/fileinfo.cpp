#include "kit/fileinfo.hpp"

#include <dirent.h>

#include <string>

namespace kit {

// A directory search rather than an open or a stat: an entry of exactly that name, of any kind,
// counts; an unreadable directory counts as missing. Nothing is opened that could be left open.
int fileExists(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return 1;
  DIR* dir = ::opendir(".");
  if (!dir) return 1;
  int answer = 1;
  while (const dirent* entry = ::readdir(dir)) {
    if (name == entry->d_name) {
      answer = 0;
      break;
    }
  }
  ::closedir(dir);
  return answer;
}

}  // namespace kit
