// A strict reader of CSV as RFC 4180 has it, for tests that parse what the program writes instead
// of comparing strings: records end in CR LF, fields are separated by commas, a field that holds
// a comma, a quote or a line break is quoted and its quotes are doubled. Anything else (a bare
// quote, a lone CR or LF, text after a closing quote, records of different lengths) is an error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::test {

using CsvRecord = std::vector<std::string>;

// The records of the text, each the fields as they read unquoted. Throws std::runtime_error,
// naming the byte offset, for text that is not such CSV.
std::vector<CsvRecord> ReadCsv(std::string_view text);

}  // namespace quorvane::test
