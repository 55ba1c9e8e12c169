// The reader's mouse: the services of a classic mouse driver (reset, show, hide, move, ranges, last
// press) kept as a small layer over the Console's mouse presses, and the pointer set-up and input
// wait that every wait of the reader shares.
//
// Places are virtual coordinates, 8 units to a character cell: the cell at row r, column c is
// x = 8 * (c - 1), y = 8 * (r - 1). The terminal draws its own pointer, so showing the pointer
// means asking the terminal for its mouse reports, and hiding it means giving the terminal its own
// text selection back. A press outside the pointer's ranges is out of its reach and does not count.
#pragma once

#include <span>
#include <string>

#include "kit/console/port.hpp"

namespace guide {

// --- driver services ----------------------------------------------------------------------------

// Presence test: true when the terminal reports mouse presses. Hides the pointer, frees its
// ranges and forgets earlier presses, those the terminal has sent but no wait has taken included.
bool mouseReset();
void mouseShow();
void mouseHide();
void mouseMoveTo(int x, int y);
void mouseLimitX(int smallest, int largest);
void mouseLimitY(int smallest, int largest);

struct LastPress {
  int count = 0;  // left-button presses since the last query
  int x = 0;      // place of the most recent one; 0, 0 when there was none since the reset
  int y = 0;
};
LastPress mouseLastPress();

// Hands the driver a left-button press the terminal reported on a cell (1-based).
void mousePressed(const con::MousePress& press);

// --- the waits' share ---------------------------------------------------------------------------

// Virtual coordinate of a column or row.
constexpr int xOf(int column) { return 8 * (column - 1); }
constexpr int yOf(int row) { return 8 * (row - 1); }

// Where the pointer starts and where it may go during one wait.
struct PointerRange {
  int startX, startY;
  int smallestX, largestX;
  int smallestY, largestY;
};

// A click zone: a press at y whose x lies from smallestX to largestX (both included).
struct Zone {
  int y;
  int smallestX, largestX;
};

// The pointer set-up at the start of a wait: reset and, with a mouse, start place, ranges, shown.
void pointerSetUp(const PointerRange& range);

// What came: a key (upper-cased, one byte or byte 0 and a scan code), or a click in a zone.
struct Choice {
  std::string key;  // "" for a click
  int zone = -1;    // index into the wait's zones for a click
  bool isKey() const { return !key.empty(); }
};

// Blocks until a key comes or a press falls in one of the zones; presses elsewhere, and presses
// the pointer cannot reach, are passed over. A key and a press that came together: the key first.
// A typed character that no key stands for is key::Unnamed. The pointer stays as it is: the
// wait hides it.
Choice nextChoice(std::span<const Zone> zones);

}  // namespace guide
