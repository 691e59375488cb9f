// A cell's attribute read as its parts, and the brightness ranks of the colours.
#include "platform/text_attribute.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/pc_colour.h"

namespace quorvane {
namespace {

TEST(TextAttribute, Parts) {
  struct Case {
    std::uint8_t attribute;
    int fg, bg;
    bool blink;
  };
  const Case cases[] = {
      {0x07, kLightGrey, kBlack, false}, {0x8B, kLightCyan, kBlack, true},
      {0x4E, kYellow, kRed, false},      {0xF0, kBlack, kLightGrey, true},
      {0x7F, kWhite, kLightGrey, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ForegroundOf(c.attribute), c.fg) << int{c.attribute};
    EXPECT_EQ(BackgroundOf(c.attribute), c.bg) << int{c.attribute};
    EXPECT_EQ(Blinks(c.attribute), c.blink) << int{c.attribute};
  }
}

TEST(TextAttribute, MonochromeRanksTheColoursByBrightness) {
  std::vector<int> colours = {kBlack, kBlue, kGreen, kCyan, kRed, kMagenta, kBrown, kLightGrey};
  std::sort(colours.begin(), colours.end(), [](int a, int b) {
    return BackgroundBrightness(static_cast<std::uint8_t>(a << 4)) <
           BackgroundBrightness(static_cast<std::uint8_t>(b << 4));
  });
  EXPECT_EQ(colours,
            (std::vector<int>{kBlack, kBlue, kRed, kGreen, kMagenta, kBrown, kCyan, kLightGrey}));
  for (int colour = 0; colour < 8; ++colour) {
    // As a foreground a colour ranks as it does as a background; intensity lifts it above all.
    const auto onBlack = static_cast<std::uint8_t>(colour);
    EXPECT_EQ(ForegroundBrightness(onBlack), BackgroundBrightness(onBlack << 4)) << colour;
    EXPECT_EQ(ForegroundBrightness(onBlack | 0x08), BackgroundBrightness(onBlack << 4) + 8)
        << colour;
  }
  EXPECT_EQ(ForegroundBrightness(0x8F), 15);  // blink does not count
}

}  // namespace
}  // namespace quorvane
