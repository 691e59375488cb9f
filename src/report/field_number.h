// The number rule (number.h) on the few characters of a report field, answered in place: fields
// hold blanks alone, or digits and blanks (a mark such as "P" after them), nearly always, and
// the walks ask about several fields of every planet. Only a text with a sign, a point, a tab or
// a line feed is read by NumberOf itself; the answers are always NumberOf's.
#pragma once

#include <cstdint>
#include <string_view>

#include "report/number.h"

namespace quorvane {

namespace field_number_detail {
// The characters after which the digits read here would not be NumberOf's number.
constexpr bool NeedsNumberRule(char c) {
  return c == '+' || c == '-' || c == '.' || c == '\t' || c == '\n';
}
}  // namespace field_number_detail

// NumberOf(text) for a text of at most 15 characters (its digits are exact in a double).
inline double FieldNumberOf(std::string_view text) {
  if (text.size() > 15) return NumberOf(text);
  std::int64_t value = 0;
  for (const char c : text) {
    if (const auto digit = static_cast<unsigned>(c - '0'); digit < 10) {
      value = value * 10 + digit;
    } else if (c == ' ') {
      continue;
    } else if (field_number_detail::NeedsNumberRule(c)) {
      return NumberOf(text);
    } else {
      break;  // the number ends at any other character
    }
  }
  return static_cast<double>(value);
}

// NumberOf(text) > 0: the text is read up to its first digit that is not 0.
inline bool FieldNumberIsAboveZero(std::string_view text) {
  for (const char c : text) {
    if (c == ' ' || c == '0') continue;
    if (c >= '1' && c <= '9') return true;
    if (field_number_detail::NeedsNumberRule(c)) return NumberOf(text) > 0;
    return false;  // the number ends here
  }
  return false;
}

// NumberOf(text) == 0.
inline bool FieldNumberIsZero(std::string_view text) {
  for (const char c : text) {
    if (c == ' ' || c == '0') continue;
    if (c >= '1' && c <= '9') return false;
    if (field_number_detail::NeedsNumberRule(c)) return NumberOf(text) == 0;
    return true;  // the number ends here
  }
  return true;
}

}  // namespace quorvane
