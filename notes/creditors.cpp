// creditors: notes currently due to creditors other than banks (OTHRNOTE.DAT).
#include "note_program.hpp"
#include "run_main.hpp"

int main() {
  static const kit::ProgramConfig config = notes::programConfig(notes::kCreditorNotes);
  return con::runMain([] { kit::runShell(config); });
}
