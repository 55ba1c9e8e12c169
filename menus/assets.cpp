// assets: the parent menu of chattels and receivables.
#include <string>

#include "kit/console/run_main.hpp"
#include "menus/menu_program.hpp"

int main(int argc, char** argv) {
  // Built once; it lists each assets choice's key with its help line, and Esc is written out as a
  // word.
  static const std::string keys = menus::keysText(menus::kAssets);
  // The name, description, empty field and keys text are what con::runMain is given for this
  // program.
  static const con::ProgramInfo info{
      "assets",
      "The assets menu of the suite: it starts the program that keeps your\n"
      "miscellaneous personal property, the one that keeps the accounts, loans and\n"
      "notes owed to you, or the statement.",
      "", keys};
  // runMenu never comes back: a choice replaces this process or ends it.
  return con::runMain(argc, argv, info, [] { menus::runMenu(menus::kAssets); });
}
