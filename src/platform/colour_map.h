// PC text attributes on a terminal: how the attribute byte (foreground bits 0-3, background bits
// 4-6, blink bit 7) becomes a curses colour pair and attributes, for terminals of 16, 8 or no
// colours. Pure functions; the terminal backend applies them.
#pragma once

#include <cstdint>

namespace quorvane {

enum class ColourDepth {
  kNone,     // attributes only
  kEight,    // 8 colours: bright foregrounds are the base colour in bold
  kSixteen,  // 16 foreground colours
};

// The depth to use for a terminal with these capabilities.
ColourDepth ChooseColourDepth(bool hasColours, int colours, int colourPairs);

// The curses colour number of PC colour 0-7 (the two orders differ in bits 0 and 2).
int CursesColourOf(int pcColour);

// Colour pairs used at a depth, pair 0 (light grey on black, the terminal's fixed pair) included.
int ColourPairCount(ColourDepth depth);

struct PairColours {
  int foreground;  // curses colour numbers; 8-15 are the bright colours
  int background;
};
// The colours to give pair 1 .. ColourPairCount - 1.
PairColours ColoursOfPair(int pair, ColourDepth depth);

struct CellLook {
  int pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};
CellLook LookOf(std::uint8_t attribute, ColourDepth depth);

}  // namespace quorvane
