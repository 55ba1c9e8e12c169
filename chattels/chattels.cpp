// chattels: miscellaneous personal property (MISC.DAT).
#include "chattels/chattels_program.hpp"
#include "kit/console/run_main.hpp"

int main(int argc, char** argv) {
  static const con::ProgramInfo info{
      "chattels",
      "Keeps one statement of your miscellaneous personal property: an amount for each\n"
      "of six categories, up to five items of your own with an amount each, and their\n"
      "grand total.",
      "MISC.DAT",
      "  At the menu (letters in either case):\n"
      "  A      enter a new statement; F at its end replaces the data file\n"
      "  B      review and correct the stored statement; it is written back on leaving\n"
      "  Esc    leave (starts ASSETS if it is installed beside this program)\n"
      "  In the entry:\n"
      "  Enter  ends a field\n"
      "  C      correct: a marker walks the fields; Enter retypes one, Space passes it\n"
      "  T      on the category screen: go on to the other items\n"
      "  F      on the other-items screen: write the statement and return to the menu\n"
      "  In the review:\n"
      "  C      correct the screen shown; any other key leaves the category screen\n"
      "  Esc    on the other-items screen: write the statement back, return to the menu\n"
      "  Anywhere:\n"
      "  Ctrl-C interrupts (exit status 130); Ctrl-Z suspends; Ctrl-\\ quits\n"};
  static const kit::ProgramConfig config = chattels::programConfig();
  // The lambda captures nothing, so it can only reach config because config is a static local;
  // info, config and the lambda are passed to runMain together.
  return con::runMain(argc, argv, info, [] { kit::runShell(config); });
}
