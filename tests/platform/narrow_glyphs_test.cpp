// The fallback for terminals without Unicode: lines and shades from the alternate character set,
// everything else as printable ASCII.
#include "platform/narrow_glyphs.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quorvane {
namespace {

TEST(NarrowGlyphs, LinesShadesAndBlocksUseTheAlternateCharacterSet) {
  struct Case {
    int byte;
    char acs;
  };
  const Case cases[] = {
      {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'}, {0xDA, 'l'}, {0xC9, 'l'},
      {0xBF, 'k'}, {0xBB, 'k'}, {0xC0, 'm'}, {0xC8, 'm'}, {0xD9, 'j'}, {0xBC, 'j'},
      {0xB5, 'u'}, {0xC6, 't'}, {0xC5, 'n'}, {0xCE, 'n'}, {0xCA, 'v'}, {0xCB, 'w'},
      {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'}, {0xDB, '0'}, {0xF8, 'f'}, {0xF1, 'g'},
  };
  for (const auto& c : cases) EXPECT_EQ(NarrowGlyphOf(c.byte).acs, c.acs) << c.byte;
}

// A terminal without the line-drawing character still gets a look-alike, never a '?'.
TEST(NarrowGlyphs, LineCharactersHaveAsciiStandIns) {
  struct Case {
    int byte;
    char ascii;
  };
  const Case cases[] = {{0xC4, '-'}, {0xBA, '|'}, {0xC9, '+'}, {0xB1, ':'}, {0xDB, '#'},
                        {0x1A, '>'}, {0x1B, '<'}, {0x18, '^'}, {0x19, 'v'}, {0x07, 'o'}};
  for (const auto& c : cases) EXPECT_EQ(NarrowGlyphOf(c.byte).ascii, c.ascii) << c.byte;
}

TEST(NarrowGlyphs, OtherBytesArePrintableAscii) {
  struct Case {
    int byte;
    char ascii;
  };
  const Case cases[] = {{0x00, ' '}, {0xFF, ' '}, {'A', 'A'},  {' ', ' '},  {'~', '~'},
                        {0x82, 'e'}, {0x8E, 'A'}, {0xA4, 'n'}, {0x01, '?'}, {0x7F, '?'}};
  for (const auto& c : cases) {
    EXPECT_EQ(NarrowGlyphOf(c.byte).acs, 0) << c.byte;
    EXPECT_EQ(NarrowGlyphOf(c.byte).ascii, c.ascii) << c.byte;
  }
  // No control byte ever reaches the terminal, whatever the table says.
  constexpr std::string_view kAcsLetters = "`afgjklmnqtuvwxyz{|}~+,-.0";
  for (int b = 0; b < 256; ++b) {
    const NarrowGlyph g = NarrowGlyphOf(static_cast<std::uint8_t>(b));
    if (g.acs != 0) {
      EXPECT_NE(kAcsLetters.find(g.acs), std::string_view::npos) << b;
    }
    EXPECT_TRUE(g.ascii >= 32 && g.ascii < 127) << b;
  }
}

}  // namespace
}  // namespace quorvane
