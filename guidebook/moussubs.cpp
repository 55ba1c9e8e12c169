#include "guidebook/moussubs.hpp"

#include "kit/console/console.hpp"

namespace guide {

namespace {

// The driver's state. The whole screen is the range after a reset.
struct Driver {
  bool installed = false;
  bool shown = false;
  int x = 0, y = 0;
  int smallestX = 0, largestX = xOf(con::kCols);
  int smallestY = 0, largestY = yOf(con::kRows);
  LastPress last;
};

Driver g_driver;

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

bool mouseReset() {
  con::setMouseReporting(false);
  // Presses made before the reset are forgotten, even those the terminal has sent but no wait
  // has taken yet: a double click acts once.
  con::forgetMousePresses();
  g_driver = Driver{};
  g_driver.installed = con::mouseAvailable();
  return g_driver.installed;
}

void mouseShow() {
  if (!g_driver.installed) return;
  g_driver.shown = true;
  con::setMouseReporting(true);
}

void mouseHide() {
  g_driver.shown = false;
  if (g_driver.installed) con::setMouseReporting(false);
}

void mouseMoveTo(int x, int y) {
  g_driver.x = clamp(x, g_driver.smallestX, g_driver.largestX);
  g_driver.y = clamp(y, g_driver.smallestY, g_driver.largestY);
}

void mouseLimitX(int smallest, int largest) {
  g_driver.smallestX = smallest;
  g_driver.largestX = largest;
  g_driver.x = clamp(g_driver.x, smallest, largest);
}

void mouseLimitY(int smallest, int largest) {
  g_driver.smallestY = smallest;
  g_driver.largestY = largest;
  g_driver.y = clamp(g_driver.y, smallest, largest);
}

LastPress mouseLastPress() {
  LastPress p = g_driver.last;
  g_driver.last.count = 0;
  return p;
}

void mousePressed(const con::MousePress& press) {
  // A pointer that is not shown cannot be clicked, and it cannot be where its ranges forbid.
  if (!g_driver.installed || !g_driver.shown) return;
  const int x = xOf(press.col);
  const int y = yOf(press.row);
  if (x < g_driver.smallestX || x > g_driver.largestX || y < g_driver.smallestY ||
      y > g_driver.largestY)
    return;
  g_driver.x = x;
  g_driver.y = y;
  ++g_driver.last.count;
  g_driver.last.x = x;
  g_driver.last.y = y;
}

void pointerSetUp(const PointerRange& range) {
  if (!mouseReset()) return;
  mouseMoveTo(range.startX, range.startY);
  mouseLimitX(range.smallestX, range.largestX);
  mouseLimitY(range.smallestY, range.largestY);
  mouseShow();
}

Choice nextChoice(std::span<const Zone> zones) {
  for (;;) {
    // Blocks until the terminal has something: no polling while the reader is read.
    con::Event e = con::waitInput();
    if (e.kind == con::Event::Kind::Key) return Choice{con::upperKey(e.key), -1};
    // Every key is a key here, a character no key stands for too: one that no wait names.
    if (e.kind == con::Event::Kind::Refused) return Choice{con::key::Unnamed, -1};
    if (e.kind != con::Event::Kind::Mouse) continue;
    mousePressed(e.press);
    const LastPress p = mouseLastPress();
    if (p.count == 0) continue;
    for (std::size_t i = 0; i < zones.size(); ++i) {
      if (p.y == zones[i].y && p.x >= zones[i].smallestX && p.x <= zones[i].largestX) {
        return Choice{{}, static_cast<int>(i)};
      }
    }
  }
}

}  // namespace guide
