// guidebook: the suite's documentation reader, by keys and, where the terminal reports the mouse,
// by left-button clicks.
#include "reader.hpp"
#include "run_main.hpp"

int main() {
  return con::runMain([] { guide::runGuidebook(); });
}
