#include "report/number.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quorvane {
namespace {

// What the number rule finds in a text, before it becomes a value.
struct ScannedNumber {
  bool negative = false;
  std::string whole;     // integer digits, leading zeros dropped
  std::string fraction;  // digits after the decimal point
  bool anyDigit = false;
};

bool IsSkipped(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

ScannedNumber Scan(std::string_view text) {
  ScannedNumber result;
  std::size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && IsSkipped(text[i])) ++i;
  };
  skip();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    result.negative = text[i] == '-';
    ++i;
  }
  for (skip(); i < text.size() && IsDigit(text[i]); skip()) {
    if (!(result.whole.empty() && text[i] == '0')) result.whole += text[i];
    result.anyDigit = true;
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (skip(); i < text.size() && IsDigit(text[i]); skip()) {
      result.fraction += text[i];
      result.anyDigit = true;
      ++i;
    }
  }
  return result;
}

}  // namespace

double NumberOf(std::string_view text) {
  const ScannedNumber scanned = Scan(text);
  if (!scanned.anyDigit) return 0.0;
  std::string digits = scanned.whole.empty() ? "0" : scanned.whole;
  if (!scanned.fraction.empty()) digits += "." + scanned.fraction;
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) value = std::numeric_limits<double>::max();
  return scanned.negative ? -value : value;
}

std::int64_t WholeNumberOf(std::string_view text) {
  const ScannedNumber scanned = Scan(text);
  constexpr std::uint64_t kLimit = std::numeric_limits<std::int64_t>::max();
  std::uint64_t magnitude = 0;
  bool saturated = false;
  for (char digit : scanned.whole) {
    const std::uint64_t d = static_cast<std::uint64_t>(digit - '0');
    if (magnitude > (kLimit - d) / 10) {
      saturated = true;
      break;
    }
    magnitude = magnitude * 10 + d;
  }
  if (!saturated && !scanned.fraction.empty()) {
    // Compare the fraction with one half, digit by digit.
    const char first = scanned.fraction[0];
    const bool restZero = scanned.fraction.find_first_not_of('0', 1) == std::string::npos;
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
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)error;
  return std::string(buffer, end);
}

std::string RightAligned(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text.substr(text.size() - width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

}  // namespace quorvane
