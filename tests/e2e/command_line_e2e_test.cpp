// Every built program's command line, run with no terminal at all (a new session, standard input
// /dev/null, standard output a pipe): --help and --version answer without one; anything else is a
// usage error.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kit/console/version.hpp"
#include "tests/e2e/pty_session.hpp"

namespace {

// One built program: the name its messages and usage line must use, and the path that is executed.
struct Program {
  std::string name;
  std::string path;
};

// VELMORA_PROGRAMS: "name=path|name=path|..." of the programs this build makes.
std::vector<Program> builtPrograms() {
  // Splits the list at '|' and then each item at its first '='. For "a=/x|b=/y" it yields {a,/x}
  // then {b,/y}; a trailing '|' ends the loop without adding an empty entry.
  std::vector<Program> programs;
  // A string literal the build defines, so the list always matches what was built.
  std::string rest = VELMORA_PROGRAMS;
  while (!rest.empty()) {
    const auto bar = rest.find('|');
    const std::string item = rest.substr(0, bar);
    const auto eq = item.find('=');
    programs.push_back({item.substr(0, eq), item.substr(eq + 1)});
    rest = bar == std::string::npos ? "" : rest.substr(bar + 1);
  }
  return programs;
}

// The data file each program keeps ("" for none), as its help must name it.
const std::map<std::string, std::string> kDataFiles = {{"creditors", "OTHRNOTE.DAT"},
                                                       {"lenders", "BANKNOTE.DAT"},
                                                       {"receivables", "ACCOUNTS.DAT"},
                                                       {"chattels", "MISC.DAT"},
                                                       {"guidebook", ""},
                                                       {"assets", ""},
                                                       {"liabilty", ""},
                                                       {"statement", "BANKNOTE.DAT"}};

// The usage line: a program's own options come before --help and --version.
const std::map<std::string, std::string> kOwnOptions = {{"statement", "--text | --from MENU | "}};
// For "statement" this gives "Usage: statement [--text | --from MENU | --help | --version]\n". For
// a program with no own options, such as "assets", it gives "Usage: assets [--help |
// --version]\n".
std::string usageLine(const std::string& name) {
  const auto own = kOwnOptions.find(name);
  return "Usage: " + name + " [" + (own == kOwnOptions.end() ? "" : own->second) +
         "--help | --version]\n";
}

// The arguments are taken by value so the program's path can be put in front as argv[0]. A
// non-empty stdoutPath sends standard output to that file instead of the captured pipe.
e2e::Detached run(const Program& p, std::vector<std::string> args,
                  const std::string& stdoutPath = "") {
  args.insert(args.begin(), p.path);
  return e2e::runWithoutTerminal(args, e2e::kPatience, stdoutPath);
}

// Standard error must stay empty in both runs, and each help line must fit in 80 columns.
TEST(CommandLine, HelpAndVersionPrintOnStandardOutputAndExit0WithoutATerminal) {
  // Without this, an empty program list would let every loop below pass without running anything.
  ASSERT_FALSE(builtPrograms().empty());
  for (const Program& p : builtPrograms()) {
    SCOPED_TRACE(p.name);
    const auto version = run(p, {"--version"});
    EXPECT_TRUE(version.status.exited && version.status.code == 0) << version.status.describe();
    // The version line is exactly the program's name, a space, the suite version and a newline,
    // e.g. "lenders " followed by kSuiteVersion.
    EXPECT_EQ(version.output, p.name + " " + std::string(con::kSuiteVersion) + "\n");
    EXPECT_EQ(version.errorOutput, "");

    const auto help = run(p, {"--help"});
    EXPECT_TRUE(help.status.exited && help.status.code == 0) << help.status.describe();
    EXPECT_EQ(help.errorOutput, "");
    // An rfind at position 0 that returns 0 means the help output begins with the usage line.
    EXPECT_EQ(help.output.rfind(usageLine(p.name), 0), 0u) << help.output;
    // ASSERT leaves the whole test here, so a new program must be added to kDataFiles before its
    // other checks can run.
    ASSERT_TRUE(kDataFiles.count(p.name)) << "a program the test does not know";
    const std::string& dataFile = kDataFiles.at(p.name);
    if (!dataFile.empty()) {
      EXPECT_NE(help.output.find(dataFile), std::string::npos) << help.output;
      EXPECT_NE(help.output.find("current directory"), std::string::npos) << help.output;
    }
    EXPECT_NE(help.output.find("Esc"), std::string::npos) << "the keys are listed: " << help.output;
    // The help must be plain text, with no escape byte anywhere in it.
    EXPECT_EQ(help.output.find('\x1b'), std::string::npos) << "no terminal codes";
    std::istringstream lines(help.output);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), 80u) << "wider than a terminal of 80 columns: " << line;
    }
  }
}

// Each wrong argument list must exit with status 2, print nothing on standard output, and name the
// program's usage on standard error.
TEST(CommandLine, AnythingElseIsAUsageErrorOnStandardErrorWithStatus2) {
  const std::vector<std::vector<std::string>> wrong = {{"--bogus"},
                                                       {"-h"},
                                                       {"help"},
                                                       {"--he"},
                                                       {"--help="},
                                                       {""},
                                                       {"--"},
                                                       {"--help", "extra"},
                                                       {"--version", "--help"},
                                                       {"OTHRNOTE.DAT"},
                                                       {"\x1b[2J"}};
  for (const Program& p : builtPrograms()) {
    for (const auto& args : wrong) {
      // Every entry in wrong has at least one element, so args[0] exists; for {""} the trace shows
      // only the name.
      SCOPED_TRACE(p.name + " " + args[0]);
      const auto r = run(p, args);
      EXPECT_TRUE(r.status.exited && r.status.code == 2) << r.status.describe();
      EXPECT_EQ(r.output, "");
      EXPECT_NE(r.errorOutput.find("Usage: " + p.name), std::string::npos) << r.errorOutput;
      // The last entry puts an escape byte in an argument, and the error must still contain none.
      EXPECT_EQ(r.errorOutput.find('\x1b'), std::string::npos)
          << "an argument is shown without its control bytes";
    }
  }
}

// The usage error names what is wrong: an option it does not know, an argument it takes none of,
// or two options it does know given together.
TEST(CommandLine, TheUsageErrorSaysWhatIsWrong) {
  // Each case pairs an argument list with the exact message that must start standard error.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"OTHRNOTE.DAT"}, "unexpected argument 'OTHRNOTE.DAT'"},
      {{"--help", "extra"}, "unexpected argument 'extra'"},
      {{"--help", "--bogus"}, "unknown option '--bogus'"},
      {{"--version", "--help"}, "one option at a time: '--help' after '--version'"},
      {{"--help", "--help"}, "one option at a time: '--help' after '--help'"},
  };
  for (const Program& p : builtPrograms()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(p.name + " " + c.args[0]);
      const auto r = run(p, c.args);
      // For "creditors" with {"--version", "--help"}, standard error must begin "creditors: one
      // option at a time: '--help' after '--version'\n".
      EXPECT_EQ(r.errorOutput.rfind(p.name + ": " + c.says + "\n", 0), 0u) << r.errorOutput;
    }
  }
}

// Writing to /dev/full always fails with "no space", so the help cannot be printed. The program
// must then exit with status 1 and say so, naming standard output.
TEST(CommandLine, AHelpThatCannotBeWrittenIsAFailure) {
  for (const Program& p : builtPrograms()) {
    SCOPED_TRACE(p.name);
    const auto r = run(p, {"--help"}, "/dev/full");
    EXPECT_TRUE(r.status.exited && r.status.code == 1) << r.status.describe();
    EXPECT_NE(r.errorOutput.find("standard output"), std::string::npos) << r.errorOutput;
  }
}

}  // namespace
