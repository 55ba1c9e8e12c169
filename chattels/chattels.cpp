// chattels: miscellaneous personal property (MISC.DAT).
#include "chattels_program.hpp"
#include "run_main.hpp"

int main() {
  static const kit::ProgramConfig config = chattels::programConfig();
  return con::runMain([] { kit::runShell(config); });
}
