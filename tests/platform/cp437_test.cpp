// The code page 437 glyph table: spot checks across every region and the round trip.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/utf8.h"

namespace quorvane {
namespace {

// A byte and the code point Cp437ToUnicode must give for it.
struct Glyph {
  int byte;
  char32_t cp;
};

TEST(Cp437, GlyphSpotChecks) {
  const Glyph cases[] = {
      {0x00, U'\u0020'}, {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x0D, U'\u266A'}, {0x14, U'\u00B6'},
      {0x15, U'\u00A7'}, {0x1B, U'\u2190'}, {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},
      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0xA9, U'\u2310'},
      {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xB5, U'\u2561'}, {0xBA, U'\u2551'}, {0xBB, U'\u2557'},
      {0xBC, U'\u255D'}, {0xC4, U'\u2500'}, {0xC6, U'\u255E'}, {0xC8, U'\u255A'}, {0xC9, U'\u2554'},
      {0xCD, U'\u2550'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xF9, U'\u2219'},
      {0xFA, U'\u00B7'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& g : cases) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(g.byte)), g.cp) << "byte " << g.byte;
  }
}

// Byte 0 stays out of the loop because it shares the space's glyph. Among bytes 1-255 the set
// catches any two with one glyph, and each must map back to itself.
TEST(Cp437, EveryByteRoundTripsExceptTheBlankZero) {
  std::set<char32_t> seen;
  for (int b = 1; b < 256; ++b) {
    const char32_t cp = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(seen.insert(cp).second) << "duplicate glyph for byte " << b;
    EXPECT_EQ(UnicodeToCp437(cp), b) << "byte " << b;
  }
  // Reversing byte 0's glyph gives 0x20, so the blank zero never comes back as zero.
  EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(0)), 0x20);
}

TEST(Cp437, ReverseLookupRefusesControlsAndUnknowns) {
  // The listed control characters, the range 0x80-0x9F and code points missing from the table all
  // give -1, so these bytes are reached only through their glyphs.
  for (char32_t cp : {U'\0', U'\t', U'\r', U'\x1b', U'\x1f', U'\x7f', U'\x80', U'\x9f', U'\u20AC',
                      U'\u00C0', U'\U0001F600'}) {
    EXPECT_EQ(UnicodeToCp437(cp), -1) << "code point " << static_cast<unsigned>(cp);
  }
  // Every printable ASCII code point is its own byte.
  for (char32_t cp = 0x20; cp < 0x7F; ++cp) EXPECT_EQ(UnicodeToCp437(cp), static_cast<int>(cp));
}

TEST(Cp437, TextAsUtf8) {
  // Byte 0x84 becomes the two UTF-8 bytes of U+00E4, while ASCII passes through unchanged.
  EXPECT_EQ(Cp437ToUtf8("Pl\x84nets"), "Pl\u00e4nets");
  EXPECT_EQ(Cp437ToUtf8("Ausgabe-\x84"), "Ausgabe-\u00e4");
  EXPECT_EQ(Cp437ToUtf8("orders/turn 12.txt"), "orders/turn 12.txt");
  // Control bytes come out as their glyphs, not as control characters.
  EXPECT_EQ(Cp437ToUtf8("\x0d\xC9\x7F"), "\u266a\u2554\u2302");
  EXPECT_EQ(Cp437ToUtf8(""), "");
  for (int b = 1; b < 256; ++b) {
    std::string expected;
    test::AppendUtf8(expected, Cp437ToUnicode(static_cast<std::uint8_t>(b)));
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(b))), expected) << "byte " << b;
    // The single-byte form writes into a three-byte buffer and returns how many bytes it used,
    // which sets the string's length.
    char one[3];
    EXPECT_EQ(std::string(one, Cp437ToUtf8(static_cast<std::uint8_t>(b), one)), expected);
  }
}

// Only letters the code page has in both cases change: A-Z and the accented pairs.
TEST(Cp437, LowerCaseOfTheLettersWithBothCases) {
  // Upper case first, then its lower case, as code page 437 bytes.
  const std::pair<char, char> pairs[] = {
      {'A', 'a'},       {'Z', 'z'},       {'\x8E', '\x84'}, {'\x80', '\x87'}, {'\x90', '\x82'},
      {'\xA5', '\xA4'}, {'\x92', '\x91'}, {'\x8F', '\x86'}, {'\x99', '\x94'}, {'\x9A', '\x81'}};
  for (const auto& [upper, lower] : pairs) {
    EXPECT_EQ(Cp437LowerCase(static_cast<std::uint8_t>(upper)), static_cast<std::uint8_t>(lower))
        << Cp437ToUtf8(std::string(1, upper));
  }
  // Counts the bytes that change. Each lower case given must stay fixed when lowered again.
  int changed = 0;
  for (int b = 0; b < 256; ++b) {
    const std::uint8_t lower = Cp437LowerCase(static_cast<std::uint8_t>(b));
    if (lower == b) continue;
    ++changed;
    EXPECT_EQ(Cp437LowerCase(lower), lower) << "byte " << b;
  }
  EXPECT_EQ(changed, 26 + 8);  // A-Z and Ç É Ñ Ä Å Æ Ö Ü
  // Lower case letters, a digit, the space and letters without a case partner stay as they are.
  for (const char same : {'a', '1', ' ', '\xE1', '\x9C', '\xE6', '\xFF'}) {
    EXPECT_EQ(Cp437LowerCase(static_cast<std::uint8_t>(same)), static_cast<std::uint8_t>(same));
  }
}

TEST(Cp437, Utf8TextBackToCodePage437) {
  EXPECT_EQ(Utf8ToCp437("Pl\u00e4nets"), "Pl\x84nets");
  EXPECT_EQ(Utf8ToCp437("orders/turn 12.txt"), "orders/turn 12.txt");
  // The glyph of 0x7F converts back, though a raw DEL in the text is refused below.
  EXPECT_EQ(Utf8ToCp437("\u2554\u2302\u00a0"), "\xC9\x7F\xFF");
  EXPECT_EQ(Utf8ToCp437(""), "");
  // The PC glyphs of the control bytes, and every byte from the space on, come back as they went.
  for (int b = 1; b < 256; ++b) {
    // Bytes 1-255 go to UTF-8 and back unchanged. Byte 0 is left out since it would come back as
    // 0x20.
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(byte)), byte) << "byte " << b;
  }
  // No glyph for it, a control character, or not UTF-8 at all.
  for (const char* text :
       {"\u20ac", "\xF0\x9F\x98\x80", "tab\there", "\x7F", "Pl\xE4nets", "\xC3", "\xE2\x95"}) {
    // One bad character makes the whole result empty, with no partial text. That covers a missing
    // glyph, a tab or DEL, a lone 0xE4 before a letter, or a sequence cut short.
    EXPECT_EQ(Utf8ToCp437(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace quorvane
