// Every wait of the reader with the keys no prompt names (Alt keys, function keys without a DOS
// code, a typed character code page 437 lacks), and with mouse presses that came before the wait
// or together with a key.
#include <gtest/gtest.h>

#include <functional>

#include "guidebook/guidebook_scenario.hpp"
#include "guidebook/pages.hpp"

namespace guide {
namespace {

class Waits : public ReaderScenario {};

bool atTitle() { return test::cells(22, 20, 42) == std::string(kTitlePrompt); }
bool atMenu() {
  return line(6) == "                 S E L E C T I O N    M E N U                 ";
}
bool atClosingScreen() { return test::cells(22, 28, 28) == "HIT ANY KEY TO RETURN TO DOS"; }
// The title of the n-th page of the read-all chain (0 for the first).
std::string chainTitle(int n) {
  for (const Page& page : kPages) {
    if (page.letter != ' ' && n-- == 0) return std::string(page.title);
  }
  return {};
}
std::string pageTitle() {
  std::string t = line(8);
  const auto first = t.find_first_not_of(' ');
  return first == std::string::npos ? "" : t.substr(first, t.find_last_not_of(' ') - first + 1);
}

TEST_F(Waits, KeysWithoutANameAreKeysAtEveryWait) {
  // "" stands for a typed character that no key stands for (the euro sign).
  const std::string unnamedKeys[] = {con::key::alt('c'), con::key::alt('x'), con::key::Unnamed, ""};
  struct Case {
    const char* wait;
    std::function<void(con::ScriptedPort&)> reach;  // keys that lead to the wait
    std::vector<Tone> tones;                        // the key sounds these ...
    std::function<bool()> after;                    // ... and leaves the reader here
    bool ends = false;                              // or the program ends
  };
  const Case cases[] = {
      {"title screen", [](auto&) {}, kWrongKeyTune, atTitle},
      {"introduction page (the menu's own tone)", [](auto& p) { p.keys("c"); }, kPromptTone,
       atMenu},
      {"selection menu", [](auto& p) { p.keys("c "); }, kWrongKeyTune, atMenu},
      {"page from the menu", [](auto& p) { p.keys("c e"); }, {}, atMenu},
      {"page of the read-all chain",
       [](auto& p) { p.keys("c a"); },
       {},
       [] { return pageTitle() == chainTitle(1); }},
      {"final wait of the chain",
       [](auto& p) { p.keys("c a" + std::string(21, ' ')); },
       {},
       atClosingScreen},
      {"closing screen", [](auto& p) { p.keys("x"); }, {}, [] { return true; }, true},
  };
  for (const Case& c : cases) {
    for (const std::string& k : unnamedKeys) {
      SCOPED_TRACE(std::string(c.wait) + (k.empty() ? " refused" : " key " + std::to_string(k[1])));
      start();
      c.reach(*port);
      const std::size_t tonesBefore = [&] {
        // The tones of reaching the wait, from a run of the same keys alone.
        EXPECT_FALSE(run());
        return port->tones.size();
      }();
      start();
      c.reach(*port);
      if (k.empty()) {
        port->refused();
      } else {
        port->key(k);
      }
      EXPECT_EQ(run(), c.ends);
      EXPECT_TRUE(c.after());
      const std::vector<Tone> added(port->tones.begin() + static_cast<std::ptrdiff_t>(tonesBefore),
                                    port->tones.end());
      EXPECT_EQ(added, c.tones);
      EXPECT_EQ(port->bells, 0) << "a key, not a refusal";
    }
  }
}

TEST_F(Waits, PressesMadeBeforeAWaitAreForgotten) {
  // A double click on "HIT SPACE BAR" in the read-all chain: the second press came before the next
  // page's wait began, and goes on no further.
  startAtMenu();
  port->keys("a").click(20, 25).click(20, 25).together();
  EXPECT_FALSE(run());
  EXPECT_EQ(pageTitle(), chainTitle(1));
  // Two presses apart: two pages on.
  startAtMenu();
  port->keys("a").click(20, 25).click(20, 25);
  EXPECT_FALSE(run());
  EXPECT_EQ(pageTitle(), chainTitle(2));

  // A double click on "X = EXIT TO DOS": the closing screen stays until a press made there.
  start();
  port->click(22, 50).click(22, 50).together();
  EXPECT_FALSE(run());
  EXPECT_TRUE(atClosingScreen());
  start();
  port->click(22, 50).click(22, 50).together().click(22, 30);
  EXPECT_TRUE(run());

  // Keys that came with the presses are kept: each goes on one page.
  startAtMenu();
  port->keys("a").keys(" ").click(20, 25).together().keys(" ").together().click(20, 25).together();
  EXPECT_FALSE(run());
  EXPECT_EQ(pageTitle(), chainTitle(2));
}

TEST_F(Waits, AKeyThatCameWithAPressIsTakenFirst) {
  // At the menu: Esc first (the tune, the pointer stays shown), then the press opens its topic.
  startAtMenu();
  port->click(12, 25).key(con::key::Esc).together();
  EXPECT_FALSE(run());
  EXPECT_EQ(pageTitle(), "PERSONAL ASSETS");
  EXPECT_EQ(port->tones, tones({kPromptTone, kPromptTone, kWrongKeyTune}));

  // At a page: the space bar goes on to the menu, and the press on "HIT X TO EXIT" that came with
  // it is forgotten there.
  startAtMenu();
  port->keys("e").click(20, 50).keys(" ").together();
  EXPECT_FALSE(run());
  EXPECT_TRUE(atMenu());
}

}  // namespace
}  // namespace guide
