// The suite's menus on the scripted console: their screens as golden pictures, their tables, and
// what every key starts (which program, with which arguments), refuses or leaves.
#include "chattels/chattels_texts.hpp"
#include "menus/menu_program.hpp"
#include "notes/notes_texts.hpp"
#include "receivables/receivables_texts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "kit/console/console.hpp"
#include "kit/programs.hpp"
#include "menus/launcher.hpp"
#include "tests/screen_util.hpp"
#include "tests/shell_scenario.hpp"

namespace menus {
namespace {

using test::kWrongKeyTune;

const MenuProgram* const kMenus[] = {&kSuite, &kAssets, &kLiabilities};

class MenusTest : public test::ShellScenario {
 protected:
  // A fresh console whose programs folder holds a stand-in for every program of the suite (or
  // none), so that what a key starts is seen without running it.
  void startWithPrograms(bool installed = true) {
    start();
    const std::filesystem::path folder = dir.path() / "lib";
    std::filesystem::create_directories(folder);
    for (const SuiteProgram& p : kSuitePrograms) {
      const std::filesystem::path file = folder / p.name;
      std::filesystem::remove(file);
      if (!installed) continue;
      test::writeFile(file.string(), "#!/bin/sh\n");
      std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
    test::writeFile((folder / "velmora").string(), "#!/bin/sh\n");
    std::filesystem::permissions(folder / "velmora", std::filesystem::perms::owner_all);
    port->programs = folder.string();
  }

  test::RunEnd run(const MenuProgram& menu) {
    try {
      runMenu(menu);
    } catch (const con::ScriptEnd&) {
      return {};
    } catch (const con::ProgramEnd& end) {
      return {true, end.status, end.message};
    }
  }

  // The name of the program started last, and its arguments.
  std::string startedName() const {
    return port->started.empty() ? ""
                                 : std::filesystem::path(port->started.back()).filename().string();
  }
};

TEST_F(MenusTest, EachMenuIsTheRecordProgramsMenuScreenWithItsOwnTitleAndOptions) {
  for (const MenuProgram* menu : kMenus) {
    SCOPED_TRACE(menu->name);
    startWithPrograms();
    EXPECT_TRUE(run(*menu).scriptRanOut());
    EXPECT_EQ(test::compareGolden(std::string(menu->name) + "-menu"), "");
  }
}

// The tables themselves: every line inside the option box with its dash in the column of dashes,
// keyed by the letter it shows, the title centred as the record programs centre theirs, and the
// record programs' parents named as the menus are installed.
TEST_F(MenusTest, TheTablesFitTheOptionBoxAndAgreeWithTheRecordPrograms) {
  for (const MenuProgram* menu : kMenus) {
    SCOPED_TRACE(menu->name);
    std::set<char> keys;
    std::set<int> rows;
    int escapes = 0;
    for (const Choice& c : menu->choices) {
      SCOPED_TRACE(c.option.text);
      const std::string_view text = c.option.text;
      EXPECT_TRUE(keys.insert(c.key).second) << "one line per key";
      EXPECT_TRUE(rows.insert(c.option.row).second) << "one line per row";
      EXPECT_GE(c.option.row, kit::kOptionFirstRow);
      EXPECT_LE(c.option.row, kit::kOptionLastRow);
      EXPECT_GE(c.option.column, kit::kOptionLeft);
      EXPECT_LE(c.option.column + static_cast<int>(text.size()) - 1, kit::kOptionRight);
      EXPECT_EQ(text[kit::kOptionDashColumn - c.option.column], '-');
      EXPECT_TRUE(
          std::none_of(text.begin(), text.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }));
      if (c.key == kEsc) {
        ++escapes;
        EXPECT_EQ(text.substr(0, 3), "ESC");
        EXPECT_EQ(c.option.row, kit::kOptionLastRow) << "Esc is the last line";
      } else {
        EXPECT_EQ(text[0], c.key);
        EXPECT_TRUE(c.key >= 'A' && c.key <= 'Z');
      }
      EXPECT_EQ(c.program.empty(), c.go == Go::Leave);
      EXPECT_FALSE(c.help.empty());
    }
    EXPECT_EQ(escapes, 1);
    // Centred as the record programs' titles are (a title of odd length half a column left).
    EXPECT_EQ((82 - static_cast<int>(menu->title.size())) / 2, menu->titleColumn);
  }
  for (const kit::ProgramTexts* record : {&chattels::kProgramTexts, &receivables::kProgramTexts,
                                          &notes::kCreditorsTexts, &notes::kLendersTexts}) {
    const MenuProgram& parent = record->parent == "ASSETS" ? kAssets : kLiabilities;
    std::string lower(record->parent);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    EXPECT_EQ(parent.name, lower) << "the record program finds its parent under the menu's name";
  }
}

// Every key in both cases: what it starts, with which arguments, and how.
TEST_F(MenusTest, EveryKeyInEitherCaseStartsItsProgramWithItsArguments) {
  const struct Case {
    const MenuProgram* menu;
    std::string key;
    std::string program;  // "" for none
    std::vector<std::string> arguments;
    bool comesBack;
  } cases[] = {
      {&kSuite, "a", "assets", {}, false},
      {&kSuite, "L", "liabilty", {}, false},
      {&kSuite, "s", "statement", {"--from", "velmora"}, false},
      {&kSuite, "g", "guidebook", {}, true},
      {&kAssets, "A", "chattels", {}, false},
      {&kAssets, "b", "receivables", {}, false},
      {&kAssets, "S", "statement", {"--from", "assets"}, false},
      {&kAssets, "\x1b", "velmora", {}, false},
      {&kLiabilities, "a", "lenders", {}, false},
      {&kLiabilities, "B", "creditors", {}, false},
      {&kLiabilities, "s", "statement", {"--from", "liabilty"}, false},
      {&kLiabilities, "\x1b", "velmora", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.menu->name) + " " + c.key);
    startWithPrograms();
    port->keys(c.key);
    const test::RunEnd end = run(*c.menu);
    if (c.comesBack) {
      EXPECT_TRUE(end.scriptRanOut()) << "the menu waits again";
      ASSERT_EQ(port->called.size(), 1u);
      EXPECT_EQ(std::filesystem::path(port->called[0]).filename(), c.program);
      EXPECT_TRUE(port->started.empty());
      EXPECT_EQ(test::compareGolden(std::string(c.menu->name) + "-menu"), "")
          << "the menu drawn anew";
    } else {
      EXPECT_TRUE(end.ended);
      EXPECT_EQ(end.status, 0);
      EXPECT_EQ(startedName(), c.program);
      ASSERT_EQ(port->startedWith.size(), 1u);
      EXPECT_EQ(port->startedWith[0], c.arguments);
      EXPECT_EQ(std::filesystem::path(port->started[0]).parent_path(), dir.path() / "lib")
          << "from the programs' folder only";
    }
    EXPECT_TRUE(port->tones.empty());
  }
}

TEST_F(MenusTest, EscLeavesTheSuiteFromItsMenuAndFromAWindowTooSmall) {
  startWithPrograms();
  port->key(con::key::Esc);
  test::RunEnd end = run(kSuite);
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.message, "");
  EXPECT_TRUE(port->started.empty());

  // Where the screen cannot be seen, Esc leaves as it does at the menu.
  startWithPrograms();
  port->leave();
  end = run(kSuite);
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.status, 0);
  startWithPrograms();
  port->leave();
  end = run(kAssets);
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(startedName(), "velmora");
}

TEST_F(MenusTest, OtherKeysSoundTheWrongKeyTuneAndChangeNothing) {
  for (const MenuProgram* menu : kMenus) {
    SCOPED_TRACE(menu->name);
    startWithPrograms();
    run(*menu);
    const std::string before = test::picture(con::screen());
    for (const std::string& key :
         {std::string("x"), std::string("C"), std::string("1"), con::key::Enter, con::key::Space,
          con::key::F(1), con::key::Up, std::string(1, '\0')}) {
      SCOPED_TRACE(key);
      startWithPrograms();
      port->key(key);
      EXPECT_TRUE(run(*menu).scriptRanOut());
      EXPECT_EQ(port->tones, kWrongKeyTune);
      EXPECT_TRUE(port->started.empty() && port->called.empty());
      EXPECT_EQ(test::picture(con::screen()), before);
    }
  }
}

// A program missing beside the menu, or one that cannot be started, is a notice: no fatal report,
// and the menu goes on.
TEST_F(MenusTest, AProgramThatIsNotThereOrCannotStartIsANoticeAndTheMenuGoesOn) {
  startWithPrograms(false);
  run(kAssets);
  const std::string menu = test::picture(con::screen());

  startWithPrograms(false);
  port->keys("a");
  test::RunEnd end = run(kAssets);
  EXPECT_TRUE(end.scriptRanOut());
  EXPECT_EQ(test::cells(22, 10, 62),
            "     *   THAT PROGRAM IS MISSING - HIT YOUR SPACE BAR   *     ");
  EXPECT_EQ(test::at(22, 15), (con::Cell{'*', 16, 7}));
  EXPECT_EQ(test::at(22, 19).fg, 4);
  EXPECT_EQ(test::at(22, 43), (con::Cell{'-', 0, 7}));
  EXPECT_EQ(port->tones, kWrongKeyTune);
  EXPECT_EQ(reportedCode(), "");

  const struct {
    const MenuProgram* menu;
    std::string keys;
    bool installed;  // and cannot be started
  } cases[] = {{&kAssets, "a b", false},
               {&kSuite, "g s", false},
               {&kLiabilities, "bxs", true},
               {&kSuite, "s g", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    startWithPrograms(c.installed);
    port->startFails = c.installed;
    port->callStatus = -1;
    port->keys(c.keys);
    end = run(*c.menu);
    EXPECT_TRUE(end.scriptRanOut());
    EXPECT_EQ(reportedCode(), "");
    EXPECT_NE(test::cells(22, 10, 62).find("THAT PROGRAM IS MISSING"), std::string::npos);
  }

  // The notice's key is used for nothing else; the notice goes and the menu still answers.
  startWithPrograms(false);
  port->keys("as");
  run(kAssets);
  EXPECT_EQ(test::picture(con::screen()), menu);
  EXPECT_EQ(port->tones.size(), kWrongKeyTune.size());
  port->keys("B");
  run(kAssets);
  EXPECT_NE(test::cells(22, 10, 62).find("THAT PROGRAM IS MISSING"), std::string::npos);
}

TEST_F(MenusTest, TheClockRunsOnTheMenuAndAfterAVisit) {
  startWithPrograms();
  port->advance(std::chrono::seconds(60)).keys("g").advance(std::chrono::minutes(6));
  run(kSuite);
  EXPECT_EQ(test::cells(5, 65, 8), " 9:12 AM");
  EXPECT_EQ(port->called.size(), 1u);
}

TEST_F(MenusTest, TheKeysOfTheHelpAreTheKeysOfTheMenu) {
  EXPECT_EQ(keysText(kAssets),
            "  A    miscellaneous personal property (chattels)\n"
            "  B    accounts, loans and notes receivable (receivables)\n"
            "  S    the personal financial statement of this folder\n"
            "  Esc  back to the suite menu\n");
}

}  // namespace
}  // namespace menus
