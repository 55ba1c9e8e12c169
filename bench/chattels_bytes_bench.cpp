// Bytes `chattels` sends to the terminal: for one character typed into a category amount and into
// an item description (target: 1), and for passing from the category screen to the other-items
// screen with T. Measured on a scripted console whose screens go through the terminal's screen
// writer, and in the built program in a pseudo-terminal. Prints its figures; exits 1 when a typed
// character took more than one byte.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/counting_port.hpp"
#include "bench/pty_figures.hpp"
#include "chattels/ent_misc.hpp"
#include "kit/console/console.hpp"
#include "tests/test_dir.hpp"

namespace {

using namespace std::chrono_literals;
using bench::largest;
using bench::mean;

const std::string kAmount = "1234567.89";
const std::string kDescription = "GRANDFATHER CLOCK, OAK";

void printBytes(const char* what, const std::vector<std::size_t>& bytes) {
  std::printf("  %s: %.2f bytes per character on average, at most %zu; each:", what, mean(bytes),
              largest(bytes));
  for (std::size_t b : bytes) std::printf(" %zu", b);
  std::printf("\n");
}

// The entry on a scripted console: presents while script is typed, until the script runs out.
std::vector<std::size_t> scriptedPresents(con::term::ColorMode mode, const std::string& script) {
  return bench::presentsWhileTyping(mode, script, [] { chattels::enterStatement(); });
}

// The last n presents: one per key of a script's tail.
std::vector<std::size_t> lastOnes(const std::vector<std::size_t>& bytes, std::size_t n) {
  return std::vector<std::size_t>(bytes.end() - static_cast<std::ptrdiff_t>(n), bytes.end());
}

}  // namespace

int main() {
  bool within = true;
  const std::string sixEnters(6, '\r');
  for (auto mode : {con::term::ColorMode::Indexed16, con::term::ColorMode::TrueColor}) {
    std::printf("%s, scripted console through the screen writer:\n",
                mode == con::term::ColorMode::TrueColor ? "24-bit colour" : "16 colours");
    const auto amount = lastOnes(scriptedPresents(mode, kAmount), kAmount.size());
    printBytes("category amount", amount);
    const auto description =
        lastOnes(scriptedPresents(mode, sixEnters + "t" + kDescription), kDescription.size());
    printBytes("item description", description);
    const auto toItems = scriptedPresents(mode, sixEnters + "t");
    std::printf("  T, category screen to other-items screen: %zu bytes\n", toItems.back());
    within = within && largest(amount) <= 1 && largest(description) <= 1;
  }

  const test::TempDir scratch;
  auto session =
      bench::programAt(CHATTELS, scratch.path(), "MISCELLANEOUS PROPERTY", "a", "FURNITURE");
  if (!session) return 2;
  e2e::PtySession& s = *session;
  std::printf("chattels in a pseudo-terminal (TERM=xterm-256color):\n");
  std::vector<std::size_t> amount, description;
  if (!bench::typeInto(s, 10, 61, kAmount, amount)) return 2;
  printBytes("category amount", amount);
  s.send(std::string(6, '\r'));
  if (!s.waitForText("T = TO CONTINUE")) return 2;
  s.settle(100ms);
  bench::clearOfTheMinuteTurn();
  const std::size_t mark = s.mark();
  s.send("t");
  if (!s.waitForText("LIST ALL OTHER PERSONAL PROPERTY")) return 2;
  s.settle(100ms);
  std::printf("  T, category screen to other-items screen: %zu bytes\n",
              s.outputSince(mark).size());
  if (!bench::typeInto(s, 12, 15, kDescription, description)) return 2;
  printBytes("item description", description);
  within = within && largest(amount) <= 1 && largest(description) <= 1;
  return within ? 0 : 1;
}
