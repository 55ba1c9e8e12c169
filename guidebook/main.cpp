// guidebook: the suite's documentation reader, by keys and, where the terminal reports the mouse,
// by left-button clicks.
#include "guidebook/reader.hpp"
#include "kit/console/run_main.hpp"

// Everything the reader does runs inside con::runMain, which receives the program description and
// one lambda that starts the reader.
int main(int argc, char** argv) {
  // The key list repeats the checks the waits make: C and X in titleWait; A, B to W and X in
  // menuLoop; X in pageWait. nextChoice upper-cases every key, so either case acts.
  static const con::ProgramInfo info{
      "guidebook",
      "The velmora suite's documentation reader: a title screen, a selection menu of\n"
      "topics and one page per topic.",
      "",
      "  Letters work in either case; a click on a prompt or a menu line is its key.\n"
      "  C      at the title screen: go on to the introduction\n"
      "  A      in the menu: read every topic page, one after the other\n"
      "  B-W    in the menu: read that topic's page; any key then returns to the menu\n"
      "  X      anywhere: the closing screen; any key there ends the program\n"
      "  Esc    at the small-window notice: ends the program\n"
      "  Ctrl-C interrupts (exit status 130); Ctrl-Z suspends; Ctrl-\\ quits\n"};
  // runGuidebook is [[noreturn]] and ends through closingScreen's con::endProgram, so this lambda
  // never returns normally to runMain.
  return con::runMain(argc, argv, info, [] { guide::runGuidebook(); });
}
