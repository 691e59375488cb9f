// The number rule on any text: NumberOf and WholeNumberOf agree with a reference scan written
// here from the rule itself, every result is finite and in range, and RoundHalfEven rounds to the
// nearest whole number with halves to the even one.
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "report/number.h"
#include "support/fuzz_input.h"

namespace quorvane::fuzz {
namespace {

// The rule read literally: blanks, tabs and line feeds are dropped wherever they stand; then an
// optional sign, the digits, and the digits after an optional point.
struct ReferenceNumber {
  bool negative = false;
  std::string whole;
  std::string fraction;
};

ReferenceNumber ReferenceScan(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') kept += c;
  }
  ReferenceNumber number;
  std::size_t i = 0;
  auto isDigit = [&] { return i < kept.size() && kept[i] >= '0' && kept[i] <= '9'; };
  if (i < kept.size() && (kept[i] == '+' || kept[i] == '-')) number.negative = kept[i++] == '-';
  while (isDigit()) number.whole += kept[i++];
  if (i < kept.size() && kept[i] == '.') {
    ++i;
    while (isDigit()) number.fraction += kept[i++];
  }
  return number;
}

// The whole number, halves to the even neighbour, held at the 64-bit limit.
std::int64_t ReferenceWhole(const ReferenceNumber& number) {
  constexpr auto kMax = static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max());
  unsigned __int128 magnitude = 0;
  for (char d : number.whole) {
    magnitude = magnitude * 10 + static_cast<unsigned>(d - '0');
    if (magnitude > kMax) magnitude = kMax + 1;  // beyond the limit: stays beyond
  }
  if (!number.fraction.empty()) {
    const char first = number.fraction[0];
    const bool restZero = number.fraction.find_first_not_of('0', 1) == std::string::npos;
    if (first > '5' || (first == '5' && (!restZero || magnitude % 2 == 1))) ++magnitude;
  }
  if (magnitude > kMax) magnitude = kMax;
  const auto value = static_cast<std::int64_t>(magnitude);
  return number.negative ? -value : value;
}

// The nearest double, as the C library converts decimal text; beyond the range of a double the
// rule holds the largest one.
double ReferenceValue(const ReferenceNumber& number) {
  if (number.whole.empty() && number.fraction.empty()) return 0.0;
  const std::string text = "0" + number.whole + "." + number.fraction;
  double value = std::strtod(text.c_str(), nullptr);
  if (std::isinf(value)) value = DBL_MAX;
  return number.negative ? -value : value;
}

void CheckRounding(double value) {
  const std::int64_t rounded = RoundHalfEven(value);
  if (!(std::fabs(value) < 4e18)) return;  // held at the limits; checked by the scan above
  const double distance = std::fabs(static_cast<double>(rounded) - value);
  Check(distance <= 0.5, "RoundHalfEven gives the nearest whole number");
  if (distance == 0.5) Check(rounded % 2 == 0, "RoundHalfEven takes the even one of two");
}

}  // namespace

void FuzzOne(FuzzInput& in) {
  std::setlocale(LC_NUMERIC, "C");  // strtod reads the point as the decimal point
  const std::string_view text = in.rest();
  const ReferenceNumber reference = ReferenceScan(text);

  const double value = NumberOf(text);
  Check(std::isfinite(value), "NumberOf is finite");
  Check(value == ReferenceValue(reference), "NumberOf agrees with the reference scan");
  Check(WholeNumberOf(text) == ReferenceWhole(reference),
        "WholeNumberOf agrees with the reference scan");
  CheckRounding(value);
}

}  // namespace quorvane::fuzz
