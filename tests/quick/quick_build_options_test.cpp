// The unit menu of the quick build and the answers to its two questions.

#include "quick/quick_build_options.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane {
namespace {

// Position p reads row p - 1 of the table, so position 1 must give Destroyer at 5 and position 9
// Battery at 20, each with its menu line exactly as shown.
TEST(QuickUnitMenu, EachPositionGivesItsUnitAndTheCostItsLineShows) {
  const struct {
    const char* line;
    UnitCode unit;
    int cost;
  } menu[] = {
      {"   Destroyer  ...........    5 ", UnitCode::Destroyer, 5},
      {"   Cruiser    ...........   15 ", UnitCode::Cruiser, 15},
      {"   Battleship ...........   45 ", UnitCode::Battleship, 45},
      {"   Scout      ...........   15 ", UnitCode::Scout, 15},
      {"   Transport  ...........    5 ", UnitCode::Transport, 5},
      {"   ETAC       ...........   20 ", UnitCode::Etac, 20},
      {"   Starbase   ...........   50 ", UnitCode::Starbase, 50},
      {"   Army       ...........    2 ", UnitCode::Army, 2},
      {"   Battery    ...........   20 ", UnitCode::Battery, 20},
  };
  // Checked first so the loop over positions 1 to 9 cannot index past either list.
  ASSERT_EQ(QuickUnitMenuLines().size(), std::size(menu));
  for (int position = 1; position <= 9; ++position) {
    SCOPED_TRACE(position);
    const auto& item = menu[position - 1];
    EXPECT_EQ(QuickUnitMenuLines()[position - 1], item.line);
    const QuickBuildOptions options = OptionsForMenuPosition(position);
    EXPECT_EQ(options.unit, item.unit);
    EXPECT_EQ(options.cost, item.cost);
  }
}

// The cases show halves rounded to the even neighbour, so "12.5" gives 12 and "13.5" gives 14;
// blanks inside are skipped, so "1 2" is 12; letters after the digits stop them and a leading
// letter gives 0; only the empty answer means 100, while a lone blank gives 0.
TEST(MaxArmiesOf, EmptyMeansOneHundredOtherTextItsRoundedNumber) {
  const struct {
    const char* answer;
    int max;
  } cases[] = {
      {"", 100},   {"50", 50},  {"0", 0},       {"12.5", 12}, {"13.5", 14}, {"0.5", 0},
      {"1.5", 2},  {"2.51", 3}, {" 7 ", 7},     {"-3", -3},   {"abc", 0},   {"x12", 0},
      {"12x", 12}, {" ", 0},    {"9999", 9999}, {"1 2", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(MaxArmiesOf(c.answer), c.max) << '"' << c.answer << '"';
}

}  // namespace
}  // namespace quorvane
