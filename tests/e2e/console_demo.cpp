// A small program on the terminal back end, for end-to-end tests and benchmarks of the terminal
// itself: every glyph, every colour pair, and the keys as they arrive.
//
// Screen: row 1 title; rows 2-5 the 256 glyphs (64 a row, code = (row-2)*64 + col-1); rows 7-14
// one row per background 0-7, columns 1-16 foregrounds 0-15 and columns 17-32 the same blinking
// (each cell shows its foreground as a hex digit); row 16 the number of keys; row 17 the last key's
// bytes in hex; rows 18-19 the line editor and what it returned; row 20 the last mouse press; row
// 21 the last console error; row 22 column 40 a digit that 'c' counts on; row 24 the keys.
//
// Keys: q ends (status 0); f ends with a fatal report (status 3); l reads a line; b beeps twice;
// c counts (one cell changes, nothing else); w is a wrong key (the bell only); m turns mouse
// presses on and off; r starts the program named by DEMO_RUN; e throws; a aborts. Any other key is
// counted and shown.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "kit/console/console.hpp"
#include "kit/console/run_main.hpp"

namespace {

std::string hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", c);
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

void show(int row, const std::string& label, const std::string& value) {
  con::setColor(7, 0);
  con::locate(row, 1);
  std::string text = label + value;
  text.resize(80, ' ');
  con::printText(text);
}

void drawAll() {
  con::setColor(15, 1);
  con::clearScreen();
  con::setColor(15, 1);
  con::locate(1, 1);
  con::printText("CONSOLE DEMO");
  con::setColor(7, 0);
  for (int code = 0; code < 256; ++code) {
    con::locate(2 + code / 64, 1 + code % 64);
    con::printText(std::string(1, static_cast<char>(code)));
  }
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      std::string digit(1, "0123456789ABCDEF"[fg]);
      con::locate(7 + bg, 1 + fg);
      con::setColor(fg, bg);
      con::printText(digit);
      con::locate(7 + bg, 17 + fg);
      con::setColor(fg + 16, bg);
      con::printText(digit);
    }
  }
  show(16, "Keys: ", "0");
  show(17, "Last: ", "");
  show(18, "", "");
  show(19, "Line: ", "");
  show(20, "Mouse: ", "off");
  show(21, "Error: ", "");
  con::setColor(14, 1);
  con::locate(22, 40);
  con::printText("0");
  con::setColor(0, 7);
  con::locate(24, 1);
  con::printText("q quit f fatal l line b beep c count w wrong m mouse r run e throw a abort");
}

}  // namespace

int main() {
  return con::runMain([] {
    con::setErrorHandler([](int code) { show(21, "Error: ", std::to_string(code)); });
    drawAll();
    int keys = 0;
    int counter = 0;
    bool mouse = false;
    for (;;) {
      con::Event e = con::waitInput();
      if (e.kind == con::Event::Kind::Refused) continue;  // no key: the line editor rings for it
      if (e.kind == con::Event::Kind::Mouse) {
        show(20, "Mouse: ", std::to_string(e.press.row) + "," + std::to_string(e.press.col));
        continue;
      }
      const std::string& k = e.key;
      if (k == "q") con::endProgram(0);
      if (k == "f") {
        show(23, "", "FATAL ERROR 57 - SAVE THIS NUMBER");
        con::endProgram(3, "SAVE THIS NUMBER - 57");
      }
      if (k == "c") {
        counter = (counter + 1) % 10;
        con::setColor(14, 1);
        con::locate(22, 40);
        con::printText(std::string(1, static_cast<char>('0' + counter)));
        continue;
      }
      if (k == "w") {
        con::beep(800, 1);
        continue;
      }
      show(16, "Keys: ", std::to_string(++keys));
      show(17, "Last: ", hex(k));
      if (k == "l") {
        con::setColor(15, 1);
        con::locate(18, 1);
        std::string line = con::readLine("Type: ");
        show(19, "Line: ", hex(line));
      } else if (k == "b") {
        con::beep(880, 2);
        con::beep(440, 2);
      } else if (k == "m") {
        mouse = !mouse;
        con::setMouseReporting(mouse);
        show(20, "Mouse: ", mouse ? "on" : "off");
      } else if (k == "r") {
        const char* name = std::getenv("DEMO_RUN");
        con::runProgram(name ? name : "demo-next");
      } else if (k == "e") {
        throw std::runtime_error("demo failure");
      } else if (k == "a") {
        std::abort();
      }
    }
  });
}
