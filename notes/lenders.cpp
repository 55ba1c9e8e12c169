// lenders: notes due to banks (BANKNOTE.DAT).
#include "note_program.hpp"
#include "run_main.hpp"

int main() {
  static const kit::ProgramConfig config = notes::programConfig(notes::kLenderNotes);
  return con::runMain([] { kit::runShell(config); });
}
