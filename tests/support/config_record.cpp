/*
 * Builds one expected record: 88 blanks with the pieces laid over them, then the tail.
 */
#include "support/config_record.h"

namespace quorvane::test {

std::string Record(std::initializer_list<std::pair<int, std::string_view>> pieces,
                   std::string_view tail) {
  std::string record(88, ' ');
  // Columns count from 1, so a piece at column 8 starts at index 7.
  for (const auto& [column, text] : pieces) record.replace(column - 1, text.size(), text);
  return record + std::string(tail);
}

}  // namespace quorvane::test
