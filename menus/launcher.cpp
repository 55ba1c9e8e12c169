/*
 * Turns velmora's command line into a Launch and, when a suite program is named, replaces this
 * process with it through execv. readCommandLine answers --help and --version itself on out and
 * turns a failed write into status 1. Unknown options and names not in kSuitePrograms become usage
 * errors with status 2. Otherwise it records the program and every later argument. startInPlace
 * builds folder/program, passes that path as argv[0], and returns 1 with the reason on err only
 * when the exec did not happen.
 */
#include "menus/launcher.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "kit/console/run_main.hpp"
#include "kit/console/version.hpp"

namespace menus {

namespace {

constexpr std::string_view kUsage =
    "Usage: velmora [PROGRAM [ARGUMENTS...]]\n"
    "       velmora --help | --version\n";

std::string helpText() {
  std::string text(kUsage);
  text +=
      "\nVelmora keeps the items of a personal financial statement, each category in a\n"
      "small data file in the current directory, and shows the statement made of them.\n"
      "Alone it shows the suite menu (A assets, L liabilities, S the statement,\n"
      "G the guidebook, Esc leaves); with a PROGRAM it runs that program of the suite,\n"
      "handing it the ARGUMENTS.\n"
      "\nPrograms:\n";
  for (const SuiteProgram& p : kSuitePrograms) {
    std::string name(p.name);
    // Pads each name to 13 columns so that the descriptions line up; "receivables" (11 letters)
    // gets 2 spaces before the two-space gap.
    name.resize(13, ' ');
    text += "  " + name + std::string(p.line) + "\n";
  }
  text +=
      "\nEvery program also takes --help and --version.\n"
      "\nOptions:\n"
      "  --help     show this text and exit\n"
      "  --version  show the version and exit\n"
      "\nSee the manual pages velmora(1) and velmora-PROGRAM(1).\n";
  return text;
}

int usageError(std::ostream& err, const std::string& what) {
  err << "velmora: " << what << "\n" << kUsage << "Try 'velmora --help' for more.\n";
  return 2;
}

bool known(std::string_view name) {
  for (const SuiteProgram& p : kSuitePrograms) {
    if (p.name == name) return true;
  }
  return false;
}

}  // namespace

Launch readCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Launch launch;
  // With no arguments the Launch has no status and no program, which means the suite menu.
  if (argc <= 1) return launch;
  const std::string_view first = argv[1];
  if (first == "--help" || first == "--version") {
    // Nothing may follow --help or --version, so "velmora --help x" is a usage error.
    if (argc > 2) {
      launch.status = usageError(err, "unexpected argument '" + con::shownArgument(argv[2]) + "'");
      return launch;
    }
    if (first == "--help") {
      out << helpText();
    } else {
      out << "velmora " << con::kSuiteVersion << '\n';
    }
    out.flush();
    // The flush above brings a write failure to light now, for example a closed standard output,
    // so that it becomes status 1.
    launch.status = out ? 0 : 1;
    if (!out) err << "velmora: could not write to standard output\n";
    return launch;
  }
  // Any other leading dash is refused here, because options meant for a program can only come
  // after the PROGRAM name.
  if (first.starts_with('-')) {
    launch.status = usageError(err, "unknown option '" + con::shownArgument(first) + "'");
  } else if (!known(first)) {
    launch.status = usageError(err, "no program '" + con::shownArgument(first) + "' in the suite");
  } else {
    launch.program = first;
    // Everything from argv[2] on goes to the program unread, so "velmora chattels --help" hands
    // --help to chattels.
    for (int i = 2; i < argc; ++i) launch.arguments.emplace_back(argv[i]);
  }
  return launch;
}

int startInPlace(const std::string& folder, const std::string& program,
                 const std::vector<std::string>& arguments, std::ostream& err) {
  const std::string path = (std::filesystem::path(folder) / program).string();
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // A successful execv never returns; reaching the next line means it failed, or that it was
  // skipped because the folder is empty.
  if (!folder.empty()) ::execv(path.c_str(), argv.data());
  // errno is read before the writes below, which could change it; an empty folder is reported as
  // ENOENT.
  const int e = folder.empty() ? ENOENT : errno;
  err << "velmora: cannot run " << program << " (" << path << "): " << std::strerror(e) << "\n";
  return 1;
}

}  // namespace menus
