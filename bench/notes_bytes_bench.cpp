// Bytes the notes programs send to the terminal: for one character typed into a field of the note
// entry form (target: at most 8), measured on a scripted console whose screens go through the
// terminal's screen writer and in the built `creditors` program in a pseudo-terminal; and for
// showing the next note in the review, in the built program.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <chrono>

#include "bench/counting_port.hpp"
#include "bench/pty_figures.hpp"
#include "kit/console/console.hpp"
#include "notes/note_program.hpp"
#include "tests/test_dir.hpp"

namespace {

using bench::largest;
using bench::mean;

// The built program in a pseudo-terminal, taken from its menu by one key to a screen showing text.
std::unique_ptr<e2e::PtySession> creditorsAt(const std::filesystem::path& dir, const char* menuKey,
                                             const std::string& text) {
  return bench::programAt(CREDITORS, dir, "ANY OTHER CURRENTLY DUE NOTE", menuKey, text);
}

}  // namespace

int main() {
  const test::TempDir scratch;
  const std::filesystem::path& dir = scratch.path();

  const std::string typed = "FIRST NATIONAL CREDIT UNION";
  bool within = true;
  for (auto mode : {con::term::ColorMode::Indexed16, con::term::ColorMode::TrueColor}) {
    // The script ends while the name is still being typed.
    const std::vector<std::size_t> bytes = bench::presentsWhileTyping(
        mode, typed, [] { notes::enterNotes(notes::kCreditorNotes, "ENT"); });
    // The first present draws the whole form; each later one follows one typed character.
    const std::vector<std::size_t> each(bytes.begin() + 1, bytes.end());
    std::printf(
        "%s: first screen %zu bytes; %zu characters typed, %.2f bytes each on average, at most "
        "%zu\n",
        mode == con::term::ColorMode::TrueColor ? "24-bit colour" : "16 colours", bytes[0],
        each.size(), mean(each), largest(each));
    bench::printEach(each);
    within = within && largest(each) <= 8;
  }

  // The real program: each character typed into the name field, the bytes until the output is
  // quiet.
  {
    auto session = creditorsAt(dir, "a", "NAME OF CREDITOR:");
    if (!session) return 2;
    e2e::PtySession& s = *session;
    std::vector<std::size_t> bytes;
    if (!bench::typeInto(s, 10, 30, typed, bytes)) return 2;
    std::printf(
        "creditors in a pseudo-terminal (TERM=xterm-256color): %.2f bytes per character on "
        "average, at most %zu\n",
        mean(bytes), largest(bytes));
    bench::printEach(bytes);
    within = within && largest(bytes) <= 8;
  }
  // The review: the space bar carries a note over and shows the next one.
  {
    std::string file;
    for (int i = 0; i < 12; ++i) {
      file += "\"LENDER NUMBER " + std::to_string(i) + "\",\"" + std::to_string(100 + i) +
              " MAIN STREET\",\"SPRINGFIELD\",\"IL\",\"62701\",\"CAR\",\"AC-" + std::to_string(i) +
              "\",\"01-15-89\"," + std::to_string(1000 * (i + 1)) + ".5,\"01-15-94\"," +
              std::to_string(700 * (i + 1)) + "\r\n";
    }
    test::writeFile("OTHRNOTE.DAT", file);
    auto session = creditorsAt(dir, "b", "LENDER NUMBER 0");
    if (!session) return 2;
    e2e::PtySession& s = *session;
    const std::vector<std::size_t> bytes = bench::nextRecordBytes(s, "LENDER NUMBER ", 12);
    if (bytes.empty()) return 2;
    std::printf("review, next note shown: %.0f bytes on average, at most %zu\n", mean(bytes),
                largest(bytes));
  }
  return within ? 0 : 1;
}
