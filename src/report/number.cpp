#include "report/number.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quorvane {
namespace {

using number_detail::IsDigit;
using number_detail::IsSkipped;

// What the number rule finds in a text, as views into the text itself: the integer digits and
// the fraction digits, each with any blanks, tabs and line feeds that stand between them.
struct ScannedNumber {
  bool negative = false;
  std::string_view whole;
  std::string_view fraction;
  bool anyDigit() const { return !whole.empty() || !fraction.empty(); }
};

// Calls `digit` with each digit of a scanned run, the skipped characters left out.
template <typename Digit>
void ForEachDigit(std::string_view run, Digit digit) {
  for (char c : run) {
    if (!IsSkipped(c)) digit(c);
  }
}

ScannedNumber Scan(std::string_view text) {
  ScannedNumber result;
  std::size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && IsSkipped(text[i])) ++i;
  };
  // The digits from i on with what is skipped between them; i ends after the last digit.
  auto digits = [&]() -> std::string_view {
    skip();
    const std::size_t first = i;
    std::size_t last = i;
    for (; i < text.size() && IsDigit(text[i]); skip()) last = ++i;
    i = last;
    return text.substr(first, last - first);
  };
  skip();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    result.negative = text[i] == '-';
    ++i;
  }
  result.whole = digits();
  skip();
  if (i < text.size() && text[i] == '.') {
    ++i;
    result.fraction = digits();
  }
  return result;
}

}  // namespace

double NumberOf(std::string_view text) {
  const ScannedNumber scanned = Scan(text);
  if (!scanned.anyDigit()) return 0.0;
  // The digits go to the conversion as one text «whole.fraction», without the skipped
  // characters. A number of ordinary length is put together on the stack.
  constexpr std::size_t kOnStack = 64;
  const std::size_t size = scanned.whole.size() + 1 + scanned.fraction.size() + 1;
  char onStack[kOnStack];
  std::string onHeap;
  char* digits = onStack;
  if (size > kOnStack) {
    onHeap.resize(size);
    digits = onHeap.data();
  }
  std::size_t n = 0;
  digits[n++] = '0';  // a text that begins with the point still converts
  ForEachDigit(scanned.whole, [&](char c) { digits[n++] = c; });
  digits[n++] = '.';
  ForEachDigit(scanned.fraction, [&](char c) { digits[n++] = c; });
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits, digits + n, value, std::chars_format::fixed);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // Beyond the range of a double: a number with a whole part is held at the largest double;
    // one without is smaller than the smallest and reads 0.
    const bool hasWholePart = scanned.whole.find_first_not_of("0 \t\n") != std::string_view::npos;
    value = hasWholePart ? std::numeric_limits<double>::max() : 0.0;
  }
  return scanned.negative ? -value : value;
}

std::int64_t number_detail::WholeNumberOfScanned(std::string_view text) {
  const ScannedNumber scanned = Scan(text);
  constexpr std::uint64_t kLimit = std::numeric_limits<std::int64_t>::max();
  std::uint64_t magnitude = 0;
  bool saturated = false;
  ForEachDigit(scanned.whole, [&](char digit) {
    const std::uint64_t d = static_cast<std::uint64_t>(digit - '0');
    if (saturated || magnitude > (kLimit - d) / 10) {
      saturated = true;
      return;
    }
    magnitude = magnitude * 10 + d;
  });
  if (!saturated && !scanned.fraction.empty()) {
    // Compare the fraction with one half, digit by digit.
    char first = 0;
    bool restZero = true;
    ForEachDigit(scanned.fraction, [&](char digit) {
      if (first == 0) {
        first = digit;
      } else if (digit != '0') {
        restZero = false;
      }
    });
    const bool roundUp = first > '5' || (first == '5' && (!restZero || magnitude % 2 == 1));
    if (roundUp) {
      if (magnitude == kLimit) {
        saturated = true;
      } else {
        ++magnitude;
      }
    }
  }
  if (saturated) magnitude = kLimit;
  const auto value = static_cast<std::int64_t>(magnitude);
  return scanned.negative ? -value : value;
}

std::int64_t RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kMax = 9223372036854775807.0;
  if (value >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (value <= -kMax) return std::numeric_limits<std::int64_t>::min();
  // nearbyint rounds halves to even in the default rounding mode.
  return static_cast<std::int64_t>(std::nearbyint(value));
}

std::string DecimalText(std::int64_t value) {
  char buffer[24];
  return std::string(buffer, PutDecimal(buffer, value));
}

char* number_detail::PutLargeDecimal(char* out, std::uint64_t magnitude) {
  return std::to_chars(out, out + 20, magnitude).ptr;  // 20 digits hold every 64-bit magnitude
}

std::string RightAligned(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text.substr(text.size() - width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

}  // namespace quorvane
