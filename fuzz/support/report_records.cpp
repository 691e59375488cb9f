/*
 * Splits the file into 89-byte records and keeps 87 bytes of each; a 100-byte file's second record
 * is 11 bytes plus blanks.
 */
#include "support/report_records.h"

namespace quorvane::fuzz {

std::vector<std::string> ReportRecords(std::string_view file) {
  constexpr std::size_t kRecord = 89, kLine = 87;
  std::vector<std::string> records;
  for (std::size_t at = 0; at < file.size(); at += kRecord) {
    std::string line(file.substr(at, kLine));
    line.resize(kLine, ' ');
    records.push_back(std::move(line));
  }
  return records;
}

}  // namespace quorvane::fuzz
