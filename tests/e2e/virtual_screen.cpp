/*
 * Wraps libvterm: feed() writes a program's bytes into the emulator, whose screen callbacks record
 * the alternate screen, cursor, mouse mode and bell count in members, while answers to queries
 * collect in replies_ until takeReplies() drains them. Reading goes through cell(), which converts
 * libvterm's 0-based cell and colours into 1-based coordinates and IBM colour numbers. text,
 * rowText, contains and dump are all built on cell().
 */
#include "tests/e2e/virtual_screen.hpp"

#include <vterm.h>

#include "kit/console/cp437.hpp"

#include <array>
#include <cstdint>

namespace e2e {

namespace {

// IBM colour numbers index this table; an RGB cell maps to an IBM number only on an exact match.
constexpr std::array<std::uint32_t, 16> kIbmRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// ANSI and IBM swap red and blue: ANSI 1 (red) is IBM 4, ANSI 4 (blue) is IBM 1.
constexpr std::array<int, 8> kIbmOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// Default colours are checked before indexing; indexed 8-15 map like 0-7 plus 8 (ANSI 9 gives 12),
// and indexes from 16 up give kOther.
int ibmOf(const VTermColor& c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return kDefault;
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    int i = c.indexed.idx;
    if (i < 8) return kIbmOfAnsi[static_cast<std::size_t>(i)];
    if (i < 16) return 8 + kIbmOfAnsi[static_cast<std::size_t>(i - 8)];
    return kOther;
  }
  // Packed as 0xRRGGBB to compare with the table, so red 0xAA, green 0x55, blue 0x00 gives IBM 6.
  std::uint32_t rgb =
      (std::uint32_t{c.rgb.red} << 16) | (std::uint32_t{c.rgb.green} << 8) | c.rgb.blue;
  for (std::size_t i = 0; i < kIbmRgb.size(); ++i) {
    if (kIbmRgb[i] == rgb) return static_cast<int>(i);
  }
  return kOther;
}

// The user pointer is replies_, so every reply the emulator sends is kept in order.
void output(const char* s, size_t len, void* user) {
  static_cast<std::string*>(user)->append(s, len);
}

}  // namespace

// Returns 1 for every property, including those it ignores.
int VirtualScreen::onSetTermProp(int prop, void* value, void* user) {
  auto* self = static_cast<VirtualScreen*>(user);
  auto* v = static_cast<VTermValue*>(value);
  switch (prop) {
    case VTERM_PROP_ALTSCREEN:
      self->altScreen_ = v->boolean;
      break;
    case VTERM_PROP_CURSORVISIBLE:
      self->cursorVisible_ = v->boolean;
      break;
    case VTERM_PROP_MOUSE:
      self->mouse_ = v->number;
      break;
    default:
      break;
  }
  return 1;
}

int VirtualScreen::onBell(void* user) {
  ++static_cast<VirtualScreen*>(user)->bells_;
  return 1;
}

// libvterm counts from 0; stored from 1 to match cell().
int VirtualScreen::onMoveCursor(int row, int col, int visible, void* user) {
  auto* self = static_cast<VirtualScreen*>(user);
  self->cursorRow_ = row + 1;
  self->cursorCol_ = col + 1;
  self->cursorVisible_ = visible;
  return 1;
}

VirtualScreen::VirtualScreen(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, output, &replies_);
  screen_ = vterm_obtain_screen(vt_);
  // Built once and shared by all instances; each instance's state arrives through the user
  // pointer, which is this. The lambdas adapt libvterm's typed signatures to the static members.
  static VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks cb{};
    cb.settermprop = [](VTermProp prop, VTermValue* val, void* user) {
      return onSetTermProp(prop, val, user);
    };
    cb.bell = onBell;
    cb.movecursor = [](VTermPos pos, VTermPos, int visible, void* user) {
      return onMoveCursor(pos.row, pos.col, visible, user);
    };
    return cb;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  // A hard reset clears the screen and state before the first feed.
  vterm_screen_reset(screen_, 1);
}

VirtualScreen::~VirtualScreen() { vterm_free(vt_); }

void VirtualScreen::feed(std::string_view bytes) {
  if (!bytes.empty()) vterm_input_write(vt_, bytes.data(), bytes.size());
}

void VirtualScreen::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
}

// The swap leaves replies_ empty, so each reply is handed out only once.
std::string VirtualScreen::takeReplies() {
  std::string r;
  r.swap(replies_);
  return r;
}

CellView VirtualScreen::cell(int row, int col) const {
  CellView v;
  VTermScreenCell c{};
  // Outside the screen this gives a blank cell in default colours.
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return v;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
  // chars[0] of 0 marks an empty cell; combining characters go into text, while ch keeps only the
  // first code point.
  if (c.chars[0] != 0) {
    v.ch = c.chars[0];
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i)
      con::appendUtf8(v.text, static_cast<char32_t>(c.chars[i]));
  }
  v.fg = ibmOf(c.fg, true);
  v.fgRgb = VTERM_COLOR_IS_RGB(&c.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&c.fg);
  v.bgRgb = VTERM_COLOR_IS_RGB(&c.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
  v.bg = ibmOf(c.bg, false);
  v.bold = c.attrs.bold;
  v.blink = c.attrs.blink;
  v.reverse = c.attrs.reverse;
  v.width = c.width;
  return v;
}

std::string VirtualScreen::text(int row, int col, int len) const {
  std::string s;
  // Stops at the last column, so the result can be shorter than len.
  for (int c = col; c < col + len && c <= cols_; ++c) {
    CellView v = cell(row, c);
    s += v.text.empty() ? std::string(" ") : v.text;
  }
  return s;
}

std::string VirtualScreen::rowText(int row) const { return text(row, 1, cols_); }

bool VirtualScreen::contains(std::string_view utf8) const {
  for (int r = 1; r <= rows_; ++r) {
    if (rowText(r).find(utf8) != std::string::npos) return true;
  }
  return false;
}

std::string VirtualScreen::dump() const {
  std::string s;
  for (int r = 1; r <= rows_; ++r) s += rowText(r) + "\n";
  return s;
}

}  // namespace e2e
