#include "menus/menu_program.hpp"

#include <cctype>
#include <string>
#include <vector>

#include "kit/console/colors.hpp"
#include "kit/console/console.hpp"
#include "kit/draw.hpp"
#include "kit/shell.hpp"
#include "kit/tones.hpp"

namespace menus {

namespace {

using namespace con::color;

const MenuProgram* g_menu = nullptr;
// Set while a choice's program is being started: its failure is a notice, not a fatal report.
bool g_starting = false;
bool g_startFailed = false;

// Not found beside this program (53), or found but not startable (75): the menu goes on.
void errorHandler(int code) {
  if (g_starting && (code == con::err::FileNotFound || code == con::err::PathFileAccess)) {
    g_startFailed = true;
    return;
  }
  kit::fatalReport(code);
}

void menuStart(const MenuProgram& menu) {
  std::vector<kit::MenuOption> lines;
  for (const Choice& c : menu.choices) lines.push_back(c.option);
  kit::drawMenuScreenWith(lines);
  con::put(10, menu.titleColumn, Red, White, menu.title);
  kit::clockRoutine();
  con::everyMinute(kit::clockRoutine);
}

const Choice* choiceFor(const MenuProgram& menu, const std::string& key) {
  if (key.size() != 1) return nullptr;
  const char upper = con::upperKey(key)[0];
  for (const Choice& c : menu.choices) {
    if (c.key == upper) return &c;
  }
  return nullptr;
}

// Starts the choice's program; true when it ran and came back (Visit), false when it could not be
// started. Replace and Leave do not return when they succeed.
bool go(const MenuProgram& menu, const Choice& choice) {
  if (choice.go == Go::Leave) con::endProgram(0);
  g_starting = true;
  g_startFailed = false;
  if (choice.go == Go::Visit) {
    con::callProgram(choice.program, argumentsOf(menu, choice));
  } else {
    con::runProgram(choice.program, argumentsOf(menu, choice));
  }
  g_starting = false;
  return !g_startFailed;
}

}  // namespace

std::vector<std::string> argumentsOf(const MenuProgram& menu, const Choice& choice) {
  if (choice.go == Go::ReplaceFrom) return {"--from", std::string(menu.name)};
  return {};
}

std::string keysText(const MenuProgram& menu) {
  std::string text;
  for (const Choice& c : menu.choices) {
    text += c.key == kEsc ? "  Esc  " : std::string("  ") + c.key + "    ";
    text += std::string(c.help) + "\n";
  }
  return text;
}

void runMenu(const MenuProgram& menu) {
  g_menu = &menu;
  con::setErrorHandler(errorHandler);
  // Esc at the notice of a window too small leaves as Esc at the menu does.
  con::setWayOut([] {
    for (const Choice& c : g_menu->choices) {
      if (c.key == kEsc) go(*g_menu, c);
    }
  });
  con::openScreen();
  for (;;) {
    menuStart(menu);
    for (bool inMenu = true; inMenu;) {
      const Choice* choice = choiceFor(menu, con::waitKey());
      if (choice == nullptr) {
        kit::wrongKeyTune();
      } else if (go(menu, *choice)) {
        inMenu = false;  // a visit ended: the whole menu anew
      } else {
        kit::notice("THAT PROGRAM IS MISSING - HIT YOUR SPACE BAR", 19);
      }
    }
  }
}

}  // namespace menus
