// receivables: outstanding accounts, loans and notes receivable (ACCOUNTS.DAT).
#include "receivable_program.hpp"
#include "run_main.hpp"

int main() {
  static const kit::ProgramConfig config = receivables::programConfig();
  return con::runMain([] { kit::runShell(config); });
}
