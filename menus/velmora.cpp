// velmora: the suite's one command. Alone, the suite menu; with a program's name, that program.
#include <iostream>

#include "kit/console/console.hpp"
#include "kit/console/run_main.hpp"
#include "menus/launcher.hpp"
#include "menus/menu_program.hpp"

int main(int argc, char** argv) {
  const menus::Launch launch = menus::readCommandLine(argc, argv, std::cout, std::cerr);
  if (launch.status) return *launch.status;
  if (launch.program.empty()) return con::runMain([] { menus::runMenu(menus::kSuite); });
  return menus::startInPlace(con::executableFolder(), launch.program, launch.arguments, std::cerr);
}
