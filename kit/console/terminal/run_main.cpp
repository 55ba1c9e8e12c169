// con::runMain on the terminal: the way every program starts and ends.
#include "kit/console/run_main.hpp"

#include <unistd.h>

#include <cerrno>
#include <exception>
#include <iostream>
#include <string>

#include "kit/console/console.hpp"
#include "kit/console/cp437.hpp"
#include "kit/console/terminal/restore.hpp"
#include "kit/console/terminal/terminal_port.hpp"

namespace con {

namespace {

// A text for standard error: code page 437 shown as UTF-8, and no byte that a terminal would take
// as a control: every control code becomes its glyph, except line ends.
std::string forStandardError(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') continue;
      out += '\n';
    } else if (c == '\n' || (c >= 0x20 && c < 0x7F)) {
      out += static_cast<char>(c);
    } else {
      appendUtf8(out, cp437ToUnicode(c));
    }
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

void toStandardError(const std::string& text) {
  const std::string s = forStandardError(text);
  term::restore::writeAllOrGiveUp(STDERR_FILENO, s.data(), s.size());
}

}  // namespace

int runMain(const std::function<void()>& program) {
  const std::string name = program_invocation_short_name;
  std::unique_ptr<term::TerminalPort> port;
  try {
    port = term::TerminalPort::open();
  } catch (const term::NoTerminal& e) {
    toStandardError(name + ": " + e.what());
    return 1;
  }
  install(std::move(port));
  int status = 0;
  std::string message;
  try {
    program();
  } catch (const ProgramEnd& end) {
    status = end.status;
    message = end.message;
  } catch (const std::exception& e) {
    status = 70;
    message = name + ": internal error: " + e.what();
  } catch (...) {
    status = 70;
    message = name + ": internal error";
  }
  uninstall();  // the terminal is given back here, before anything goes to standard error
  if (!message.empty()) toStandardError(message);
  return status;
}

// The command line first: only a program with nothing on it opens the terminal.
int runMain(int argc, char** argv, const ProgramInfo& info, const std::function<void()>& program) {
  if (auto status = handleCommandLine(argc, argv, info, std::cout, std::cerr)) return *status;
  return runMain(program);
}

}  // namespace con
