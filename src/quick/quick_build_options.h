// What the player chooses for a quick build: one unit type for every planet, whether the credits
// left over buy armies, and how many armies a planet may hold at most.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "report/unit_code.h"

namespace quorvane {

struct QuickBuildOptions {
  UnitCode unit = UnitCode::Destroyer;
  int cost = 5;
  bool extraArmies = true;  // the answer to "Build Armies With Any Extra Points?"
  int maxArmies = 100;      // armies a planet may hold at most; 0 when extraArmies is off
};

// The unit menu: the nine catalogue lines, each with two blanks in front.
const std::array<std::string, 9>& QuickUnitMenuLines();

// The unit and its cost (the one the item shows in its last three characters) for a menu position
// (1-9). The position must be one the menu can return.
QuickBuildOptions OptionsForMenuPosition(int position);

// The maximum typed at the armies question: an empty answer means 100; otherwise the answer's
// number rounded to the nearest whole number, halves to the even one (text that is not a number
// reads 0).
int MaxArmiesOf(std::string_view answer);

}  // namespace quorvane
