// Code page 437 on a terminal whose character set is not UTF-8: lines and boxes come from the
// terminal's own line-drawing set, every other glyph is the nearest ASCII character, so that each
// screen keeps its shape.
#pragma once

#include <cstdint>

namespace con::term {

struct NarrowGlyph {
  char ch;           // ASCII, or with lineDrawing the VT100 name of a line piece (terminfo acsc)
  bool lineDrawing;  // one of j k l m n q t u v w x: the corners, tees, cross and lines
};

NarrowGlyph narrowGlyph(std::uint8_t cp437);

// The ASCII stand-in of a line piece, for a terminal without a line-drawing set.
char asciiLinePiece(char vt100);

}  // namespace con::term
