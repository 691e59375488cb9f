/*
 * Builds the text of one order entry piece by piece on a caller's string: ConvertCoordinates makes
 * the short location, BeginOrderLine starts the entry with it, each AppendItemPair adds one item
 * and its quantity, and EndOrderEntry closes the entry. The calls go in that order. Numbers are
 * formatted with std::to_chars into small stack buffers.
 */
#include "build/order_entry.h"

#include <charconv>

#include "report/report_line.h"

namespace quorvane {
namespace {

// Writes the last two characters of " " + the decimal form of the value, without leading
// blanks: 7 gives "7", 34 gives "34", 123 gives "23", -5 gives "-5", -12 gives "12".
char* PutCoordinate(char* out, std::int64_t value) {
  char digits[24];
  digits[0] = ' ';
  const auto [end, error] = std::to_chars(digits + 1, digits + sizeof digits, value);
  (void)error;
  // The leading blank keeps end - 2 inside the buffer for a one-digit value; for 7 it points at
  // the blank, which is skipped.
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
  // Each coordinate gives at most two characters, so with the blank the size is at most the five
  // characters text_ holds.
  location.size_ = static_cast<std::size_t>(out - location.text_.data());
  return location;
}

void BeginOrderLine(std::string& entry, std::string_view location) {
  entry.assign("B ");
  entry.append(location);
  entry.append(" I");
}

void AppendItemPair(std::string& entry, int item, std::string_view quantity) {
  char number[12];
  number[0] = ' ';
  // The upper bound holds back the last byte for the blank written after the number.
  const auto [end, error] = std::to_chars(number + 1, number + sizeof number - 1, item);
  (void)error;
  *end = ' ';
  entry.append(number, end + 1);
  entry.append(quantity);
}

void AppendItemPair(std::string& entry, int item, std::int64_t quantity) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, quantity);
  (void)error;
  // Formats the number and reuses the text overload, so both overloads produce the same pair.
  AppendItemPair(entry, item, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void EndOrderEntry(std::string& entry, bool leftover) {
  if (leftover) entry.append(" 0");
  entry.append("\rQ\r");
}

}  // namespace quorvane
