// The fallback table for terminals without Unicode.
#include "platform/narrow_glyphs.h"

#include <array>
#include <string_view>

namespace quorvane {
namespace {

// The ASCII look-alike of a line-drawing letter, for terminals without it.
constexpr char StandIn(char letter) {
  switch (letter) {
    case 'q':
      return '-';
    case 'x':
      return '|';
    case 'a':
      return ':';
    case '0':
    case 'g':
      return '#';
    case '~':
      return 'o';
    case 'f':
      return '\'';
    case ',':
    case 'y':
      return '<';
    case '+':
    case 'z':
      return '>';
    case '-':
      return '^';
    case '.':
      return 'v';
    case '{':
      return '*';
    case '}':
      return 'f';
    default:
      return '+';  // corners, joints and the diamond
  }
}

constexpr NarrowGlyph Acs(char letter) {
  return {letter, StandIn(letter)};
}
constexpr NarrowGlyph Ascii(char ch) {
  return {0, ch};
}

constexpr std::array<NarrowGlyph, 256> BuildTable() {
  std::array<NarrowGlyph, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = Ascii('?');
  for (int b = 32; b < 127; ++b) t[b] = Ascii(static_cast<char>(b));
  t[0] = Ascii(' ');
  t[255] = Ascii(' ');  // no-break space

  // PC symbols 0x01-0x1F with a near form.
  t[0x04] = Acs('`');  // diamond
  t[0x07] = Acs('~');  // bullet
  t[0x09] = Ascii('o');
  t[0x0F] = Ascii('*');
  t[0x10] = Acs('+');  // right-pointing triangle: right arrow
  t[0x11] = Acs(',');  // left arrow
  t[0x12] = Ascii('|');
  t[0x13] = Ascii('!');
  t[0x18] = Acs('-');  // up arrow
  t[0x19] = Acs('.');  // down arrow
  t[0x1A] = Acs('+');
  t[0x1B] = Acs(',');
  t[0x1D] = Ascii('-');
  t[0x1E] = Acs('-');
  t[0x1F] = Acs('.');

  // Accented letters 0x80-0xA5 and the signs after them, as their base letters.
  constexpr std::string_view kLatin =
      "CueaaaaceeeiiiAAEaAooouuyOUc" /* 0x80-0x9B */
      "?YPf"                         /* 0x9C-0x9F */
      "aiounNao?--?"
      "?!<>" /* 0xA0-0xAF */;
  for (std::size_t i = 0; i < kLatin.size(); ++i) t[0x80 + i] = Ascii(kLatin[i]);
  t[0x9C] = Acs('}');  // pound sign

  // Shades, then the box-drawing range 0xB3-0xDA: double and mixed lines take the single-line
  // shape with the same joints.
  t[0xB0] = t[0xB1] = t[0xB2] = Acs('a');
  constexpr std::string_view kBox =
      "xuuukkuxkjjjkmvwtqntt" /* 0xB3-0xC7 */ "mlvwtqnvvwwmmllnnjl" /* 0xC8-0xDA */;
  for (std::size_t i = 0; i < kBox.size(); ++i) t[0xB3 + i] = Acs(kBox[i]);
  for (int b = 0xDB; b <= 0xDF; ++b) t[b] = Acs('0');  // full and half blocks

  // Greek letters and mathematical signs.
  t[0xE0] = Ascii('a');
  t[0xE1] = Ascii('B');
  t[0xE3] = Acs('{');  // pi
  t[0xE6] = Ascii('u');
  t[0xEE] = Ascii('e');
  t[0xF0] = Ascii('=');
  t[0xF1] = Acs('g');  // plus-minus
  t[0xF2] = Acs('z');  // greater or equal
  t[0xF3] = Acs('y');  // less or equal
  t[0xF6] = Ascii('/');
  t[0xF7] = Ascii('~');
  t[0xF8] = Acs('f');  // degree
  t[0xF9] = Acs('~');  // bullet operator
  t[0xFA] = Acs('~');  // middle dot
  t[0xFB] = Ascii('v');
  t[0xFC] = Ascii('n');
  t[0xFD] = Ascii('2');
  t[0xFE] = Acs('~');  // small square
  return t;
}

constexpr std::array<NarrowGlyph, 256> kTable = BuildTable();

}  // namespace

NarrowGlyph NarrowGlyphOf(std::uint8_t b) {
  return kTable[b];
}

}  // namespace quorvane
