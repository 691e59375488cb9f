// The one way this program reads a number out of report columns or typed text, and the one way
// it turns a value into a whole number (halves go to the even neighbour).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

// Blanks, tabs and line feeds are skipped wherever they stand ("1 2" reads 12); then an optional
// sign, digits and an optional decimal fraction are read up to the first other character. Text
// without digits reads 0.
double NumberOf(std::string_view text);

namespace number_detail {
// The characters the number rule skips wherever they stand, and its digits.
constexpr bool IsSkipped(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// WholeNumberOf for texts that are not digits and blanks alone, or longer than 18 characters.
std::int64_t WholeNumberOfScanned(std::string_view text);
}  // namespace number_detail

// The number of the text rounded to a whole number, halves to the even neighbour. Worked out on
// the digits themselves, so it is exact however many digits there are; values beyond the 64-bit
// range are held at its limits.
//
// Report columns nearly always hold digits and blanks alone, and the walks read some from every
// planet: such a text is its digits, read straight on here (18 characters cannot hold a number
// beyond the 64-bit range). Anything else goes to the full rule.
inline std::int64_t WholeNumberOf(std::string_view text) {
  if (text.size() > 18) return number_detail::WholeNumberOfScanned(text);
  std::int64_t value = 0;
  for (char c : text) {
    if (number_detail::IsDigit(c)) {
      value = value * 10 + (c - '0');
    } else if (!number_detail::IsSkipped(c)) {
      return number_detail::WholeNumberOfScanned(text);
    }
  }
  return value;
}

// Rounds a computed value to a whole number, halves to the even neighbour.
std::int64_t RoundHalfEven(double value);

// The decimal digits of a value, with a leading minus sign when negative.
std::string DecimalText(std::int64_t value);

// The text right-aligned in `width` characters: blanks in front of a shorter text, only the last
// `width` characters of a longer one.
std::string RightAligned(std::string_view text, std::size_t width);
inline std::string RightAligned(std::int64_t value, std::size_t width) {
  return RightAligned(DecimalText(value), width);
}

}  // namespace quorvane
