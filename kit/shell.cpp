#include "shell.hpp"

#include <cctype>
#include <cstdio>
#include <string>

#include "backdrops.hpp"
#include "colors.hpp"
#include "console.hpp"
#include "draw.hpp"
#include "fileinfo.hpp"
#include "layout.hpp"
#include "tones.hpp"

namespace kit {

namespace {

using namespace con::color;
using layout::kMessageRow;
using layout::kWorkLeft;
using layout::kWorkWidth;

std::string upper(std::string key) {
  if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return key;
}

void missingFileNotice() {
  put(kMessageRow, 15, blinking(Black), White, "*                                                  *");
  put(kMessageRow, 17, Red, White, "CURRENT FILE DOES NOT EXIST - HIT YOUR SPACE BAR");
  put(kMessageRow, 45, Black, White, "-");
  wrongKeyTune();
  con::waitKey();
  put(kMessageRow, kWorkLeft, Black, White, std::string(kWorkWidth, ' '));
}

void menuStart(const ProgramTexts& texts) {
  drawMenuScreen(texts.hasAdd);
  put(10, texts.titleColumn, Red, White, texts.categoryTitle);
  clockRoutine();
  con::everyMinute(clockRoutine);
}

bool dataFilePresent(const ProgramTexts& texts) { return fileExists(texts.dataFile) == 0; }

}  // namespace

void clockRoutine() {
  const int row = con::cursorRow();
  const int column = con::cursorColumn();
  const int foreground = con::currentForeground();
  const int background = con::currentBackground();
  const std::string time = con::currentTime();
  const int hour = std::stoi(time.substr(0, 2));
  const int twelve = hour % 12 == 0 ? 12 : hour % 12;
  char text[16];
  std::snprintf(text, sizeof text, "%2d:%.2s %s", twelve, time.c_str() + 3, hour < 12 ? "AM" : "PM");
  put(layout::kClockRow, layout::kClockColumn, Black, White, text);
  con::locate(row, column);
  // The colours go back too, so that typing under way is never echoed in the clock's colours.
  con::setColor(foreground, background);
}

void errorHandler(int code, bool passOverFileNotFound) {
  if (code == con::err::FileNotFound && passOverFileNotFound) return;
  const std::string digits = std::to_string(code);
  con::locate(1, 1);
  con::setColor(Yellow, Black);
  con::printText(" SAVE THIS NUMBER -");
  con::printText(" " + digits + " ");
  put(2, 1, Yellow, Black, " NOTIFY KESTRAL        ");
  put(2, 18, blinking(Red), Black, "<---- ");
  wrongKeyTune();  // the same seven tones
  con::endProgram(1, "SAVE THIS NUMBER - " + digits + "\nNOTIFY KESTRAL");
}

void runShell(const ProgramConfig& config) {
  const ProgramTexts& texts = config.texts;
  con::setErrorHandler([pass = texts.passesOverFileNotFound](int code) { errorHandler(code, pass); });
  // Esc at the notice of a window too small leaves as Esc at the menu does.
  con::setWayOut([parent = texts.parent] { con::runProgram(parent); });
  con::openScreen();
  for (;;) {
    menuStart(texts);
    for (bool inMenu = true; inMenu;) {
      const std::string key = upper(con::waitKey());
      if (key == "A") {
        drawWorkScreen(texts.workBackground);
        config.entryForm("ENT");
        inMenu = false;
      } else if (key == "B") {
        if (dataFilePresent(texts)) {
          config.review();
          inMenu = false;
        } else {
          missingFileNotice();
        }
      } else if (key == "C" && texts.hasAdd) {
        if (dataFilePresent(texts)) {
          drawWorkScreen(texts.workBackground);
          config.entryForm("ADD");
          inMenu = false;
        } else {
          missingFileNotice();
        }
      } else if (key == con::key::Esc) {
        con::runProgram(texts.parent);
        con::endProgram(0);
      } else {
        wrongKeyTune();
      }
    }
  }
}

}  // namespace kit
