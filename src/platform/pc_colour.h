// The sixteen PC text colours by name, in the order of the attribute byte's colour bits, so a
// window's colours read as they are said: {kYellow, kBlack} is yellow on black.
#pragma once

namespace quorvane {

enum PcColour : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

// A foreground colour that blinks: the window operations take foregrounds 16-31 as the blinking
// forms of 0-15.
constexpr int Blinking(PcColour colour) {
  return colour + 16;
}

// A foreground and background pair, as every window operation takes them.
struct ColourPair {
  int fg = kLightGrey;
  int bg = kBlack;
  friend bool operator==(const ColourPair&, const ColourPair&) = default;
};

}  // namespace quorvane
