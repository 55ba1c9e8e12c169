// lenders: notes due to banks (BANKNOTE.DAT).
#include "kit/console/run_main.hpp"
#include "notes/note_help.hpp"
#include "notes/note_program.hpp"

// The texts and the form of the bank notes program, with BANKNOTE.DAT as its data file.
int main(int argc, char** argv) {
  static const con::ProgramInfo info{"lenders",
                                     "Keeps the notes you owe to banks, one record each.",
                                     "BANKNOTE.DAT", notes::kNoteKeys};
  static const kit::ProgramConfig config = notes::programConfig(notes::kLenderNotes);
  // The lambda captures nothing and can still reach config only because config is static;
  // runMain's result becomes the exit status.
  return con::runMain(argc, argv, info, [] { kit::runShell(config); });
}
