#include "guidebook/reader.hpp"

#include <string>

#include "guidebook/draw.hpp"
#include "guidebook/moussubs.hpp"
#include "guidebook/pages.hpp"
#include "guidebook/texts.hpp"
#include "kit/console/console.hpp"

namespace guide {

namespace {

using namespace con::color;

void promptTone() { con::beep(850, 1); }

void wrongKeyTune() {
  for (int i = 0; i < 7; ++i) con::beep(i % 2 == 0 ? 1260 : 1530, 1);
}

// --- title screen -------------------------------------------------------------------------------

constexpr PointerRange kTitlePointer{xOf(18), yOf(22), xOf(18), xOf(61), yOf(22), yOf(22)};
constexpr Zone kTitleZones[] = {
    {yOf(22), xOf(18), xOf(34)},  // C = TO CONTINUE
    {yOf(22), xOf(47), xOf(61)},  // X = EXIT TO DOS
};

void titleScreen() {
  drawTitleFrame();
  drawTitlePanels();
  con::put(5, 22, BrightWhite, Red, kTitleName);
  con::put(7, 22, Black, Red, kTitleSubject);
  con::put(14, 22, BrightWhite, Red, kMakerBanner[0]);
  for (int i = 1; i < 4; ++i)
    con::put(15 + i, 22, Black, Red, kMakerBanner[static_cast<std::size_t>(i)]);
  putText(22, 20, Black, White, kTitlePrompt);
}

// Returns to go on to the introduction page; X ends the program.
void titleWait() {
  promptTone();
  pointerSetUp(kTitlePointer);
  for (;;) {
    const Choice c = nextChoice(kTitleZones);
    if (c.key == "C" || c.zone == 0) {
      mouseHide();
      return;
    }
    if (c.key == "X" || c.zone == 1) {
      mouseHide();
      closingScreen();
    }
    wrongKeyTune();
  }
}

// --- selection menu -----------------------------------------------------------------------------

constexpr int kMenuTop = 8;  // row of A and M
constexpr int kMenuRows = 12;
constexpr int kRightColumn = 42;

// The pointer keeps to rows 7 to 19 and columns 10 to 71.
constexpr PointerRange kMenuPointer{xOf(10), yOf(7), xOf(10), xOf(71), yOf(7), yOf(19)};

// Left halves first (zones 0-11, rows 8-19), then right halves (12-23). The right zone reaches
// column 72, which the pointer cannot.
struct MenuZones {
  Zone zones[2 * kMenuRows];
  constexpr MenuZones() : zones{} {
    for (int i = 0; i < kMenuRows; ++i) {
      zones[i] = {yOf(kMenuTop + i), xOf(10), xOf(39)};
      zones[kMenuRows + i] = {yOf(kMenuTop + i), xOf(kRightColumn), xOf(72)};
    }
  }
};
constexpr MenuZones kMenuZones;

// The letter a click chose: the left letter of its row, or the right one.
char clickedLetter(int zone) {
  const std::string_view line = kMenuLines[static_cast<std::size_t>(zone % kMenuRows)];
  return zone < kMenuRows ? line[0] : line[kRightColumn - 10];
}

// The letter of a key, A to X, or 0 for any other key.
char menuLetter(const std::string& key) {
  return key.size() == 1 && key[0] >= 'A' && key[0] <= 'X' ? key[0] : '\0';
}

// Runs the menu until A; pages B to W come back to it, X ends the program.
void menuLoop() {
  for (;;) {
    pointerSetUp(kMenuPointer);
    char letter = 0;
    while (letter == 0) {
      const Choice c = nextChoice(kMenuZones.zones);
      letter = c.isKey() ? menuLetter(c.key) : clickedLetter(c.zone);
      if (letter == 0) wrongKeyTune();  // the pointer stays shown
    }
    mouseHide();
    if (letter == 'A') return;
    if (letter == 'X') closingScreen();
    drawPageFrame();
    writePage(pageFor(letter));
    if (letter == 'W') writePagePrompt();
    pageWait();
    writeMenu();
  }
}

// --- closing screen -----------------------------------------------------------------------------

constexpr PointerRange kClosingPointer{xOf(26), yOf(22), xOf(26), xOf(55), yOf(22), yOf(22)};
constexpr Zone kClosingZones[] = {{yOf(22), xOf(26), xOf(55)}};

}  // namespace

void writeMenu() {
  con::put(6, 10, BrightWhite, Black, kMenuHeader);
  for (int i = 0; i < kMenuRows; ++i) {
    const std::string_view line = kMenuLines[static_cast<std::size_t>(i)];
    const int row = kMenuTop + i;
    con::put(row, 10, White, Black, line);
    con::put(row, 10, Red, Black, line.substr(0, 1));
    con::put(row, kRightColumn, Red, Black, line.substr(kRightColumn - 10, 1));
  }
  con::put(20, 10, White, Black, std::string(kLineWidth, ' '));
}

void closingScreen() {
  drawTitleFrame();
  drawClosingBox();
  con::put(6, 31, BrightWhite, Red, kClosingTitle);
  drawEndBanner();
  con::put(18, 34, BrightWhite, Red, kMakerNotice);
  con::put(22, 28, Black, White, kClosingPrompt);
  pointerSetUp(kClosingPointer);
  nextChoice(kClosingZones);
  mouseHide();
  con::setColor(White, Blue);
  con::clearScreen();
  con::endProgram();
}

void runGuidebook() {
  con::openScreen();
  con::setColor(Black, White);
  con::clearScreen();
  titleScreen();
  titleWait();
  drawPageFrame();
  writePage(pageFor(' '));
  pageWait();
  drawPageFrame();
  writeMenu();
  promptTone();
  menuLoop();
  readAll();
}

}  // namespace guide
