// The body of every program's main: reads the command line, opens the terminal as the Console's
// port, runs the program and turns the way it ended into an exit status, with the terminal restored
// on every way out.
//
// Every program of the suite starts the same way: its main gives runMain its command line and a
// ProgramInfo of its own texts, and nothing else reads argv.
//
//   int main(int argc, char** argv) {
//     static const con::ProgramInfo info{
//         "receivables",
//         "Keeps the accounts, loans and notes owed to you, one record each.",
//         "ACCOUNTS.DAT",
//         "  A    enter a new set of records (replaces the data file)\n"
//         "  ...\n"};
//     return con::runMain(argc, argv, info, [] { kit::runShell(config); });
//   }
//
// The command line, handled before the terminal is touched (so it works without one):
//   (nothing)   runs the program in the terminal;
//   --help      prints what the program keeps, its data file, that it works in the current
//               directory, and its keys, on standard output; exit status 0;
//   --version   prints "NAME VERSION" (the suite's one version, kSuiteVersion); exit status 0;
//   anything else: the usage line on standard error; exit status 2.
// A help or version text that cannot be written (standard output closed or full) says so on
// standard error and gives exit status 1.
//
// Exit statuses of every program: 0 normal end, 1 fatal report or no usable terminal, 2 usage,
// 130 interrupted.
//
// A new program also: installs its target (install(TARGETS name)), is named in the list of programs
// in the top CMakeLists.txt (its folder added above that list), and has its manual page in
// man/NAME.1.in. The page is installed, the command-line test run and run.sh offers the program as
// soon as its target exists.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace con {

// A program's own texts for --help and --version. Plain text, one line each unless said.
struct ProgramInfo {
  std::string_view name;      // the program's name, as installed: "creditors"
  std::string_view keeps;     // what the program keeps (or is), one or more whole sentences
  std::string_view dataFile;  // the data file it keeps in the current directory; "" for none
  std::string_view keys;      // its keys: lines such as "  A    what A does", each ended by '\n'
  // A program that only reads files of the current directory: what it reads ("" for none).
  std::string_view reads = {};
  // Options of the program's own, which its main handles before runMain: their part of the usage
  // line ("--text | --from MENU") and their help lines ("  --text     ...\n").
  std::string_view ownUsage = {};
  std::string_view ownOptions = {};
};

// An argument shown back to the user in a message: bytes a terminal would act on become '?'.
std::string shownArgument(std::string_view argument);

// The command line alone, runMain's first step. Returns the exit status when the program is not
// to be run (help, version, usage), nullopt when it is.
std::optional<int> handleCommandLine(int argc, const char* const* argv, const ProgramInfo& info,
                                     std::ostream& out, std::ostream& err);

// Handles the command line as above; runs the program in the terminal only when it is empty.
int runMain(int argc, char** argv, const ProgramInfo& info, const std::function<void()>& program);

// Runs the program in the terminal, with no command line of its own: for test and demo programs.
// Returns the exit status. Without a terminal it says so on standard error and returns 1.
int runMain(const std::function<void()>& program);

}  // namespace con
