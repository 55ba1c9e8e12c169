/*
 * Draws a topic page into the frame from its Page record and runs the waits that follow it.
 * writePage places rows by the page's Layout. pageWait and finalWait each set the pointer's range,
 * block in nextChoice on their prompt's click zones and hide the pointer again. readAll chains
 * these for every page after the introduction. The caller draws the frame before writePage; an X
 * at pageWait, and the end of readAll, leave through closingScreen.
 */
#include "guidebook/pages.hpp"

#include <string>

#include "guidebook/draw.hpp"
#include "guidebook/moussubs.hpp"
#include "guidebook/reader.hpp"
#include "kit/console/console.hpp"

namespace guide {

namespace {

using namespace con::color;

// Left edge of every page line; kLineWidth columns from here reach column 71.
constexpr int kColumn = 10;

// A line filled out with spaces to the full width of a page.
std::string fullWidth(std::string_view text, int indent = 0) {
  std::string line(static_cast<std::size_t>(indent), ' ');
  line += text;
  // resize pads to kLineWidth and also cuts a longer line, which textsFit rules out. With indent
  // 19 and a 23-column title, the text sits at columns 29 to 51.
  line.resize(kLineWidth, ' ');
  return line;
}

void body(int row, std::string_view text) { con::put(row, kColumn, White, Black, fullWidth(text)); }

// The pointer may not leave the prompt row; its start is two columns before the prompt's text.
constexpr PointerRange kPagePointer{xOf(21), yOf(20), xOf(21), xOf(58), yOf(20), yOf(20)};
// Zone 0 starts at column 21, two columns before "HIT SPACE BAR", and ends at its last column, 35.
// Zone 1 covers columns 46 to 58. The "- OR -" between the zones counts as neither.
constexpr Zone kPageZones[] = {
    {yOf(20), xOf(21), xOf(35)},  // HIT SPACE BAR: goes on
    {yOf(20), xOf(46), xOf(58)},  // HIT X TO EXIT: closing screen
};
// The range keeps the pointer to columns 29 to 49, so mousePressed drops presses at 26 to 28 and
// 50 to 55 even though they lie in the wider zone.
constexpr PointerRange kFinalPointer{xOf(29), yOf(20), xOf(29), xOf(49), yOf(20), yOf(20)};
constexpr Zone kFinalZones[] = {{yOf(20), xOf(26), xOf(55)}};

}  // namespace

const Page& pageFor(char letter) {
  for (const Page& page : kPages) {
    if (page.letter == letter) return page;
  }
  // A letter with no page, A or X among them, gives the introduction page. menuLoop handles A and
  // X before it calls here.
  return kPages.front();
}

void writePage(const Page& page) {
  con::put(6, kColumn, BrightWhite, Black, page.header);
  switch (page.layout) {
    case Layout::Introduction:
      // The introduction uses all eleven body slots, rows 8 to 18.
      for (int i = 0; i < 11; ++i) body(8 + i, page.body[static_cast<std::size_t>(i)]);
      writePagePrompt();
      break;
    case Layout::Topic:
    case Layout::Notice:
      // The indent is titleColumn minus 10, so a title at column 29 starts after 19 spaces. Row 9
      // is blanked below it.
      con::put(8, kColumn, Red, Black, fullWidth(page.title, page.titleColumn - kColumn));
      body(9, "");
      for (int i = 0; i < 9; ++i) body(10 + i, page.body[static_cast<std::size_t>(i)]);
      writePagePrompt();
      break;
    case Layout::Disclaimer:
      // Lines land on rows 8, 10, 12, 14, 16 and 18, with blanks on rows 9 to 17 between them
      // only; row 19 is not written.
      for (int i = 0; i < 6; ++i) {
        body(8 + 2 * i, page.body[static_cast<std::size_t>(i)]);
        if (i < 5) body(9 + 2 * i, "");
      }
      // When the page is opened from the menu, menuLoop's writePagePrompt overwrites this any-key
      // prompt.
      con::put(20, kColumn, White, Black, kAnyKeyPrompt);
      break;
  }
}

void writePagePrompt() { con::put(20, kColumn, White, Black, kPagePrompt); }

void pageWait() {
  pointerSetUp(kPagePointer);
  const Choice c = nextChoice(kPageZones);
  mouseHide();
  // closingScreen never returns, so any other key, or a click in zone 0, simply lets the caller go
  // on.
  if (c.key == "X" || c.zone == 1) closingScreen();
}

void finalWait() {
  pointerSetUp(kFinalPointer);
  nextChoice(kFinalZones);
  mouseHide();
}

void readAll() {
  for (const Page& page : kPages) {
    // The introduction page is skipped, so the chain shows B to W in table order.
    if (page.letter == ' ') continue;
    drawPageFrame();
    writePage(page);
    // Only W waits with finalWait, so an X there goes on to closingScreen below like any other
    // key. On every other page, X leaves at once through pageWait.
    if (page.layout == Layout::Disclaimer) {
      finalWait();
    } else {
      pageWait();
    }
  }
  closingScreen();
}

}  // namespace guide
