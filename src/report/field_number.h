// The number rule (number.h) on the few characters of a report field, answered in place: fields
// hold blanks alone, or digits and blanks (a mark such as "P" after them), nearly always, and
// the walks ask about several fields of every planet. Only a text with a sign or a point is read
// by NumberOf itself; the answers are always NumberOf's.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "report/number.h"

namespace quorvane {

namespace number_detail {
// The number of a field of seven characters held in the first seven bytes of `word` as they stand
// in memory (the eighth is disregarded), read all at once, when what is read of them is blanks
// around one run of digits: the number ends at the first character that is neither, unless that
// is a sign, a point, a tab or a line feed, where the number rule reads on. False for those, for
// blanks inside the digits, and on a processor that is not little-endian: ReadPlainDigits decides
// then.
inline bool ReadDigitRun(std::uint64_t word, std::int64_t& value) {
  if constexpr (std::endian::native != std::endian::little) {
    return false;
  } else {
    constexpr std::uint64_t kHigh = 0x8080'8080'8080'8080;
    constexpr std::uint64_t kLow = ~kHigh;
    constexpr std::uint64_t kOnes = 0x0101'0101'0101'0101;
    word &= 0x00FF'FFFF'FFFF'FFFF;  // the eighth byte, 0, ends the number
    // A byte's high bit set where the byte is not a digit; where it is not a blank.
    const std::uint64_t digits = word ^ (kOnes * '0');  // a digit becomes its value
    const std::uint64_t notDigit = (((digits & kLow) + kOnes * (0x80 - 10)) | digits) & kHigh;
    const std::uint64_t blanks = word ^ (kOnes * ' ');
    const std::uint64_t notBlank = (((blanks & kLow) + kLow) | blanks) & kHigh;
    const int end = std::countr_zero(notDigit & notBlank) / 8;  // the character that ends it
    const char ending = static_cast<char>(word >> (8 * end));
    if (IsSignOrPoint(ending) || (ending != ' ' && IsSkipped(ending))) return false;
    const std::uint64_t read = (std::uint64_t{1} << (8 * end)) - 1;  // the bytes in front of it
    const std::uint64_t isDigit = ~notDigit & kHigh & read;
    if (isDigit == 0) {
      value = 0;
      return true;
    }
    const int first = std::countr_zero(isDigit) / 8;
    const int length = (63 - std::countl_zero(isDigit)) / 8 - first + 1;
    const std::uint64_t run = (~std::uint64_t{0} >> (64 - 8 * length)) << (8 * first);
    if (isDigit != (run & kHigh)) return false;  // blanks between digits
    // The digits at the end of the word, the first one lowest, zeros in front; then pairs,
    // fours and the eight are added up, each with a multiplication.
    std::uint64_t v = ((digits & run) >> (8 * first)) << (8 * (8 - length));
    v = (v * 10 + (v >> 8)) & 0x00FF'00FF'00FF'00FF;
    v = (v * 100 + (v >> 16)) & 0x0000'FFFF'0000'FFFF;
    v = (v * 10000 + (v >> 32)) & 0xFFFF'FFFF;
    value = static_cast<std::int64_t>(v);
    return true;
  }
}
}  // namespace number_detail

// NumberOf(text) for a text of at most 15 characters (its digits are exact in a double).
inline double FieldNumberOf(std::string_view text) {
  std::int64_t value = 0;
  if (text.size() <= 15 && number_detail::ReadPlainDigits(text, value)) {
    return static_cast<double>(value);
  }
  return NumberOf(text);
}

// NumberOf(text) > 0: the text is read up to its first digit that is not 0.
inline bool FieldNumberIsAboveZero(std::string_view text) {
  for (const char c : text) {
    if (c == '0' || number_detail::IsSkipped(c)) continue;
    if (c >= '1' && c <= '9') return true;
    if (number_detail::IsSignOrPoint(c)) return NumberOf(text) > 0;
    return false;  // the number ends here
  }
  return false;
}

// NumberOf(text) == 0.
inline bool FieldNumberIsZero(std::string_view text) {
  for (const char c : text) {
    if (c == '0' || number_detail::IsSkipped(c)) continue;
    if (c >= '1' && c <= '9') return false;
    if (number_detail::IsSignOrPoint(c)) return NumberOf(text) == 0;
    return true;  // the number ends here
  }
  return true;
}

}  // namespace quorvane
