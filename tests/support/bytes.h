// Byte-exact comparison of file contents, with a hex dump of both sides around the first
// difference on failure, and small helpers to read and write whole files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <source_location>
#include <string>
#include <string_view>

namespace quorvane::test {

// The whole file as bytes; an empty string when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
// Creates or replaces the file with exactly these bytes.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

::testing::AssertionResult BytesMatch(std::string_view actual, std::string_view expected);
void ExpectBytes(std::string_view actual, std::string_view expected,
                 std::source_location where = std::source_location::current());
// Compares a file's contents with the expected bytes; a missing file fails, whatever is expected.
void ExpectFileBytes(const std::filesystem::path& path, std::string_view expected,
                     std::source_location where = std::source_location::current());

}  // namespace quorvane::test
