// PC attributes to terminal colour pairs and attributes, at each colour depth.
#include "platform/colour_map.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvane {
namespace {

TEST(ColourMap, DepthFollowsTheTerminal) {
  EXPECT_EQ(ChooseColourDepth(true, 256, 65536), ColourDepth::kSixteen);
  EXPECT_EQ(ChooseColourDepth(true, 16, 256), ColourDepth::kSixteen);
  EXPECT_EQ(ChooseColourDepth(true, 16, 128), ColourDepth::kEight);
  EXPECT_EQ(ChooseColourDepth(true, 8, 64), ColourDepth::kEight);
  EXPECT_EQ(ChooseColourDepth(true, 8, 32), ColourDepth::kNone);
  EXPECT_EQ(ChooseColourDepth(false, 0, 0), ColourDepth::kNone);
}

// The curses colour numbers of PC colours 0-15 (8-15 the bright colours of a 16-colour terminal):
// the two orders differ in bits 0 and 2.
constexpr int kCursesOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

TEST(ColourMap, PcOrderToCursesOrder) {
  for (int c = 0; c < 8; ++c) EXPECT_EQ(CursesColourOf(c), kCursesOfPc[c]) << c;
}

// Every attribute gets a pair whose colours are the attribute's own colours, light grey on black
// is pair 0, and distinct colour combinations never share a pair.
TEST(ColourMap, EveryAttributeGetsItsOwnPairWithItsColours) {
  for (ColourDepth depth : {ColourDepth::kEight, ColourDepth::kSixteen}) {
    const bool sixteen = depth == ColourDepth::kSixteen;
    std::set<std::pair<int, int>> coloursOfPair[128];
    for (int a = 0; a < 256; ++a) {
      const CellLook look = LookOf(static_cast<std::uint8_t>(a), depth);
      const int fg = a & 15, bg = (a >> 4) & 7;
      ASSERT_GE(look.pair, 0);
      ASSERT_LT(look.pair, ColourPairCount(depth));
      EXPECT_EQ(look.blink, (a & 0x80) != 0) << a;
      EXPECT_FALSE(look.reverse);
      EXPECT_EQ(look.bold, !sixteen && (fg & 8)) << a;
      // With 8 colours a bright foreground is its base colour in bold.
      const int wantFg = kCursesOfPc[sixteen ? fg : fg & 7];
      const int wantBg = kCursesOfPc[bg];
      coloursOfPair[look.pair].insert({wantFg, wantBg});
      if (look.pair != 0) {
        const PairColours given = ColoursOfPair(look.pair, depth);
        EXPECT_EQ(given.foreground, wantFg) << a;
        EXPECT_EQ(given.background, wantBg) << a;
      }
    }
    for (const auto& used : coloursOfPair) EXPECT_LE(used.size(), 1u);
    EXPECT_EQ(LookOf(0x07, depth).pair, 0);
    EXPECT_EQ(LookOf(0x87, depth).pair, 0);
    if (!sixteen) {
      EXPECT_EQ(LookOf(0x0F, depth).pair, 0);  // white is light grey in bold
    }
  }
}

TEST(ColourMap, SixteenColoursUseBrightForegroundsDirectly) {
  const CellLook look = LookOf(0x0E, ColourDepth::kSixteen);                  // yellow on black
  EXPECT_EQ(ColoursOfPair(look.pair, ColourDepth::kSixteen).foreground, 11);  // bright yellow
  EXPECT_FALSE(look.bold);
}

TEST(ColourMap, WithoutColoursAttributesAlone) {
  struct Case {
    int attribute;
    bool bold, blink, reverse;
  };
  const Case cases[] = {
      {0x07, false, false, false},  // light grey on black
      {0x70, false, false, true},   // black on light grey: a light bar
      {0x30, false, false, true},   // black on cyan
      {0x17, false, false, false},  // light grey on blue
      {0x0E, true, false, false},   // yellow on black
      {0x8B, true, true, false},    // blinking light cyan on black
      {0x47, false, false, false},  // light grey on red
      {0x74, false, false, true},   // red on light grey
      {0x00, false, false, false},  // equal brightness is never reversed: black on black,
      {0x11, false, false, false},  // blue on blue,
      {0x77, false, false, false},  // light grey on light grey
      {0x08, true, false, false},   // dark grey on black: intensity outshines black
      {0x78, true, false, false},   // dark grey on light grey: and light grey
  };
  for (const auto& c : cases) {
    const CellLook look = LookOf(static_cast<std::uint8_t>(c.attribute), ColourDepth::kNone);
    EXPECT_EQ(look.pair, 0);
    EXPECT_EQ(look.bold, c.bold) << c.attribute;
    EXPECT_EQ(look.blink, c.blink) << c.attribute;
    EXPECT_EQ(look.reverse, c.reverse) << c.attribute;
  }
}

}  // namespace
}  // namespace quorvane
