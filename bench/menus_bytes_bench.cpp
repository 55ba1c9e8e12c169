// Bytes sent to the terminal on the way from the suite menu to a program's menu and back: each
// step starts another program in the menu's place, which gives the terminal back and draws its
// whole screen afresh. Measured on the installed suite (this build installed into a scratch
// prefix) in a pseudo-terminal, and, for the floor of one menu screen drawn from nothing, on a
// scripted console whose screens go through the terminal's screen writer. Prints its figures.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/counting_port.hpp"
#include "bench/pty_figures.hpp"
#include "kit/console/console.hpp"
#include "menus/menu_program.hpp"
#include "tests/test_dir.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The bytes of a menu's first screen on a scripted console.
std::size_t firstScreen(con::term::ColorMode mode, const menus::MenuProgram& menu) {
  const std::vector<std::size_t> bytes =
      bench::presentsWhileTyping(mode, "", [&] { menus::runMenu(menu); });
  return bytes.empty() ? 0 : bytes.front();
}

// Sends key and counts the bytes until the screen shows text and the output is quiet; 0 when it
// never shows.
std::size_t step(e2e::PtySession& s, const std::string& key, const std::string& text) {
  s.settle(100ms);
  bench::clearOfTheMinuteTurn();
  const std::size_t mark = s.mark();
  s.send(key);
  if (!s.waitForText(text)) return 0;
  s.settle(150ms);
  return s.outputSince(mark).size();
}

}  // namespace

int main() {
  for (auto mode : {con::term::ColorMode::Indexed16, con::term::ColorMode::TrueColor}) {
    std::printf(
        "%s, scripted console, a menu drawn from nothing: suite menu %zu bytes, ASSETS %zu bytes\n",
        mode == con::term::ColorMode::TrueColor ? "24-bit colour" : "16 colours",
        firstScreen(mode, menus::kSuite), firstScreen(mode, menus::kAssets));
  }

  const test::TempDir scratch;
  const fs::path prefix = scratch.path() / "prefix";
  const std::string install = "cmake --install '" + std::string(VELMORA_BUILD_DIR) +
                              "' --prefix '" + prefix.string() + "' >/dev/null";
  if (std::system(install.c_str()) != 0) {
    std::fprintf(stderr, "could not install the build into %s\n", prefix.c_str());
    return 2;
  }
  fs::create_directory(scratch.path() / "work");
  e2e::Launch launch((prefix / "bin" / "velmora").string());
  launch.cwd = (scratch.path() / "work").string();
  e2e::PtySession s(launch);
  if (!s.waitForText("L  - LIABILITIES")) return 2;
  s.settle(150ms);
  std::printf("installed suite in a pseudo-terminal (TERM=xterm-256color), bytes per step:\n");
  std::printf("  velmora started, suite menu shown: %zu\n", s.output().size());
  const struct {
    const char* what;
    const char* key;
    const char* shows;
  } steps[] = {
      {"A, suite menu to ASSETS", "a", "A  - MISCELLANEOUS PROPERTY"},
      {"A, ASSETS to the chattels menu", "a", "A  - ENTER INFORMATION"},
      {"Esc, chattels back to ASSETS", "\x1b", "A  - MISCELLANEOUS PROPERTY"},
      {"Esc, ASSETS back to the suite menu", "\x1b", "L  - LIABILITIES"},
      {"L, suite menu to LIABILITIES", "l", "A  - NOTES DUE TO BANKS"},
      {"B, LIABILITIES to the creditors menu", "b", "C  - ADD ANOTHER RECORD"},
      {"Esc, creditors back to LIABILITIES", "\x1b", "A  - NOTES DUE TO BANKS"},
      {"Esc, LIABILITIES back to the suite menu", "\x1b", "L  - LIABILITIES"},
      {"G, suite menu to the guidebook", "g", "ELECTRONIC DOCUMENTATION"},
      {"X and a key, guidebook back to the suite menu", "x", "HIT ANY KEY"},
  };
  for (const auto& st : steps) {
    std::size_t bytes = step(s, st.key, st.shows);
    if (bytes == 0) return 2;
    if (std::string(st.key) == "x") {
      const std::size_t back = step(s, " ", "L  - LIABILITIES");
      if (back == 0) return 2;
      bytes += back;
    }
    std::printf("  %s: %zu\n", st.what, bytes);
  }
  s.send("\x1b");
  return s.waitExit() ? 0 : 2;
}
