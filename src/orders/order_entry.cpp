#include "orders/order_entry.h"

#include <charconv>

#include "report/report_line.h"

namespace quorvane {
namespace {

// Writes the last two characters of " " + the decimal form of the value, without leading
// blanks: 7 gives "7", 34 gives "34", 123 gives "23", -5 gives "-5", -12 gives "12".
char* PutCoordinate(char* out, std::int64_t value) {
  if (value >= 0 && value < 100) {  // nearly every coordinate: its own digits
    if (value >= 10) *out++ = static_cast<char>('0' + value / 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
  }
  char digits[24];
  digits[0] = ' ';
  const auto [end, error] = std::to_chars(digits + 1, digits + sizeof digits, value);
  (void)error;
  const char* from = end - 2;
  if (*from == ' ') ++from;
  while (from != end) *out++ = *from++;
  return out;
}

// A blank, the item number and a blank, as an item pair begins, at `out`; returns its end. Room
// for kItemRoom characters.
constexpr std::size_t kItemRoom = 13;
char* PutItem(char* out, int item) {
  *out++ = ' ';
  out = std::to_chars(out, out + kItemRoom - 2, item).ptr;
  *out++ = ' ';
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

void OrderEntry::Begin(std::string_view location) {
  Clear();
  Put("B ");
  Put(location);
  Put(" I");
}

void OrderEntry::AppendItemPair(int item, std::string_view quantity) {
  char number[kItemRoom];
  Put({number, static_cast<std::size_t>(PutItem(number, item) - number)});
  Put(quantity);
}

void OrderEntry::AppendItemPair(int item, std::int64_t quantity) {
  char pair[kItemRoom + 20];
  char* out = PutItem(pair, item);
  out = std::to_chars(out, pair + sizeof pair, quantity).ptr;
  Put({pair, static_cast<std::size_t>(out - pair)});
}

void OrderEntry::End(bool leftover) {
  Put(leftover ? std::string_view(" 0\rQ\r") : std::string_view("\rQ\r"));
}

}  // namespace quorvane
