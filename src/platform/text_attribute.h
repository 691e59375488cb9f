// The PC text attribute of a character cell, read as its parts: foreground colour (bits 0-3),
// background colour (bits 4-6) and blink (bit 7); and how bright a monochrome screen shows each
// colour, which decides how a colour attribute is shown without colours.
#pragma once

#include <array>
#include <cstdint>

namespace quorvane {

constexpr int ForegroundOf(std::uint8_t attribute) {
  return attribute & 0x0F;
}

constexpr int BackgroundOf(std::uint8_t attribute) {
  return (attribute >> 4) & 0x07;
}

constexpr bool Blinks(std::uint8_t attribute) {
  return (attribute & 0x80) != 0;
}

// Brightness ranks of the eight base colours on a monochrome screen: black, blue, green, cyan,
// red, magenta, brown, light grey.
inline constexpr std::array<int, 8> kMonochromeBrightness = {0, 1, 3, 6, 2, 4, 5, 7};

// The foreground's brightness: its base colour's rank, 8 more when the intensity bit is set, so
// every bright colour outshines every base colour.
constexpr int ForegroundBrightness(std::uint8_t attribute) {
  return kMonochromeBrightness[attribute & 0x07] + (attribute & 0x08);
}

constexpr int BackgroundBrightness(std::uint8_t attribute) {
  return kMonochromeBrightness[BackgroundOf(attribute)];
}

}  // namespace quorvane
