#include "kit/console/terminal/capabilities.hpp"

// The terminfo headers define many short macros; they stay inside this file.
#include <curses.h>
#include <term.h>

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "kit/console/console.hpp"

namespace con::term {

namespace {

std::string str(const char* name) {
  char* s = tigetstr(name);
  // (char*)-1 is how terminfo says the capability is not a string: its interface, not ours.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return withoutPadding(s);
}

bool flag(const char* name) { return tigetflag(name) > 0; }

bool setUp(const char* name, int fd) {
  if (name == nullptr || *name == '\0') return false;
  int err = 0;
  return setupterm(name, fd, &err) == OK;
}

// A terminal that cannot place the cursor: of no use to a full-screen program.
bool cannotAddress() { return str("cup").empty() || flag("hc"); }

bool ansiCursor(const std::string& cup) {
  auto at = [&cup](int r, int c) { return withoutPadding(tiparm(cup.c_str(), r, c)); };
  return at(0, 0) == "\x1b[1;1H" && at(4, 9) == "\x1b[5;10H" && at(24, 79) == "\x1b[25;80H";
}

// A column or row address (hpa, vpa) in its ANSI form, CHA or VPA: for 12, as given.
bool ansiAddress(const std::string& cap, const char* twelve) {
  return !cap.empty() && withoutPadding(tiparm(cap.c_str(), 11)) == twelve;
}

ColorMode colourMode(int colours, const char* colorterm) {
  // Fewer than 8 colours (or none listed): the description rules, whatever COLORTERM says, which
  // the terminal emulator set and which outlives a TERM chosen for a monochrome terminal.
  if (colours < 8) return ColorMode::Monochrome;
  if (colorterm != nullptr &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
    return ColorMode::TrueColor;
  }
  return colours >= 16 ? ColorMode::Indexed16 : ColorMode::Indexed8;
}

// Sets up the description of term, or else of the first fallback installed, that can place the
// cursor, and returns its name; nullptr where none is installed. A description of term that cannot
// place the cursor is not passed over: refusal then says why the program cannot run.
const char* setUpDescription(int fd, const char* term, std::string& refusal) {
  const char* names[] = {term, "xterm-256color", "ansi"};
  for (const char* name : names) {
    if (!setUp(name, fd)) continue;
    if (!cannotAddress()) return name;
    del_curterm(cur_term);
    if (name == term) {
      refusal = std::string("the terminal \"") + term +
                "\" cannot place the cursor, and this program draws a full screen; run it in a "
                "terminal that can (TERM=xterm-256color, for one)";
      return nullptr;
    }
  }
  return nullptr;
}

// No terminal descriptions at all: what nearly every terminal takes.
Capabilities builtInCapabilities(const char* colorterm, bool utf8) {
  Capabilities caps;
  caps.writer.colors = colourMode(16, colorterm);
  caps.writer.narrow = !utf8;
  if (!utf8) {
    caps.writer.enterLineDrawing = "\x1b(0";
    caps.writer.exitLineDrawing = "\x1b(B";
    for (char c : std::string("ajklmnqtuvwx"))
      caps.writer.lineDrawing[static_cast<unsigned char>(c)] = c;
  }
  caps.enterScreen = "\x1b[?1049h";
  caps.exitScreen = "\x1b[?1049l";
  caps.autowrapOff = "\x1b[?7l";
  caps.autowrapOn = "\x1b[?7h";
  caps.resetColours = "\x1b[m";
  caps.mouse = true;
  return caps;
}

// Erasing is used in its ANSI forms (ECH, EL, ED), so only where the terminal has them and
// paints erased cells with the current background.
bool erasesInBackground() {
  std::string ech = str("ech");
  return flag("bce") && !ech.empty() && withoutPadding(tiparm(ech.c_str(), 12)) == "\x1b[12X" &&
         str("el") == "\x1b[K";
}

// Inside GNU screen (STY set) the description is often another terminal's (many start-up files
// set TERM=xterm-256color), but screen draws: it erases in the default colours unless told
// otherwise, and before 5.0 takes no 24-bit colour. There erasing is left to blanks, and the
// colours are the indexed ones the description counts.
void allowForGnuScreen(WriterOptions& writer, const char* description) {
  const char* sty = std::getenv("STY");
  if (sty == nullptr || *sty == '\0') return;
  if (std::strncmp(description, "screen", 6) != 0) writer.backgroundErase = false;
  if (writer.colors == ColorMode::TrueColor)
    writer.colors = colourMode(tigetnum("colors"), nullptr);
}

// The line-drawing set, where the description has one; the pieces acsc does not map stay ASCII.
void describedLineDrawing(Capabilities& caps) {
  caps.writer.enterLineDrawing = str("smacs");
  caps.writer.exitLineDrawing = str("rmacs");
  caps.enableLineDrawing = str("enacs");
  std::string acsc = str("acsc");
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    auto name = static_cast<unsigned char>(acsc[i]);
    auto drawn = static_cast<unsigned char>(acsc[i + 1]);
    // A piece drawn by a byte beyond ASCII (a code page's own, as the ansi description has) would
    // reach a terminal of another character set as some other character: ASCII is used instead.
    if (name < 128 && drawn >= 0x20 && drawn < 0x7F)
      caps.writer.lineDrawing[name] = static_cast<char>(drawn);
  }
}

// The port turns autowrap off where the description says how.
Margin describedMargin(const std::string& autowrapOff) {
  if (!autowrapOff.empty() || !flag("am")) return Margin::Stays;
  return flag("xenl") ? Margin::DefersWrap : Margin::Wraps;
}

// The key sequences the description lists that the decoder can take (Esc and at least one byte).
std::vector<std::pair<std::string, std::string>> describedKeys() {
  const std::pair<const char*, std::string> keyCaps[] = {
      {"kcuu1", key::Up},   {"kcud1", key::Down},   {"kcub1", key::Left},    {"kcuf1", key::Right},
      {"khome", key::Home}, {"kend", key::End},     {"kich1", key::Insert},  {"kdch1", key::Delete},
      {"kpp", key::PageUp}, {"knp", key::PageDown}, {"kcbt", key::ShiftTab}, {"kf1", key::F(1)},
      {"kf2", key::F(2)},   {"kf3", key::F(3)},     {"kf4", key::F(4)},      {"kf5", key::F(5)},
      {"kf6", key::F(6)},   {"kf7", key::F(7)},     {"kf8", key::F(8)},      {"kf9", key::F(9)},
      {"kf10", key::F(10)}, {"kf11", key::F(11)},   {"kf12", key::F(12)},
  };
  std::vector<std::pair<std::string, std::string>> keys;
  for (const auto& [name, k] : keyCaps) {
    std::string seq = str(name);
    if (seq.size() >= 2 && seq[0] == '\x1b') keys.emplace_back(seq, k);
  }
  return keys;
}

}  // namespace

std::string withoutPadding(const char* s) {
  std::string out;
  if (s == nullptr) return out;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

bool localeIsUtf8() {
  locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (user != static_cast<locale_t>(0)) {
    const char* codeset = nl_langinfo_l(CODESET, user);
    bool utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    freelocale(user);
    return utf8;
  }
  // A locale this system has not installed: its name still says the character set.
  std::string name;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      name = value;
      break;
    }
  }
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
}

Capabilities loadCapabilities(int fd, const char* term, const char* colorterm, bool utf8) {
  Capabilities caps;
  const char* found = setUpDescription(fd, term, caps.refusal);
  if (!caps.refusal.empty()) return caps;
  if (found == nullptr) return builtInCapabilities(colorterm, utf8);

  caps.description = found;
  caps.writer.colors = colourMode(tigetnum("colors"), colorterm);
  caps.writer.backgroundErase = erasesInBackground();
  allowForGnuScreen(caps.writer, found);
  // The repeat (rep) is never used, though many descriptions list it: it saves about 1% of a
  // screen's bytes, and a terminal that does not honour it garbles every screen. The terminal
  // named by TERM is often not the one drawing (GNU screen or mosh under TERM=xterm-256color), and
  // nothing tells which: the saving does not pay for that.
  caps.writer.columnAddress = ansiAddress(str("hpa"), "\x1b[12G");
  caps.writer.rowAddress = ansiAddress(str("vpa"), "\x1b[12d");
  caps.writer.narrow = !utf8;
  if (!utf8) describedLineDrawing(caps);
  caps.enterScreen = str("smcup");
  caps.exitScreen = str("rmcup");
  caps.autowrapOff = str("rmam");
  caps.autowrapOn = str("smam");
  caps.writer.margin = describedMargin(caps.autowrapOff);
  caps.resetColours = str("sgr0");
  if (caps.resetColours.empty()) caps.resetColours = "\x1b[m";
  if (std::string s = str("el"); !s.empty()) caps.eraseToEnd = s;
  caps.mouse = !str("kmous").empty();
  if (std::string s = str("civis"); !s.empty()) caps.writer.hideCursor = s;
  if (std::string s = str("cnorm"); !s.empty()) caps.writer.showCursor = s;
  std::string cup = str("cup");
  if (!ansiCursor(cup)) {
    caps.writer.cursorAddress = [cup](int row, int col) {
      return withoutPadding(tiparm(cup.c_str(), row - 1, col - 1));
    };
  }
  caps.keys = describedKeys();
  del_curterm(cur_term);
  return caps;
}

}  // namespace con::term
