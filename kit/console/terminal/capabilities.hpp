// What the terminal description (terminfo) says about the terminal in use, reduced to what the
// terminal back end needs. Output and input are our own: this only supplies the strings that
// differ between terminals, the colour mode, and the key sequences to teach the decoder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "screen_writer.hpp"

namespace con::term {

struct Capabilities {
  std::string description;  // the terminfo entry in use ("" for the built-in fallback)
  WriterOptions writer;
  std::string enterScreen;   // smcup: to the alternate screen
  std::string exitScreen;    // rmcup
  std::string autowrapOff;   // rmam
  std::string autowrapOn;    // smam
  std::string resetColours;  // sgr0
  bool mouse = false;        // kmous: the terminal reports mouse presses
  std::vector<std::pair<std::string, std::string>> keys;  // sequence, key
};

// Reads the description named by term (TERM), falling back to xterm-256color, then ansi, then a
// built-in xterm-like set: an unknown, missing or unusable TERM never stops a program. A
// description without cursor addressing is unusable. colorterm is COLORTERM: "truecolor" or
// "24bit" select 24-bit colour.
Capabilities loadCapabilities(int fd, const char* term, const char* colorterm);

// Terminfo text without its padding marks ("$<5>").
std::string withoutPadding(const char* s);

}  // namespace con::term
