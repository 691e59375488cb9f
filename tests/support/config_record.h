// taldrex.cfg records written as tests expect them: 120 bytes, columns 1-88 blank but for the
// pieces placed at their columns, then columns 89-120 (zero bytes, as in a record newly taken for
// a planet, unless given).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace quorvane::test {

std::string Record(std::initializer_list<std::pair<int, std::string_view>> pieces,
                   std::string_view tail = std::string_view("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
                                                            "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0",
                                                            32));

}  // namespace quorvane::test
