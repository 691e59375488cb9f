// PC attribute to curses colour pair and attributes.
#include "platform/colour_map.h"

#include "platform/text_attribute.h"

namespace quorvane {
namespace {

// Pairs are numbered so that light grey (7) on black (0) is pair 0: the foreground counts down
// from 7, so fg 7 gives 0.
constexpr int PairOf(int fg, int bg, ColourDepth depth) {
  return depth == ColourDepth::kSixteen ? bg * 16 + (fg ^ 7) : bg * 8 + (7 - (fg & 7));
}

}  // namespace

ColourDepth ChooseColourDepth(bool hasColours, int colours, int colourPairs) {
  if (!hasColours) return ColourDepth::kNone;
  if (colours >= 16 && colourPairs > 128) return ColourDepth::kSixteen;
  if (colours >= 8 && colourPairs >= 64) return ColourDepth::kEight;
  return ColourDepth::kNone;
}

int CursesColourOf(int pcColour) {
  constexpr int kTable[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kTable[pcColour & 7];
}

int ColourPairCount(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kSixteen:
      return 128;
    case ColourDepth::kEight:
      return 64;
    case ColourDepth::kNone:
      break;
  }
  return 0;
}

PairColours ColoursOfPair(int pair, ColourDepth depth) {
  if (depth == ColourDepth::kSixteen) {
    const int fg = (pair % 16) ^ 7;
    return {CursesColourOf(fg) + (fg & 8), CursesColourOf(pair / 16)};
  }
  return {CursesColourOf(7 - pair % 8), CursesColourOf(pair / 8)};
}

CellLook LookOf(std::uint8_t attribute, ColourDepth depth) {
  const int fg = ForegroundOf(attribute);
  const int bg = BackgroundOf(attribute);
  CellLook look;
  look.blink = Blinks(attribute);
  switch (depth) {
    case ColourDepth::kSixteen:
      look.pair = PairOf(fg, bg, depth);
      break;
    case ColourDepth::kEight:
      look.pair = PairOf(fg, bg, depth);
      look.bold = (fg & 8) != 0;
      break;
    case ColourDepth::kNone:
      // Reverse video where the background is lighter than the text, as on a light bar.
      look.bold = (fg & 8) != 0;
      look.reverse = BackgroundBrightness(attribute) > ForegroundBrightness(attribute);
      break;
  }
  return look;
}

}  // namespace quorvane
