// Bytes `receivables` sends to the terminal: for one character typed into a field of the receivable
// entry form (target: 1, as in the notes programs), on a scripted console whose screens go through
// the terminal's screen writer and in the built program in a pseudo-terminal; and for showing the
// next record in the review, in the built program.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/counting_port.hpp"
#include "bench/pty_figures.hpp"
#include "kit/console/console.hpp"
#include "receivables/receivable_program.hpp"
#include "tests/test_dir.hpp"

namespace {

using bench::largest;
using bench::mean;
using bench::printEach;

// The holder kind and the contract date, typed before the name.
const std::string kBeforeName = "i\r01-15-89\r";

// The built program in a pseudo-terminal, taken from its menu by one key to a screen showing text.
std::unique_ptr<e2e::PtySession> receivablesAt(const std::filesystem::path& dir,
                                               const char* menuKey, const std::string& text) {
  return bench::programAt(RECEIVABLES, dir, "ACCOUNTS, LOANS, AND NOTES", menuKey, text);
}

}  // namespace

int main() {
  const test::TempDir scratch;
  const std::filesystem::path& dir = scratch.path();

  const std::string typed = "FIRST NATIONAL CREDIT UNION";
  bool within = true;
  for (auto mode : {con::term::ColorMode::Indexed16, con::term::ColorMode::TrueColor}) {
    // The script ends while the name is still being typed. A present before every key: the one
    // after the k-th key is present k (the first draws the form).
    const std::vector<std::size_t> all = bench::presentsWhileTyping(
        mode, kBeforeName + typed, [] { receivables::enterAccounts("ENT"); });
    const std::vector<std::size_t> bytes(all.begin() + static_cast<long>(kBeforeName.size()) + 1,
                                         all.end());
    std::printf(
        "%s: first screen %zu bytes; %zu characters typed into the name, %.2f bytes each on "
        "average, at most %zu\n",
        mode == con::term::ColorMode::TrueColor ? "24-bit colour" : "16 colours", all.front(),
        bytes.size(), mean(bytes), largest(bytes));
    printEach(bytes);
    within = within && largest(bytes) <= 1;
  }

  // The real program: each character typed into the name field, the bytes until the output is
  // quiet.
  {
    auto session = receivablesAt(dir, "a", "I = IND or C = CO:");
    if (!session) return 2;
    e2e::PtySession& s = *session;
    s.send(kBeforeName);
    if (!s.waitFor(
            [](const e2e::VirtualScreen& v) { return v.text(12, 29, 41) == std::string(41, '_'); }))
      return 2;
    s.settle(std::chrono::milliseconds(100));
    std::vector<std::size_t> bytes;
    if (!bench::typeInto(s, 12, 29, typed, bytes)) return 2;
    std::printf(
        "receivables in a pseudo-terminal (TERM=xterm-256color): %.2f bytes per character on "
        "average, at most %zu\n",
        mean(bytes), largest(bytes));
    printEach(bytes);
    within = within && largest(bytes) <= 1;
  }
  // The review: the space bar carries a record over and shows the next one.
  {
    std::ostringstream file;
    for (int i = 0; i < 12; ++i) {
      file << '"' << (i % 2 ? "COMPANY" : "INDIVIDUAL") << "\",\"03-15-9" << i % 10
           << "\",\"ACCOUNT NUMBER " << i << "\",\"" << 100 + i
           << " MAIN STREET\",\"SPRINGFIELD\",\"IL\",\"62701\",12," << 100 * (i + 1) << ".5,"
           << 12 + i << ",0\r\n";
    }
    test::writeFile("ACCOUNTS.DAT", file.str());
    auto session = receivablesAt(dir, "b", "ACCOUNT NUMBER 0");
    if (!session) return 2;
    e2e::PtySession& s = *session;
    const std::vector<std::size_t> bytes = bench::nextRecordBytes(s, "ACCOUNT NUMBER ", 12);
    if (bytes.empty()) return 2;
    std::printf("review, next record shown: %.0f bytes on average, at most %zu\n", mean(bytes),
                largest(bytes));
  }
  return within ? 0 : 1;
}
