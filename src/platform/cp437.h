// Code page 437 as the PC text screen draws it: every byte 0x00-0xFF has a glyph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

// The Unicode code point of the glyph the PC shows for byte b: 0x00 a blank, 0x01-0x1F and 0x7F
// the PC symbols, 0x80-0xFF the accented letters, lines and shades, 0xFF a no-break space.
char32_t Cp437ToUnicode(std::uint8_t b);

// The code page 437 byte of a code point, or -1 when code page 437 has no such character.
// Used for typed characters, so control code points map to -1.
int UnicodeToCp437(char32_t cp);

// Code page 437 text as UTF-8, each byte as the glyph the PC shows for it: how the names typed at
// the prompts reach the file system, so that a name reads there as it reads on the screen.
std::string Cp437ToUtf8(std::string_view text);
// The same for one byte, written at `out` (room for 3 bytes: every glyph lies in the basic
// plane); returns how many bytes it took. For output put together in place.
std::size_t Cp437ToUtf8(std::uint8_t b, char* out);

// The lower-case form of a letter that code page 437 has in both cases (A-Z and accented letters
// such as Ä ä, É é, Ñ ñ); any other byte as it is. For comparing names without regard to case.
std::uint8_t Cp437LowerCase(std::uint8_t b);

// What NextUtf8Char gives for a byte that does not begin a whole sequence: kNotUtf8 plus the
// byte, above every code point, so that such bytes still compare as themselves.
inline constexpr char32_t kNotUtf8 = 0x110000;

// The code point of the UTF-8 character at `at` in `text`, moving `at` past it; a byte that does
// not begin a whole sequence gives kNotUtf8 + the byte and moves `at` on by one.
char32_t NextUtf8Char(std::string_view text, std::size_t& at);

// UTF-8 text (a name given on the command line) as code page 437, the reverse of Cp437ToUtf8;
// nothing when a character has no glyph in code page 437, is a control character or is not
// UTF-8 at all.
std::optional<std::string> Utf8ToCp437(std::string_view text);

}  // namespace quorvane
