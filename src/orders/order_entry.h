// The text of one OrderEntry of the build orders file, which both build flows write:
//   "B " location " I" item pairs [" 0"] CR "Q" CR
// (the file adds CR LF after it), and ConvertCoordinates, which makes the location.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "report/number.h"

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
// CR (the file adds CR LF after it). The walks make one for nearly every planet, so putting an
// entry together allocates nothing: the fixed pieces are copies of known size, put in place, and
// the numbers come from PutDecimal. The entries the build flows make are under 100 characters;
// what would reach past kCapacity is cut off.
class OrderEntry {
 public:
  static constexpr std::size_t kCapacity = 256;

  // Starts afresh with "B " + location + " I".
  void Begin(std::string_view location) {
    Clear();
    Put("B ");
    Put(location);
    Put(" I");
  }
  // Appends one item pair: a blank, the item number, a blank and the quantity text.
  void AppendItemPair(int item, std::string_view quantity) {
    PutPiece<kItemRoom>([item](char* out) { return PutItem(out, item); });
    Put(quantity);
  }
  void AppendItemPair(int item, std::int64_t quantity) {
    PutPiece<kItemRoom + 20>(
        [item, quantity](char* out) { return PutDecimal(PutItem(out, item), quantity); });
  }
  // Ends the entry: the LeftoverMark " 0" when asked for, then CR "Q" CR.
  void End(bool leftover) {
    if (leftover) Put(" 0");
    Put("\rQ\r");
  }
  // No entry at all, as a planet without an order has.
  void Clear() { size_ = 0; }

  std::string_view text() const { return {text_.data(), size_}; }
  bool empty() const { return size_ == 0; }

 private:
  // A blank, the item number and a blank, as an item pair begins: at most kItemRoom characters.
  static constexpr std::size_t kItemRoom = 13;
  static char* PutItem(char* out, int item) {
    *out++ = ' ';
    out = PutDecimal(out, item);
    *out++ = ' ';
    return out;
  }

  // A piece of known size, as most are, is copied without a call once this is inlined.
  void Put(std::string_view piece) {
    if (piece.size() <= kCapacity - size_) {
      std::memcpy(text_.data() + size_, piece.data(), piece.size());
      size_ += piece.size();
    } else {
      std::memcpy(text_.data() + size_, piece.data(), kCapacity - size_);
      size_ = kCapacity;
    }
  }
  // Puts a piece of at most Room characters, which `compose` writes at the place it is given and
  // returns the end of: in place while there is room, otherwise through a copy cut off by Put.
  template <std::size_t Room, typename Compose>
  void PutPiece(Compose compose) {
    if (Room <= kCapacity - size_) {
      size_ = static_cast<std::size_t>(compose(text_.data() + size_) - text_.data());
      return;
    }
    char piece[Room];
    Put({piece, static_cast<std::size_t>(compose(piece) - piece)});
  }

  std::array<char, kCapacity> text_;
  std::size_t size_ = 0;
};

}  // namespace quorvane
