// The text of one OrderEntry of the build orders file, which both build flows write:
//   "B " location " I" item pairs [" 0"] CR "Q" CR
// (the file adds CR LF after it), and ConvertCoordinates, which makes the location.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

// The OrderLocation: x, a blank and y, each the last two characters of its decimal form
// («12 34», «5 7»). At most five characters, held in place.
class OrderLocation {
 public:
  std::string_view text() const { return {text_.data(), size_}; }

 private:
  friend OrderLocation ConvertCoordinates(std::string_view coordinates);
  std::array<char, 5> text_{};
  std::size_t size_ = 0;
};

// The location of a Coordinates text (columns 22-26 of a LocationLine): «12,34» gives «12 34»,
// «5,7) » gives «5 7», «123,45» gives «23 45».
OrderLocation ConvertCoordinates(std::string_view coordinates);

// Starts `entry` afresh with "B " + location + " I".
void BeginOrderLine(std::string& entry, std::string_view location);
// Appends one item pair: a blank, the item number, a blank and the quantity text.
void AppendItemPair(std::string& entry, int item, std::string_view quantity);
void AppendItemPair(std::string& entry, int item, std::int64_t quantity);
// Ends the entry: the LeftoverMark " 0" when asked for, then CR "Q" CR.
void EndOrderEntry(std::string& entry, bool leftover);

}  // namespace quorvane
