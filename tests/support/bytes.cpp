/*
 * Compares bytes as gtest assertion results and, when they differ, prints the same window of both
 * sides as a hex dump so a test shows where output went wrong. BytesMatch finds the first
 * differing offset and HexDump renders the range around it for each side. ExpectBytes and
 * ExpectFileBytes report a failure at the caller's source location. The file helpers use binary
 * mode, so no line ending is translated on the way in or out.
 */
#include "support/bytes.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace quorvane::test {
namespace {

// Hex and printable view of 16-byte lines from `from` up to `to`.
std::string HexDump(std::string_view bytes, std::size_t from, std::size_t to) {
  std::ostringstream out;
  // The start is rounded down to a multiple of 16, so from 40 the first line begins at offset 32
  // (0x20); lines stop at `to` or at the end of these bytes, so the shorter side may print fewer
  // lines.
  for (std::size_t line = from & ~std::size_t{15}; line < to && line < bytes.size(); line += 16) {
    char head[32];
    std::snprintf(head, sizeof head, "  %06zx ", line);
    out << head;
    std::string text;
    for (std::size_t i = line; i < line + 16; ++i) {
      if (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x ", b);
        out << hex;
        text += (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : '.';
      } else {
        // Past the end, three blanks per byte keep the text column aligned with full lines.
        out << "   ";
      }
    }
    out << ' ' << text << '\n';
  }
  return out.str();
}

}  // namespace

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Block by block: a character at a time is slow in the sanitizer build for large files.
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

::testing::AssertionResult BytesMatch(std::string_view actual, std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  const auto mismatch =
      std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  // When one side is a prefix of the other, this is the shorter side's length.
  const auto at = static_cast<std::size_t>(mismatch.first - actual.begin());
  // The window runs from 32 bytes before to 48 after: a difference at 100 dumps from 68, which
  // HexDump rounds down to 64, up to 148.
  const std::size_t from = at >= 32 ? at - 32 : 0;
  const std::size_t to = at + 48;
  return ::testing::AssertionFailure()
         << "bytes differ at offset " << at << " (0x" << std::hex << at << std::dec << "); actual "
         << actual.size() << " bytes, expected " << expected.size() << " bytes\n"
         << "expected:\n"
         << HexDump(expected, from, to) << "actual:\n"
         << HexDump(actual, from, to);
}

void ExpectBytes(std::string_view actual, std::string_view expected, std::source_location where) {
  if (auto result = BytesMatch(actual, expected); !result) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << result.message();
  }
}

void ExpectFileBytes(const std::filesystem::path& path, std::string_view expected,
                     std::source_location where) {
  std::error_code error;
  // The error_code form reports a missing path as false instead of throwing.
  if (!std::filesystem::is_regular_file(path, error)) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << path.string() << ": no such file";
    return;
  }
  if (auto result = BytesMatch(ReadFileBytes(path), expected); !result) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << path.string() << ": " << result.message();
  }
}

}  // namespace quorvane::test
