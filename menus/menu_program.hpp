// The suite's menus: the suite menu (`velmora` alone) and the parent menus of the record programs
// (`assets` and `liabilty`). One design on the record programs' menu screen, with their key rules
// (letters in either case, the wrong-key tune for any other key, Esc); each menu is one row of
// constants and a table of choices.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backdrops.hpp"

namespace menus {

// What choosing a line of a menu does.
enum class Go {
  Replace,      // the program takes the menu's place; its own Esc starts its parent menu again
  ReplaceFrom,  // as Replace, told which menu started it (--from NAME) so that Esc comes back here
  Visit,        // the program runs, and the menu is shown again when it ends
  Leave,        // the menu ends, and with it the suite (status 0)
};

struct Choice {
  char key;                // upper case; Esc is '\x1b'
  kit::MenuOption option;  // its line in the option box
  Go go;
  std::string_view program;  // the program chosen; "" with Leave
  std::string_view help;     // the key's line in --help
};

struct MenuProgram {
  std::string_view name;   // as installed, and as handed on with --from
  std::string_view title;  // in red on row 10, centred over the option box
  int titleColumn;
  std::span<const Choice> choices;
};

inline constexpr char kEsc = '\x1b';

// The statement is started by every menu: told the menu's name, its Esc comes back to it.
inline constexpr kit::MenuOption kStatementLine{"S  - VIEW THE STATEMENT", 29, 16};
inline constexpr std::string_view kStatementHelp =
    "the personal financial statement of this folder";

inline constexpr Choice kSuiteChoices[] = {
    {'A', {"A  - ASSETS", 29, 12}, Go::Replace, "assets", "the assets menu"},
    {'L', {"L  - LIABILITIES", 29, 13}, Go::Replace, "liabilty", "the liabilities menu"},
    {'S', {"S  - VIEW THE STATEMENT", 29, 15}, Go::ReplaceFrom, "statement", kStatementHelp},
    {'G',
     {"G  - READ THE GUIDEBOOK", 29, 16},
     Go::Visit,
     "guidebook",
     "the guidebook; this menu comes back when it ends"},
    {kEsc, {"ESC - LEAVE VELMORA", 28, 18}, Go::Leave, "", "leave the suite"},
};

inline constexpr Choice kAssetsChoices[] = {
    {'A',
     {"A  - MISCELLANEOUS PROPERTY", 29, 12},
     Go::Replace,
     "chattels",
     "miscellaneous personal property (chattels)"},
    {'B',
     {"B  - ACCOUNTS, LOANS, NOTES", 29, 14},
     Go::Replace,
     "receivables",
     "accounts, loans and notes receivable (receivables)"},
    {'S', kStatementLine, Go::ReplaceFrom, "statement", kStatementHelp},
    {kEsc, {"ESC - RETURN TO THE MENU", 28, 18}, Go::Replace, "velmora", "back to the suite menu"},
};

inline constexpr Choice kLiabilitiesChoices[] = {
    {'A',
     {"A  - NOTES DUE TO BANKS", 29, 12},
     Go::Replace,
     "lenders",
     "notes payable to banks (lenders)"},
    {'B',
     {"B  - NOTES DUE TO OTHERS", 29, 14},
     Go::Replace,
     "creditors",
     "notes payable to others than banks (creditors)"},
    {'S', kStatementLine, Go::ReplaceFrom, "statement", kStatementHelp},
    {kEsc, {"ESC - RETURN TO THE MENU", 28, 18}, Go::Replace, "velmora", "back to the suite menu"},
};

inline constexpr MenuProgram kSuite{"velmora", "PERSONAL FINANCIAL STATEMENT", 27, kSuiteChoices};
inline constexpr MenuProgram kAssets{"assets", "ASSETS", 38, kAssetsChoices};
inline constexpr MenuProgram kLiabilities{"liabilty", "LIABILITIES", 35, kLiabilitiesChoices};

// Runs the menu until a choice ends it: by starting a program in its place (the process is
// replaced), or by Leave (con::ProgramEnd, status 0). A program that cannot be started gives a
// notice and the menu goes on.
[[noreturn]] void runMenu(const MenuProgram& menu);

// The arguments a choice's program is started with.
std::vector<std::string> argumentsOf(const MenuProgram& menu, const Choice& choice);

// The --help keys text of a menu: one line per choice, as the record programs list theirs.
std::string keysText(const MenuProgram& menu);

}  // namespace menus
