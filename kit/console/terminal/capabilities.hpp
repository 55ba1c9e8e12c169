// What the terminal description (terminfo) says about the terminal in use, reduced to what the
// terminal back end needs. Output and input are our own: this only supplies the strings that
// differ between terminals, the colour mode, and the key sequences to teach the decoder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kit/console/terminal/screen_writer.hpp"

namespace con::term {

struct Capabilities {
  std::string description;  // the terminfo entry in use ("" for the built-in fallback)
  // Why the terminal cannot be used ("" when it can): it cannot place the cursor.
  std::string refusal;
  WriterOptions writer;
  std::string enterScreen;            // smcup: to the alternate screen
  std::string exitScreen;             // rmcup
  std::string autowrapOff;            // rmam
  std::string autowrapOn;             // smam
  std::string resetColours;           // sgr0
  std::string eraseToEnd = "\x1b[K";  // el
  std::string enableLineDrawing;      // enacs: makes the line-drawing set reachable
  bool mouse = false;                 // kmous: the terminal reports mouse presses
  std::vector<std::pair<std::string, std::string>> keys;  // sequence, key
};

// Reads the description named by term (TERM), falling back to xterm-256color, then ansi, then a
// built-in xterm-like set: an unknown or missing TERM never stops a program. A terminal that is
// described but cannot place the cursor (dumb, hard-copy) is refused. colorterm is COLORTERM:
// "truecolor" or "24bit" select 24-bit colour. utf8: whether the character set of the user's
// locale is UTF-8; where it is not, the writer draws narrow (ASCII and the line-drawing set).
Capabilities loadCapabilities(int fd, const char* term, const char* colorterm, bool utf8 = true);

// Whether the character set of the user's locale (LC_ALL, LC_CTYPE, LANG) is UTF-8. The
// program's own locale stays "C".
bool localeIsUtf8();

// Terminfo text without its padding marks ("$<5>").
std::string withoutPadding(const char* s);

}  // namespace con::term
