// creditors: notes currently due to creditors other than banks (OTHRNOTE.DAT).
#include "note_help.hpp"
#include "note_program.hpp"
#include "run_main.hpp"

int main(int argc, char** argv) {
  static const con::ProgramInfo info{
      "creditors", "Keeps the notes currently due to creditors other than banks, one record each.",
      "OTHRNOTE.DAT", notes::kNoteKeys};
  static const kit::ProgramConfig config = notes::programConfig(notes::kCreditorNotes);
  return con::runMain(argc, argv, info, [] { kit::runShell(config); });
}
