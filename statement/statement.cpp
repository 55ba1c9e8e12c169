// statement: the personal financial statement of what the current folder holds, on the screen or
// as plain text. It reads MISC.DAT, ACCOUNTS.DAT, BANKNOTE.DAT and OTHRNOTE.DAT and never writes
// any of them; STATEMENT.TXT (P on the screen) is its only output file.
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <string_view>
#include <thread>

#include "kit/console/console.hpp"
#include "kit/console/run_main.hpp"
#include "kit/draw.hpp"
#include "statement/paper.hpp"
#include "statement/statement_text.hpp"
#include "statement/viewer.hpp"

namespace {

// The console without a terminal, for the statement as text: it gives the date; nothing is shown
// and no key is waited for.
class ClockOnly : public con::Port {
 public:
  void present(const con::Screen&, int, int, bool) override {}
  con::Event wait(con::Clock::time_point) override { return {}; }
  con::Event waitForever() override { return {}; }
  con::Clock::time_point now() override { return con::Clock::now(); }
  void beginToneGroup() override {}
  void tone(double, double) override {}
  void finishTones() override {}
  void bell() override {}
  void enableMouse(bool) override {}
  void startProgram(const std::string&, const std::vector<std::string>&) override {}
  int callProgram(const std::string&, const std::vector<std::string>&) override { return -1; }
};

// The statement as plain text on standard output.
int textToStandardOutput() {
  con::install(std::make_unique<ClockOnly>());
  con::setErrorHandler(statement::throwConsoleError);
  const std::string date = kit::dateText();
  statement::Output out(STDOUT_FILENO);
  statement::PaperPages pages(out, date);
  try {
    // A reader beside other readers, never beside a writer: the files are read whole, between
    // records another program would write.
    if (!con::tryHoldFolder(con::FolderUse::Read)) {
      std::cerr
          << "statement: another program of the suite is writing in this folder; waiting until "
             "it is done\n";
      while (!con::tryHoldFolder(con::FolderUse::Read))
        std::this_thread::sleep_for(con::kFolderRetry);
    }
    statement::build(statement::kPaper, date, pages);
  } catch (const statement::ConsoleError& e) {
    // Every failure of a data file is in the statement itself; anything else is no statement.
    out.flush();
    con::uninstall();
    std::cerr << "statement: console error " << e.code << '\n';
    return 1;
  }
  const bool written = out.flush();
  con::uninstall();
  if (written) return 0;
  std::cerr << "statement: could not write to standard output: " << std::strerror(out.error())
            << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  static const con::ProgramInfo info{
      "statement",
      "Shows the personal financial statement of the items the record programs keep\n"
      "in this folder: the schedules of miscellaneous property, of accounts, loans and\n"
      "notes receivable and of the notes payable to banks and to others, and their\n"
      "summary.",
      "",
      "  Space or PgDn  the next page          PgUp        the page before\n"
      "  Down, Up       a line on or back      Right, Left a page on or back\n"
      "  Home           the first page         End         the last page\n"
      "  P              write the statement to STATEMENT.TXT in this folder\n"
      "  Esc            back to the menu that started it (--from), else leave\n"
      "  Ctrl-C interrupts (exit status 130); Ctrl-Z suspends; Ctrl-\\ quits\n",
      "MISC.DAT, ACCOUNTS.DAT, BANKNOTE.DAT and OTHRNOTE.DAT",
      "--text | --from MENU",
      "  --text     write the statement as plain text to standard output (80 columns,\n"
      "             pages of 60 lines with a form feed between them) and exit\n"
      "  --from MENU\n"
      "             the menu program that started it, which Esc starts again:\n"
      "             assets, liabilty or velmora, found beside this program\n"};
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (argc == 2 && first == "--text") return textToStandardOutput();
  if (first == "--from") {
    if (argc == 3 && statement::isMenuProgram(argv[2])) {
      const std::string menu = argv[2];
      return con::runMain([&menu] { statement::runViewer(menu); });
    }
    std::cerr << "statement: --from takes one of assets, liabilty or velmora\n"
              << "Usage: statement [" << info.ownUsage << " | --help | --version]\n"
              << "Try 'statement --help' for more.\n";
    return 2;
  }
  return con::runMain(argc, argv, info, [] { statement::runViewer(""); });
}
