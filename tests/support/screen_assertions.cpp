/*
 * Turns Frame cells back into UTF-8 text and hex attribute strings and compares them with expected
 * rectangles given in 1-based rows and columns. ScreenMatches and AttributesMatch go row by row
 * and keep what each row actually shows. Describe then builds one message that marks the rows that
 * differ, and the Expect functions report it at the caller's source location. Text passes through
 * the CP437 tables in both directions, so expected lines are written in Unicode.
 */
#include "support/screen_assertions.h"

#include <cstdint>
#include <sstream>

#include "platform/cp437.h"
#include "support/memory_console.h"
#include "support/utf8.h"

namespace quorvane::test {
namespace {

// Decodes UTF-8; a malformed sequence gives U+FFFD for its first byte.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the number of continuation bytes; a stray continuation byte, or any byte
    // of 0xF8 or above, gives -1.
    int extra = b < 0x80             ? 0
                : (b & 0xE0) == 0xC0 ? 1
                : (b & 0xF0) == 0xE0 ? 2
                : (b & 0xF8) == 0xF0 ? 3
                                     : -1;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    // Every continuation byte must lie inside the string. A lone 0xC3 at the end fails this check
    // and becomes U+FFFD, and decoding resumes at the next byte.
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out += U'\uFFFD';
      ++i;
    } else {
      out += cp;
      i += static_cast<std::size_t>(extra) + 1;
    }
  }
  return out;
}

bool Inside(const Frame& frame, int row, int col) {
  return row >= 1 && row <= frame.rows && col >= 1 && col <= frame.cols;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // -1 equals no nibble, so any character in an attribute map other than a hex digit or '.' marks
  // its row as differing.
  return -1;
}

// Both rectangles, the rows that differ marked with '>'.
std::string Describe(const char* what, int row, int col, const std::vector<std::string>& expected,
                     const std::vector<std::string>& actual, const std::vector<bool>& differs) {
  std::ostringstream out;
  out << what << " at row " << row << ", col " << col << " differs:\n";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const char mark = differs[i] ? '>' : ' ';
    out << mark << " row " << (row + static_cast<int>(i)) << " expected |" << expected[i] << "|\n";
    out << mark << "          actual |" << actual[i] << "|\n";
  }
  return out.str();
}

}  // namespace

std::string FrameText(const Frame& frame, int row, int col, int width) {
  std::string out;
  for (int c = col; c < col + width; ++c) {
    // Cells outside the frame are skipped rather than padded, so the result can be shorter than
    // width.
    if (Inside(frame, row, c)) AppendUtf8(out, Cp437ToUnicode(frame.at(row - 1, c - 1).ch));
  }
  return out;
}

std::string FrameAttributes(const Frame& frame, int row, int col, int width) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int c = col; c < col + width; ++c) {
    if (!Inside(frame, row, c)) continue;
    const std::uint8_t a = frame.at(row - 1, c - 1).attr;
    if (!out.empty()) out += ' ';
    // The low nibble comes first, then the high one, the same order the maps use: attribute 0x1E
    // prints as "E1".
    out += kHex[a & 0x0F];
    out += kHex[a >> 4];
  }
  return out;
}

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  for (char b : bytes) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(b)));
  return out;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  for (char32_t cp : DecodeUtf8(utf8)) {
    // Control characters and DEL pass through as their own byte instead of going through the CP437
    // table; code points with no CP437 byte become '?'.
    if (cp < 0x20 || cp == 0x7F) {
      out += static_cast<char>(cp);
      continue;
    }
    const int b = UnicodeToCp437(cp);
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

::testing::AssertionResult ScreenMatches(const Frame& frame, int row, int col,
                                         const std::vector<std::string>& lines) {
  std::vector<std::string> actual;
  std::vector<bool> differs;
  bool any = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int r = row + static_cast<int>(i);
    const std::u32string want = DecodeUtf8(lines[i]);
    // Width counts code points, so an expected character that needs several UTF-8 bytes still
    // covers one cell.
    const int width = static_cast<int>(want.size());
    // Only the first and last cells are checked against the frame bounds. An empty expected line
    // matches wherever its start cell lies inside the frame.
    bool bad = !Inside(frame, r, col) || (width > 0 && !Inside(frame, r, col + width - 1));
    for (int k = 0; !bad && k < width; ++k) {
      if (Cp437ToUnicode(frame.at(r - 1, col - 1 + k).ch) != want[k]) bad = true;
    }
    // The actual text is kept for every row, matching or not, so the message shows the whole
    // rectangle.
    actual.push_back(FrameText(frame, r, col, width));
    differs.push_back(bad);
    any = any || bad;
  }
  if (!any) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Describe("screen text", row, col, lines, actual, differs);
}

::testing::AssertionResult AttributesMatch(const Frame& frame, int row, int col,
                                           const std::vector<std::string>& map) {
  std::vector<std::string> actual;
  std::vector<bool> differs;
  bool any = false;
  for (std::size_t i = 0; i < map.size(); ++i) {
    const int r = row + static_cast<int>(i);
    std::string digits;
    for (char ch : map[i]) {
      // Blanks only aid reading, so "1E 1E" and "1E1E" describe the same two cells.
      if (ch != ' ') digits += ch;
    }
    // Each cell takes two characters, so an odd count fails the row outright.
    bool bad = digits.size() % 2 != 0;
    const int width = static_cast<int>(digits.size() / 2);
    for (int k = 0; !bad && k < width; ++k) {
      if (!Inside(frame, r, col + k)) {
        bad = true;
        break;
      }
      const std::uint8_t a = frame.at(r - 1, col - 1 + k).attr;
      const char fg = digits[2 * k];
      const char bg = digits[2 * k + 1];
      // A '.' leaves that half unchecked: "F." accepts any background with a foreground of F.
      if ((fg != '.' && HexDigit(fg) != (a & 0x0F)) || (bg != '.' && HexDigit(bg) != (a >> 4))) {
        bad = true;
      }
    }
    actual.push_back(FrameAttributes(frame, r, col, width));
    differs.push_back(bad);
    any = any || bad;
  }
  if (!any) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Describe("attributes", row, col, map, actual, differs);
}

void ExpectScreen(const Frame& frame, int row, int col, const std::vector<std::string>& lines,
                  std::source_location where) {
  // ADD_FAILURE_AT records a non-fatal failure at the caller's file and line, so the test goes on
  // and the report points at the test rather than at this helper.
  if (auto result = ScreenMatches(frame, row, col, lines); !result) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << result.message();
  }
}

void ExpectScreen(const MemoryConsole& console, int row, int col,
                  const std::vector<std::string>& lines, std::source_location where) {
  // Checks the last frame the console was given.
  ExpectScreen(console.frame(), row, col, lines, where);
}

void ExpectAttributes(const Frame& frame, int row, int col, const std::vector<std::string>& map,
                      std::source_location where) {
  if (auto result = AttributesMatch(frame, row, col, map); !result) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << result.message();
  }
}

void ExpectAttributes(const MemoryConsole& console, int row, int col,
                      const std::vector<std::string>& map, std::source_location where) {
  ExpectAttributes(console.frame(), row, col, map, where);
}

}  // namespace quorvane::test
