// Assertions on composed screens, written as the text a person sees.
//
//   ExpectScreen(console, 11, 18, {"╔═ Main Menu ═══",
//                                  "║  1. Quick Build"});
// compares the rectangle whose top-left cell is 1-based (row 11, col 18): each expected line is
// UTF-8 and covers as many cells as it has characters; each cell's code page 437 byte is shown
// through the glyph table (byte 0 shows as a blank, like byte 32).
//
//   ExpectAttributes(console, 12, 19, {"F1 F1 70 70"});
// compares colours: two hex digits per cell, the foreground (attribute bits 0-3) and then the
// background (bits 4-7, so 8-F means blinking). Spaces between cells are optional and ignored;
// '.' in place of a digit matches anything.
//
// Both take a MemoryConsole (its last presented frame) or any Frame, and report the failure at the
// caller's line with the expected and actual rectangles.
#pragma once

#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace quorvane::test {

class MemoryConsole;

// UTF-8 text of width cells from 1-based (row, col); cells outside the frame are left out.
std::string FrameText(const Frame& frame, int row, int col, int width);
// Attribute map (format above, cells separated by one space) of width cells from (row, col).
std::string FrameAttributes(const Frame& frame, int row, int col, int width);

// Code page 437 bytes to UTF-8 through the glyph table, and back. Utf8ToCp437 keeps control
// characters as they are and turns a character code page 437 lacks into '?'; tests use it to
// write expected bytes readably, e.g. Utf8ToCp437("╔═") == "\xC9\xCD".
std::string Cp437ToUtf8(std::string_view bytes);
std::string Utf8ToCp437(std::string_view utf8);

// The text `times` over, for the border lines of expected screens: Repeat("═", 36).
std::string Repeat(std::string_view text, int times);

::testing::AssertionResult ScreenMatches(const Frame& frame, int row, int col,
                                         const std::vector<std::string>& lines);
::testing::AssertionResult AttributesMatch(const Frame& frame, int row, int col,
                                           const std::vector<std::string>& map);

void ExpectScreen(const Frame& frame, int row, int col, const std::vector<std::string>& lines,
                  std::source_location where = std::source_location::current());
void ExpectScreen(const MemoryConsole& console, int row, int col,
                  const std::vector<std::string>& lines,
                  std::source_location where = std::source_location::current());
void ExpectAttributes(const Frame& frame, int row, int col, const std::vector<std::string>& map,
                      std::source_location where = std::source_location::current());
void ExpectAttributes(const MemoryConsole& console, int row, int col,
                      const std::vector<std::string>& map,
                      std::source_location where = std::source_location::current());

}  // namespace quorvane::test
