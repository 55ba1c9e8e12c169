#include "kit/shell.hpp"

#include <cctype>
#include <cstdio>
#include <string>

#include "kit/backdrops.hpp"
#include "kit/console/colors.hpp"
#include "kit/console/console.hpp"
#include "kit/draw.hpp"
#include "kit/fileinfo.hpp"
#include "kit/layout.hpp"
#include "kit/tones.hpp"

namespace kit {

namespace {

using namespace con::color;
using layout::kMessageRow;
using layout::kWorkLeft;
using layout::kWorkWidth;

void missingFileNotice() { notice("CURRENT FILE DOES NOT EXIST - HIT YOUR SPACE BAR", 17); }

void menuStart(const ProgramTexts& texts) {
  drawMenuScreen(texts.hasAdd);
  con::put(10, texts.titleColumn, Red, White, texts.categoryTitle);
  clockRoutine();
  con::everyMinute(clockRoutine);
}

bool dataFilePresent(const ProgramTexts& texts) { return fileExists(texts.dataFile) == 0; }

// The scratch file every program of the suite writes a new data file through.
constexpr std::string_view kScratchFile = "TEMP.DAT";

// Before an entry form's first field: whether what it will write can be made here (the data file,
// the scratch file and, for a new data file, the backup), so that a folder that takes nothing ends
// in the fatal report before a whole record is typed.
void checkWritable(const ProgramTexts& texts, bool appending) {
  const std::string backup = con::backupName(texts.dataFile);
  if (appending) {
    con::checkWritable(texts.dataFile, {kScratchFile});
  } else {
    con::checkWritable(texts.dataFile, {kScratchFile, backup});
  }
}

// Centred in the work area (columns 10-71).
int centred(std::string_view text) {
  return kWorkLeft + (kWorkWidth - static_cast<int>(text.size())) / 2;
}

void folderInUseNotice() {
  drawWorkScreen(White);
  con::put(layout::kTitleRow, centred(kFolderInUseTitle), Red, Black, kFolderInUseTitle);
  int row = layout::kWorkTop +
            (layout::kWorkBottom - layout::kWorkTop + 1 - std::size(kFolderInUseLines)) / 2;
  for (std::string_view line : kFolderInUseLines) {
    if (!line.empty()) con::put(row, centred(line), BrightWhite, Black, line);
    ++row;
  }
  const std::string bar = std::string(kFolderInUseBar);
  const int column = centred(bar);
  con::put(kMessageRow, column - 2, blinking(Black), White,
           "*" + std::string(bar.size() + 2, ' ') + "*");
  con::put(kMessageRow, column, Red, White, bar);
  con::put(kMessageRow, column + static_cast<int>(bar.find('-')), Black, White, "-");
  clockRoutine();
  con::everyMinute(clockRoutine);
  wrongKeyTune();
}

}  // namespace

void notice(std::string_view text, int column) {
  con::put(kMessageRow, 15, blinking(Black), White,
           "*                                                  *");
  con::put(kMessageRow, column, Red, White, text);
  con::put(kMessageRow, column + static_cast<int>(text.find('-')), Black, White, "-");
  wrongKeyTune();
  con::waitKey();
  con::put(kMessageRow, kWorkLeft, Black, White, std::string(kWorkWidth, ' '));
}

void takeFolder(con::FolderUse use) {
  con::holdFolder(use, con::FolderWait{folderInUseNotice, wrongKeyTune});
}

void clockRoutine() {
  const int row = con::cursorRow();
  const int column = con::cursorColumn();
  const int foreground = con::currentForeground();
  const int background = con::currentBackground();
  const std::string time = con::currentTime();
  const int hour = std::stoi(time.substr(0, 2));
  const int twelve = hour % 12 == 0 ? 12 : hour % 12;
  char text[16];
  std::snprintf(text, sizeof text, "%2d:%.2s %s", twelve, time.c_str() + 3,
                hour < 12 ? "AM" : "PM");
  con::put(layout::kClockRow, layout::kClockColumn, Black, White, text);
  con::locate(row, column);
  // The colours go back too, so that typing under way is never echoed in the clock's colours.
  con::setColor(foreground, background);
}

void errorHandler(int code, bool passOverFileNotFound) {
  if (code == con::err::FileNotFound && passOverFileNotFound) return;
  fatalReport(code);
}

void fatalReport(int code) {
  const std::string digits = std::to_string(code);
  con::locate(1, 1);
  con::setColor(Yellow, Black);
  con::printText(" SAVE THIS NUMBER -");
  con::printText(" " + digits + " ");
  con::put(2, 1, Yellow, Black, " NOTIFY KESTRAL        ");
  con::put(2, 18, blinking(Red), Black, "<---- ");
  wrongKeyTune();  // the same seven tones
  con::endProgram(1, "SAVE THIS NUMBER - " + digits + "\nNOTIFY KESTRAL");
}

void runShell(const ProgramConfig& config) {
  const ProgramTexts& texts = config.texts;
  con::setErrorHandler(
      [pass = texts.passesOverFileNotFound](int code) { errorHandler(code, pass); });
  // Esc at the notice of a window too small leaves as Esc at the menu does.
  con::setWayOut([parent = texts.parent] { con::runProgram(parent); });
  con::openScreen();
  takeFolder(con::FolderUse::Write);
  for (;;) {
    menuStart(texts);
    for (bool inMenu = true; inMenu;) {
      const std::string key = con::upperKey(con::waitKey());
      if (key == "A") {
        checkWritable(texts, false);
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
          checkWritable(texts, true);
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
