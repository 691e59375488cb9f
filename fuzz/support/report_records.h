// The planet report as the fuzz targets' models see it: record n is the file's bytes
// (n - 1) * 89 to (n - 1) * 89 + 86, a short last record padded with blanks. Written from the
// file's layout, apart from the reader under test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::fuzz {

// records[n - 1] is record n, 87 characters.
std::vector<std::string> ReportRecords(std::string_view file);

// Columns first..first+length-1 (1-based) of a line.
inline std::string_view Columns(std::string_view line, int first, int length) {
  return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(length));
}

}  // namespace quorvane::fuzz
