// The one way this program reads a number out of report columns or typed text, and the one way
// it turns a value into a whole number (halves go to the even neighbour).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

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
// WholeNumberOf for texts the reading below does not finish.
std::int64_t WholeNumberOfScanned(std::string_view text);

// What each character does to the value WholeNumberOf has read so far: a digit multiplies it by
// ten and adds itself, a skipped character multiplies it by one and adds nothing. Any other
// character has scale 0: the reading ends there.
struct DigitStep {
  std::uint8_t scale = 0;
  std::uint8_t digit = 0;
};
inline constexpr std::array<DigitStep, 256> kDigitSteps = [] {
  std::array<DigitStep, 256> steps{};
  for (int c = 0; c < 256; ++c) {
    const char character = static_cast<char>(c);
    if (IsDigit(character)) {
      steps[static_cast<std::size_t>(c)] = {10, static_cast<std::uint8_t>(c - '0')};
    } else if (IsSkipped(character)) {
      steps[static_cast<std::size_t>(c)] = {1, 0};
    }
  }
  return steps;
}();
// Where the reading ends at a sign or a decimal point, the full rule decides; at any other
// character the number ends in front of it.
constexpr bool IsSignOrPoint(char c) {
  return c == '+' || c == '-' || c == '.';
}

// The number of a text of digits and skipped characters, up to the first other character, into
// `value`; false when that character is a sign or a decimal point, where the full rule decides.
// At most 18 characters, so that the value cannot leave the 64-bit range. Digits and blanks take
// the same path through the loop, a step from a table: where a column's blanks end and its digits
// begin changes from planet to planet, and a processor cannot guess a branch on that.
inline bool ReadPlainDigits(std::string_view text, std::int64_t& value) {
  value = 0;
  for (const char c : text) {
    const DigitStep step = kDigitSteps[static_cast<std::uint8_t>(c)];
    if (step.scale == 0) return !IsSignOrPoint(c);
    value = value * step.scale + step.digit;
  }
  return true;
}

// WholeNumberOf for the N characters from `at` on, N at most 9. While they are digits and blanks,
// as they nearly always are, each takes the same few steps without a branch (the product of the
// scales stays above 0); any other character sends the text to the full rule.
template <std::size_t N>
[[gnu::always_inline]] inline std::int64_t WholeNumberOfColumns(std::string_view::iterator at) {
  static_assert(N <= 9, "the product of the scales stays in 32 bits");
  std::int64_t value = 0;
  std::uint32_t scales = 1;
  [&]<std::size_t... I>(std::index_sequence<I...>) {  // the steps one after the other
    ((scales *= kDigitSteps[static_cast<std::uint8_t>(at[I])].scale,
      value = value * kDigitSteps[static_cast<std::uint8_t>(at[I])].scale +
              kDigitSteps[static_cast<std::uint8_t>(at[I])].digit),
     ...);
  }
  (std::make_index_sequence<N>{});
  if (scales == 0) [[unlikely]] {
    return WholeNumberOfScanned({at, at + N});
  }
  return value;
}
}  // namespace number_detail

// The number of the text rounded to a whole number, halves to the even neighbour. Worked out on
// the digits themselves, so it is exact however many digits there are; values beyond the 64-bit
// range are held at its limits.
//
// Report columns nearly always hold digits and blanks, at times followed by another character
// («7)» of a coordinate), and the walks read several from every planet: such a text is read
// straight on here (ReadPlainDigits). A sign or a decimal point, and a longer text, go to the full
// rule.
inline std::int64_t WholeNumberOf(std::string_view text) {
  std::int64_t value = 0;
  if (text.size() <= 18 && number_detail::ReadPlainDigits(text, value)) return value;
  return number_detail::WholeNumberOfScanned(text);
}

// WholeNumberOf(text) for a text of a field N characters wide: read with the steps laid out when
// it has all N, as a field of a whole record does. The walks read a few such fields of every
// planet, so this is always inlined: a call would cost as much as the reading.
template <std::size_t N>
[[gnu::always_inline]] inline std::int64_t WholeNumberOfWidth(std::string_view text) {
  if (text.size() == N) return number_detail::WholeNumberOfColumns<N>(text.begin());
  return WholeNumberOf(text);
}

// Rounds a computed value to a whole number, halves to the even neighbour.
std::int64_t RoundHalfEven(double value);

// The decimal digits of a value, with a leading minus sign when negative.
std::string DecimalText(std::int64_t value);

namespace number_detail {
// "00" to "99" one after the other: the two digits of n are at 2n.
inline constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();
// The two digits of n (below 100) at `out`.
inline void PutDigitPair(char* out, std::uint64_t n) {
  out[0] = kDigitPairs[2 * n];
  out[1] = kDigitPairs[2 * n + 1];
}
// PutDecimal for magnitudes of 10,000 and more.
char* PutLargeDecimal(char* out, std::uint64_t magnitude);
}  // namespace number_detail

// Writes the text DecimalText gives at `out` (at most 20 characters) and returns its end. The
// walks write a few small numbers for every planet: below 10,000 a number is written from the
// table of digit pairs, without a call or a loop.
inline char* PutDecimal(char* out, std::int64_t value) {
  auto magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0 - magnitude;  // also right for the most negative value
  }
  if (magnitude < 10) {
    *out = static_cast<char>('0' + magnitude);
    return out + 1;
  }
  if (magnitude < 100) {
    number_detail::PutDigitPair(out, magnitude);
    return out + 2;
  }
  if (magnitude < 1000) {
    *out = static_cast<char>('0' + magnitude / 100);
    number_detail::PutDigitPair(out + 1, magnitude % 100);
    return out + 3;
  }
  if (magnitude < 10000) {
    number_detail::PutDigitPair(out, magnitude / 100);
    number_detail::PutDigitPair(out + 2, magnitude % 100);
    return out + 4;
  }
  return number_detail::PutLargeDecimal(out, magnitude);
}

// The text right-aligned in `width` characters: blanks in front of a shorter text, only the last
// `width` characters of a longer one.
std::string RightAligned(std::string_view text, std::size_t width);
inline std::string RightAligned(std::int64_t value, std::size_t width) {
  return RightAligned(DecimalText(value), width);
}

}  // namespace quorvane
