// receivables: outstanding accounts, loans and notes receivable (ACCOUNTS.DAT).
#include "kit/console/run_main.hpp"
#include "receivables/receivable_program.hpp"

int main(int argc, char** argv) {
  // What the program tells the user about itself: its name, a one-line purpose, its data file and
  // the key help for the menu, the entry form and the review.
  static const con::ProgramInfo info{
      "receivables", "Keeps the accounts, loans and notes owed to you, one record each.",
      "ACCOUNTS.DAT",
      "  At the menu (letters in either case):\n"
      "  A      enter new records; the first one written replaces the data file\n"
      "  B      review the records one by one: keep, delete or change each\n"
      "  C      add records at the end of the data file\n"
      "  Esc    leave (starts ASSETS if it is installed beside this program)\n"
      "  In the entry form:\n"
      "  I or C the first field: an individual or a company\n"
      "  Enter  ends a field; the account value is computed for you\n"
      "  L      write the record and take another\n"
      "  C      correct: a marker walks the fields; Enter retypes one, Space passes it\n"
      "  F      write the record and return to the menu\n"
      "  In the review:\n"
      "  Space  keep the record shown and go on; D deletes it, C changes it\n"
      "  Esc    after the last record: keep the review's result and return to the menu\n"
      "  Anywhere:\n"
      "  Ctrl-C interrupts (exit status 130); Ctrl-Z suspends; Ctrl-\\ quits\n"};
  // Static, so the capture-less lambda below can reach it; it joins the receivables texts with the
  // entry and review routines.
  static const kit::ProgramConfig config = receivables::programConfig();
  // The shell runs inside the lambda, and main returns whatever con::runMain returns as the exit
  // status.
  return con::runMain(argc, argv, info, [] { kit::runShell(config); });
}
