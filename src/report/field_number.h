// The number rule (number.h) on the few characters of a report field, answered in place: fields
// hold blanks alone, or digits and blanks (a mark such as "P" after them), nearly always, and
// the walks ask about several fields of every planet. Only a text with a sign or a point is read
// by NumberOf itself; the answers are always NumberOf's.
#pragma once

#include <cstdint>
#include <string_view>

#include "report/number.h"

namespace quorvane {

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
