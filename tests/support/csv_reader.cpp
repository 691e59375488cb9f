/*
 * Parses RFC 4180 CSV into records of fields, throwing with the byte offset at the first departure
 * from the format.
 */
#include "support/csv_reader.h"

#include <stdexcept>

namespace quorvane::test {
namespace {

[[noreturn]] void Fail(std::size_t at, const std::string& why) {
  throw std::runtime_error("not RFC 4180 CSV at byte " + std::to_string(at) + ": " + why);
}

}  // namespace

std::vector<CsvRecord> ReadCsv(std::string_view text) {
  std::vector<CsvRecord> records;
  CsvRecord record;
  std::size_t at = 0;
  while (at < text.size()) {
    std::string field;
    if (text[at] == '"') {
      // Inside quotes, a doubled quote stands for one quote, and commas, CR and LF are kept as
      // text; the next single quote ends the field.
      for (++at;; ++at) {
        if (at >= text.size()) Fail(at, "a quoted field is not closed");
        if (text[at] == '"') {
          if (at + 1 < text.size() && text[at + 1] == '"') {
            field += '"';
            ++at;
            continue;
          }
          ++at;
          break;
        }
        field += text[at];
      }
    } else {
      for (; at < text.size() && text[at] != ',' && text[at] != '\r'; ++at) {
        if (text[at] == '"' || text[at] == '\n') Fail(at, "a quote or line feed in a bare field");
        field += text[at];
      }
    }
    record.push_back(std::move(field));
    if (at < text.size() && text[at] == ',') {
      ++at;
      // A comma at the very end of the text is refused rather than read as an empty last field.
      if (at == text.size()) Fail(at, "the text ends after a comma");
      continue;
    }
    if (at < text.size()) {
      // A final CR LF ends the text without adding an empty record, so a,b CR LF c,d CR LF gives
      // two records of two fields.
      if (text.substr(at, 2) != "\r\n") Fail(at, "a field is not followed by a comma or CR LF");
      at += 2;
    }
    // Every record must have as many fields as the first.
    if (!records.empty() && record.size() != records.front().size()) {
      Fail(at, "record " + std::to_string(records.size() + 1) + " has " +
                   std::to_string(record.size()) + " fields, the first " +
                   std::to_string(records.front().size()));
    }
    records.push_back(std::move(record));
    record.clear();
  }
  return records;
}

}  // namespace quorvane::test
