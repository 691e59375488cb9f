// Code page 437 on a terminal that cannot show Unicode (a locale other than UTF-8): line and
// block characters from the terminal's alternate character set, letters as their nearest ASCII.
#pragma once

#include <cstdint>

namespace quorvane {

struct NarrowGlyph {
  // When not 0, the VT100 alternate-character-set letter to draw ('q' horizontal line,
  // 'a' checker board, '0' block ...), which the terminal's description maps to its own.
  char acs = 0;
  // Otherwise, or on a terminal without that letter, this printable ASCII character.
  char ascii = '?';
};

NarrowGlyph NarrowGlyphOf(std::uint8_t b);

}  // namespace quorvane
