// The text of one OrderEntry of the build orders file, which both build flows write:
//   "B " location " I" item pairs [" 0"] CR "Q" CR
// (the file adds CR LF after it), and ConvertCoordinates, which makes the location.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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

// One OrderEntry being put together, held in place: "B " location " I" item pairs [" 0"] CR "Q"
// CR (the file adds CR LF after it). Putting an entry together allocates nothing and makes no
// call into the string library, as the walks make one for nearly every planet. The entries the
// build flows make are under 100 characters; what would reach past kCapacity is cut off.
class OrderEntry {
 public:
  static constexpr std::size_t kCapacity = 256;

  // Starts afresh with "B " + location + " I".
  void Begin(std::string_view location);
  // Appends one item pair: a blank, the item number, a blank and the quantity text.
  void AppendItemPair(int item, std::string_view quantity);
  void AppendItemPair(int item, std::int64_t quantity);
  // Ends the entry: the LeftoverMark " 0" when asked for, then CR "Q" CR.
  void End(bool leftover);
  // No entry at all, as a planet without an order has.
  void Clear() { size_ = 0; }

  std::string_view text() const { return {text_.data(), size_}; }
  bool empty() const { return size_ == 0; }

 private:
  void Put(std::string_view piece) {
    const std::size_t n = std::min(piece.size(), kCapacity - size_);
    std::memcpy(text_.data() + size_, piece.data(), n);
    size_ += n;
  }

  std::array<char, kCapacity> text_;
  std::size_t size_ = 0;
};

}  // namespace quorvane
