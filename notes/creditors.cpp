// creditors: notes currently due to creditors other than banks (OTHRNOTE.DAT).
#include "kit/console/run_main.hpp"
#include "notes/note_help.hpp"
#include "notes/note_program.hpp"

int main(int argc, char** argv) {
  static const con::ProgramInfo info{
      "creditors", "Keeps the notes currently due to creditors other than banks, one record each.",
      "OTHRNOTE.DAT", notes::kNoteKeys};
  static const kit::ProgramConfig config = notes::programConfig(notes::kCreditorNotes);
  return con::runMain(argc, argv, info, [] { kit::runShell(config); });
}
