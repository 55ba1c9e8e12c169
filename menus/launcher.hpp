// The command line of `velmora`, the suite's one command: alone it shows the suite menu;
// `velmora PROGRAM [ARGUMENTS...]` runs one program of the suite in its place. The programs stand
// beside velmora's real executable and are looked for there only, never along PATH or in the
// current directory.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace menus {

struct SuiteProgram {
  std::string_view name;
  std::string_view line;  // what it is, for --help
};

// Every program of the suite that velmora runs by name, in the order --help lists them.
inline constexpr SuiteProgram kSuitePrograms[] = {
    {"assets", "the assets menu: property, and accounts and notes owed to you"},
    {"liabilty", "the liabilities menu: notes owed to banks and to others"},
    {"chattels", "miscellaneous personal property (MISC.DAT)"},
    {"receivables", "accounts, loans and notes receivable (ACCOUNTS.DAT)"},
    {"lenders", "notes payable to banks (BANKNOTE.DAT)"},
    {"creditors", "notes payable to creditors other than banks (OTHRNOTE.DAT)"},
    {"statement", "the personal financial statement of the four data files"},
    {"guidebook", "the guidebook: how the suite is used"},
};

// What the command line asks for.
struct Launch {
  std::optional<int> status;  // set: nothing to run, exit with this (help, version, usage)
  std::string program;        // "" with no status: the suite menu
  std::vector<std::string> arguments;
};

// Reads the command line; help and version go to out, usage errors to err (status 2).
Launch readCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// Replaces this process with the program in folder, given the arguments. Returns only when it
// could not: the reason is on err, and the exit status (1) is returned.
int startInPlace(const std::string& folder, const std::string& program,
                 const std::vector<std::string>& arguments, std::ostream& err);

}  // namespace menus
