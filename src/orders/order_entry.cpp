#include "orders/order_entry.h"

#include "report/number.h"
#include "report/report_line.h"

namespace quorvane {
namespace {

// Writes the last two characters of " " + the decimal form of the value, without leading
// blanks: 7 gives "7", 34 gives "34", 123 gives "23", -5 gives "-5", -12 gives "12".
char* PutCoordinate(char* out, std::int64_t value) {
  if (value >= 0 && value < 100) return PutDecimal(out, value);  // nearly every coordinate
  char digits[24];
  digits[0] = ' ';
  const char* end = PutDecimal(digits + 1, value);
  const char* from = end - 2;
  if (*from == ' ') ++from;
  while (from != end) *out++ = *from++;
  return out;
}

}  // namespace

OrderLocation ConvertCoordinates(std::string_view coordinates) {
  const CoordinatePair xy = ParseCoordinates(coordinates);
  OrderLocation location;
  char* out = PutCoordinate(location.text_.data(), xy.x);
  *out++ = ' ';
  out = PutCoordinate(out, xy.y);
  location.size_ = static_cast<std::size_t>(out - location.text_.data());
  return location;
}

}  // namespace quorvane
