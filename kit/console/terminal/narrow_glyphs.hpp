// Code page 437 on a terminal whose character set is not UTF-8: lines, boxes and shading come from
// the terminal's own line-drawing set where it has them, the full block is a blank in reverse
// video, every other glyph is the nearest ASCII character, so that each screen keeps its shape.
#pragma once

#include <cstdint>

namespace con::term {

struct NarrowGlyph {
  char ch;     // ASCII: the glyph, or its stand-in where the terminal lacks the piece
  char piece;  // the VT100 name of its piece in the line-drawing set (terminfo acsc), or 0:
               // j k l m n q t u v w x for the corners, tees, cross and lines, a for shading
  bool solid;  // the full block: a blank shown in reverse video
};

NarrowGlyph narrowGlyph(std::uint8_t cp437);

}  // namespace con::term
