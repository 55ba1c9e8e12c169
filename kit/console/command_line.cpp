// The command line every program of the suite shares: --help, --version, and usage for the rest.
// Nothing here touches the terminal.
#include <ostream>
#include <string>
#include <string_view>

#include "kit/console/run_main.hpp"
#include "kit/console/version.hpp"

namespace con {

namespace {

std::string usageLine(const ProgramInfo& info) {
  const std::string own = info.ownUsage.empty() ? "" : std::string(info.ownUsage) + " | ";
  return "Usage: " + std::string(info.name) + " [" + own + "--help | --version]\n";
}

// The programs stand beside each other out of PATH and are run as `velmora NAME`; their manual
// pages are named as people type them, `man velmora-NAME`.
std::string helpText(const ProgramInfo& info) {
  const std::string name(info.name);
  std::string text = usageLine(info) + "\n" + std::string(info.keeps) + "\n";
  if (!info.reads.empty()) {
    text += "It works in the current directory, where it reads\n" + std::string(info.reads) +
            ", and writes none of them.\n";
  } else if (info.dataFile.empty()) {
    text += "It keeps no data file and reads nothing from the current directory.\n";
  } else {
    text += "It works in the current directory, where it keeps its data file " +
            std::string(info.dataFile) + ".\n";
  }
  text += "A full-screen program for a terminal of at least 80 columns and 24 rows.\n\nKeys:\n" +
          std::string(info.keys) + "\nOptions:\n" + std::string(info.ownOptions) +
          "  --help     show this text and exit\n"
          "  --version  show the version and exit\n"
          "\nSee the manual page velmora-" +
          name + "(1).\n";
  return text;
}

}  // namespace

std::string shownArgument(std::string_view argument) {
  std::string out;
  for (char c : argument) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7F) ? '?' : c;
  }
  return out;
}

std::optional<int> handleCommandLine(int argc, const char* const* argv, const ProgramInfo& info,
                                     std::ostream& out, std::ostream& err) {
  if (argc <= 1) return std::nullopt;
  const std::string name(info.name);
  const std::string_view first = argv[1];
  const bool known = first == "--help" || first == "--version";
  if (argc == 2 && known) {
    if (first == "--help") {
      out << helpText(info);
    } else {
      out << name << ' ' << kSuiteVersion << '\n';
    }
    out.flush();
    if (out) return 0;
    err << name << ": could not write to standard output\n";
    return 1;
  }
  // The first argument that does not belong: the second one after a lone --help or --version.
  const std::string_view wrong = known ? std::string_view(argv[2]) : first;
  err << name << ": ";
  if (wrong == "--help" || wrong == "--version") {
    // Both are known; what is wrong is asking for two things at once.
    err << "one option at a time: '" << wrong << "' after '" << first << "'\n";
  } else {
    err << (wrong.starts_with('-') ? "unknown option '" : "unexpected argument '")
        << shownArgument(wrong) << "'\n";
  }
  err << usageLine(info) << "Try '" << name << " --help' for more.\n";
  return 2;
}

}  // namespace con
