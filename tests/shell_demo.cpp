// A record program shell with recording test forms, for end-to-end tests and benchmarks of the
// shell on a real terminal before (and apart from) the real forms. The one argument picks the
// program's constants: chattels, receivables, creditors (the default) or lenders.
#include <string>

#include "chattels/chattels_texts.hpp"
#include "kit/console/console.hpp"
#include "kit/console/run_main.hpp"
#include "kit/shell.hpp"
#include "notes/notes_texts.hpp"
#include "receivables/receivables_texts.hpp"

namespace {

// Shows which form ran and with which entry mode, then waits for a key.
void testForm(const std::string& what) {
  con::locate(12, 12);
  con::setColor(15, 0);
  con::printLine("TEST FORM: " + what);
  con::waitKey();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc > 1 ? argv[1] : "creditors";
  const kit::ProgramTexts& texts = which == "chattels"      ? chattels::kProgramTexts
                                   : which == "receivables" ? receivables::kProgramTexts
                                   : which == "lenders"     ? notes::kLendersTexts
                                                            : notes::kCreditorsTexts;
  kit::ProgramConfig config{texts,
                            [](std::string_view mode) { testForm("ENTRY " + std::string(mode)); },
                            [&texts] {
                              // Opens the data file like a review, so that a directory of that name
                              // fails here.
                              con::openForInput(1, texts.dataFile);
                              testForm("REVIEW");
                              con::closeAll();
                            }};
  return con::runMain([&] { kit::runShell(config); });
}
