#include "shell.hpp"

#include <cctype>
#include <cstdio>
#include <string>

#include "console.hpp"
#include "draw.hpp"
#include "fileinfo.hpp"
#include "screen.hpp"

namespace kit {

namespace {

ProgramConfig g_config{kCreditors, {}, {}};
std::string g_clockText;

std::string upper(std::string key) {
  if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return key;
}

void missingFileNotice() {
  put(22, 15, 16, 7, "*                                                  *");
  put(22, 17, 4, 7, "CURRENT FILE DOES NOT EXIST - HIT YOUR SPACE BAR");
  put(22, 45, 0, 7, "-");
  wrongKeyTune();
  con::waitKey();
  put(22, 10, 0, 7, std::string(62, ' '));
}

void menuStart() {
  drawMenuScreen();
  put(10, g_config.texts.titleColumn, 4, 7, g_config.texts.categoryTitle);
  clockRoutine();
  con::everyMinute(clockRoutine);
}

bool dataFilePresent() { return fileExists(g_config.texts.dataFile) == 0; }

}  // namespace

const ProgramTexts& currentProgram() { return g_config.texts; }

const std::string& clockText() { return g_clockText; }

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
  g_clockText = text;
  put(5, 65, 0, 7, g_clockText);
  con::locate(row, column);
  // The colours go back too, so that typing under way is never echoed in the clock's colours.
  con::setColor(foreground, background);
}

void promptTone() { con::beep(850, 1); }

void wrongKeyTune() {
  for (int hertz : {1260, 1530, 1260, 1530, 1260, 1530, 1260}) con::beep(hertz, 1);
}

void errorHandler(int code) {
  if (code == con::err::FileNotFound && g_config.texts.passesOverFileNotFound) return;
  const std::string digits = std::to_string(code);
  con::locate(1, 1);
  con::setColor(14, 0);
  con::printText(" SAVE THIS NUMBER -");
  con::printText(" " + digits + " ");
  put(2, 1, 14, 0, " NOTIFY KESTRAL        ");
  put(2, 18, 20, 0, "<---- ");
  wrongKeyTune();  // the same seven tones
  con::endProgram(1, "SAVE THIS NUMBER - " + digits + "\nNOTIFY KESTRAL");
}

void runShell(const ProgramConfig& config) {
  g_config = config;
  g_clockText.clear();
  con::setErrorHandler(errorHandler);
  // Esc at the notice of a window too small leaves as Esc at the menu does.
  con::setWayOut([] { con::runProgram(g_config.texts.parent); });
  con::openScreen();
  for (;;) {
    menuStart();
    for (bool inMenu = true; inMenu;) {
      const std::string key = upper(con::waitKey());
      if (key == "A") {
        drawWorkScreen();
        g_config.entryForm("ENT");
        inMenu = false;
      } else if (key == "B") {
        if (dataFilePresent()) {
          g_config.review();
          inMenu = false;
        } else {
          missingFileNotice();
        }
      } else if (key == "C" && g_config.texts.hasAdd) {
        if (dataFilePresent()) {
          drawWorkScreen();
          g_config.entryForm("ADD");
          inMenu = false;
        } else {
          missingFileNotice();
        }
      } else if (key == con::key::Esc) {
        con::runProgram(g_config.texts.parent);
        con::endProgram(0);
      } else {
        wrongKeyTune();
      }
    }
  }
}

}  // namespace kit
