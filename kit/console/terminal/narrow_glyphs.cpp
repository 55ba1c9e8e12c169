#include "kit/console/terminal/narrow_glyphs.hpp"

namespace con::term {

namespace {

// 0x00-0x1F: faces, suits, arrows and marks.
constexpr char kControls[] = " oo*****#oo*****><|!PS-|^v><L-^v";
// 0x80-0xAF: accented letters take their base letter; currency, marks and fractions a look-alike.
constexpr char kHigh[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--//!<>";
// 0xB0-0xDF: shades and blocks in ASCII, the rest line pieces by their VT100 names.
constexpr char kBoxes[] = ".:#xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl#_[]^";
// 0xE0-0xFF: Greek letters and mathematical signs.
constexpr char kSigns[] = "aBGnEsutOOOd8oen=+><()/~o..vn2# ";

static_assert(sizeof kControls == 33 && sizeof kHigh == 49 && sizeof kBoxes == 49 &&
              sizeof kSigns == 33);

// The ASCII stand-in of a line piece, for a terminal without a line-drawing set.
char asciiLinePiece(char vt100) {
  switch (vt100) {
    case 'q':
      return '-';
    case 'x':
      return '|';
    default:
      return '+';
  }
}

}  // namespace

NarrowGlyph narrowGlyph(std::uint8_t c) {
  if (c < 0x20) return {kControls[c], 0, false};
  if (c < 0x7F) return {static_cast<char>(c), 0, false};
  if (c == 0x7F) return {'^', 0, false};  // the house
  if (c < 0xB0) return {kHigh[c - 0x80], 0, false};
  if (c <= 0xB2) return {kBoxes[c - 0xB0], 'a', false};  // the shades: the checkerboard
  if (c <= 0xDA) {
    const char piece = kBoxes[c - 0xB0];
    return {asciiLinePiece(piece), piece, false};
  }
  if (c == 0xDB) return {' ', 0, true};
  if (c < 0xE0) return {kBoxes[c - 0xB0], 0, false};
  return {kSigns[c - 0xE0], 0, false};
}

}  // namespace con::term
