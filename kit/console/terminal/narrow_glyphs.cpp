#include "narrow_glyphs.hpp"

namespace con::term {

namespace {

// 0x00-0x1F: faces, suits, arrows and marks.
constexpr char kControls[] = " oo*****#oo*****><|!PS-|^v><L-^v";
// 0x80-0xAF: accented letters take their base letter; currency, marks and fractions a look-alike.
constexpr char kHigh[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--//!<>";
// 0xB0-0xDF: shades and blocks are ASCII, the rest line pieces by their VT100 names.
constexpr char kBoxes[] = ".:#xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl#_[]^";
// 0xE0-0xFF: Greek letters and mathematical signs.
constexpr char kSigns[] = "aBGnEsutOOOd8oen=+><()/~o..vn2# ";

static_assert(sizeof kControls == 33 && sizeof kHigh == 49 && sizeof kBoxes == 49 &&
              sizeof kSigns == 33);

}  // namespace

NarrowGlyph narrowGlyph(std::uint8_t c) {
  if (c < 0x20) return {kControls[c], false};
  if (c < 0x7F) return {static_cast<char>(c), false};
  if (c == 0x7F) return {'^', false};  // the house
  if (c < 0xB0) return {kHigh[c - 0x80], false};
  if (c < 0xE0) {
    char piece = kBoxes[c - 0xB0];
    bool line = c >= 0xB3 && c <= 0xDA;
    return {piece, line};
  }
  return {kSigns[c - 0xE0], false};
}

char asciiLinePiece(char vt100) {
  switch (vt100) {
    case 'q': return '-';
    case 'x': return '|';
    default: return '+';
  }
}

}  // namespace con::term
