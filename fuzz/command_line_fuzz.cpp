// The command line every program shares, on any arguments: exactly a lone --help or --version runs
// nothing and answers on standard output with status 0; no arguments runs the program; everything
// else is status 2 with the usage on standard error and nothing on standard output. Whatever the
// arguments hold, no byte a terminal would act on reaches it. The input is the arguments, each
// ended by a zero byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "kit/console/run_main.hpp"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

constexpr con::ProgramInfo kInfo{"chattels", "Keeps a statement.", "MISC.DAT", "  A    enter\n"};

// Only printable bytes and line ends: nothing that moves the cursor or changes the terminal.
bool plain(const std::string& text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\n') || u == 0x7F) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments{"chattels"};
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = std::min(bytes.find('\0', at), bytes.size());
    arguments.emplace_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(arguments.size());

  std::ostringstream out, err;
  const std::optional<int> status = con::handleCommandLine(argc, argv.data(), kInfo, out, err);
  const bool alone = argc == 2 && (arguments[1] == "--help" || arguments[1] == "--version");
  if (argc == 1) {
    check(!status && out.str().empty() && err.str().empty());
  } else if (alone) {
    check(status == 0 && err.str().empty() && plain(out.str()));
    check(out.str().starts_with(arguments[1] == "--help" ? "Usage: chattels " : "chattels "));
  } else {
    check(status == 2 && out.str().empty() && plain(err.str()));
    check(err.str().starts_with("chattels: ") &&
          err.str().find("\nUsage: chattels [--help | --version]\n") != std::string::npos);
  }
  return 0;
}
