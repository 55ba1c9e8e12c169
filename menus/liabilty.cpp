// liabilty: the parent menu of lenders and creditors.
#include <string>

#include "kit/console/run_main.hpp"
#include "menus/menu_program.hpp"

int main(int argc, char** argv) {
  // Built once from the liabilities choices: each key's line for --help, with Esc spelled out.
  static const std::string keys = menus::keysText(menus::kLiabilities);
  // This gives con::runMain the program name, its description, an empty field and that keys text.
  static const con::ProgramInfo info{
      "liabilty",
      "The liabilities menu of the suite: it starts the program that keeps the notes\n"
      "you owe to banks, the one that keeps the notes you owe to others, or the\n"
      "statement.",
      "", keys};
  // The menu runs inside runMain and ends only by replacing this process or ending it.
  return con::runMain(argc, argv, info, [] { menus::runMenu(menus::kLiabilities); });
}
