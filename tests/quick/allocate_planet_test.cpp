// The allocation of one planet, worked out on its figures: the credit cap, the chosen unit, armies
// from what is left, army orders for planets that cannot afford the unit, and the leftover mark.

#include "quick/allocate_planet.h"

#include <gtest/gtest.h>

#include <string>

#include "orders/unit_catalogue.h"

namespace quorvane {
namespace {

constexpr bool kYes = true;
constexpr bool kNo = false;

// The options the unit menu gives for a unit, with the two answers.
QuickBuildOptions Options(UnitCode unit, bool extraArmies, int maxArmies = 100) {
  int position = 1;
  while (kUnitCatalogue.at(position - 1).code != unit) ++position;
  QuickBuildOptions options = OptionsForMenuPosition(position);
  options.extraArmies = extraArmies;
  options.maxArmies = maxArmies;
  return options;
}

std::string EntryOf(const QuickOrder& order) {
  OrderEntry entry;
  entry.Begin("left from the planet before");
  EXPECT_EQ(ComposeQuickEntry(order, "12 34", entry), order.ordered);
  return std::string(entry.text());
}

struct AllocationCase {
  const char* name;
  QuickBuildOptions options;
  PlanetFigures planet;
  const char* entry;  // the order line without its CR "Q" CR; empty for no order
};

class Allocation : public ::testing::TestWithParam<AllocationCase> {};

TEST_P(Allocation, GivesTheEntry) {
  const AllocationCase& c = GetParam();
  const std::string expected = *c.entry ? std::string(c.entry) + "\rQ\r" : "";
  EXPECT_EQ(EntryOf(AllocatePlanet(c.planet, c.options)), expected);
}

// Unless a case says otherwise: 10 armies on the planet, no starbase, at most 100 armies.
PlanetFigures Planet(int credits, int planetFigure, int locationFigure) {
  return {.credits = credits,
          .planetFigure = planetFigure,
          .locationFigure = locationFigure,
          .armies = 10};
}
PlanetFigures WithStarbase(PlanetFigures planet) {
  planet.starbase = true;
  return planet;
}
PlanetFigures WithArmies(PlanetFigures planet, int armies) {
  planet.armies = armies;
  return planet;
}

using enum UnitCode;

const AllocationCase kWorkedExamples[] = {
    {"BelowTheCap", Options(Battleship, kYes), Planet(100, 120, 50), "B 12 34 I 3 2 9 5"},
    {"CappedToThePlanetFigure", Options(Battleship, kYes), Planet(200, 120, 120),
     "B 12 34 I 3 2 9 15"},
    {"CappedBelowThePlanetFigure", Options(Battleship, kYes), Planet(200, 120, 50),
     "B 12 34 I 3 2 9 14"},
    {"StarbaseLiftsTheCap", Options(Battleship, kYes), WithStarbase(Planet(200, 120, 50)),
     "B 12 34 I 3 4 9 10"},
    {"NoExtraArmiesMarksTheLeftover", Options(Battleship, kNo), Planet(100, 120, 50),
     "B 12 34 I 3 2 0"},
    {"UnaffordableUnitBuysArmies", Options(Battleship, kYes), Planet(30, 120, 50),
     "B 12 34 I 9 15"},
    {"ArmyOrderHeldToTheMaximum", Options(Army, kYes), WithArmies(Planet(30, 120, 50), 95),
     "B 12 34 I 9 5 0"},
};
INSTANTIATE_TEST_SUITE_P(WorkedExamples, Allocation, ::testing::ValuesIn(kWorkedExamples),
                         [](const auto& info) { return std::string(info.param.name); });

const AllocationCase kEdgeCases[] = {
    // Nothing to spend.
    {"BudgetZero", Options(Destroyer, kYes), Planet(0, 120, 50), ""},
    {"BudgetOne", Options(Destroyer, kYes), Planet(1, 120, 50), ""},
    {"BudgetOneArmy", Options(Army, kYes), Planet(1, 120, 50), ""},
    {"BudgetOneNoArmies", Options(Destroyer, kNo), Planet(1, 120, 50), ""},
    {"NegativeCredits", Options(Destroyer, kYes), Planet(-40, 120, 50), ""},
    // Without extra armies an unaffordable unit gives nothing, however rich the planet.
    {"NoArmiesUnaffordableUnit", Options(Starbase, kNo), Planet(49, 120, 50), ""},
    {"NoArmiesUnaffordableAfterTheCap", Options(Starbase, kNo), Planet(900, 40, 50), ""},
    {"UnaffordableAfterTheCapBuysArmies", Options(Starbase, kYes), Planet(100, 40, 50),
     "B 12 34 I 9 19"},
    // A maximum of 0: no army pair, army orders dropped.
    {"MaximumZeroDropsThePair", Options(Battleship, kYes, 0), Planet(100, 120, 50),
     "B 12 34 I 3 2 0"},
    {"MaximumZeroDropsArmyOrders", Options(Battleship, kYes, 0), Planet(30, 120, 50), ""},
    {"MaximumZeroDropsChosenArmies", Options(Army, kYes, 0), Planet(30, 120, 50), ""},
    // Armies already at or above the maximum: the unit stays, the leftover mark from 2 credits.
    {"AtTheMaximum", Options(Battleship, kYes), WithArmies(Planet(100, 120, 50), 100),
     "B 12 34 I 3 2 0"},
    {"AboveTheMaximum", Options(Battleship, kYes), WithArmies(Planet(100, 120, 50), 120),
     "B 12 34 I 3 2 0"},
    {"AtTheMaximumTwoCreditsLeft", Options(Battleship, kYes), WithArmies(Planet(92, 120, 50), 100),
     "B 12 34 I 3 2 0"},
    {"AtTheMaximumOneCreditLeft", Options(Battleship, kYes), WithArmies(Planet(91, 120, 50), 100),
     "B 12 34 I 3 2"},
    {"ArmiesUpToTheMaximum", Options(Battleship, kYes), WithArmies(Planet(100, 120, 50), 97),
     "B 12 34 I 3 2 9 3 0"},
    {"ArmiesJustBelowTheMaximum", Options(Battleship, kYes), WithArmies(Planet(100, 120, 50), 94),
     "B 12 34 I 3 2 9 5"},
    {"AtTheMaximumArmyOrderDropped", Options(Army, kYes), WithArmies(Planet(30, 120, 50), 100), ""},
    // Army orders: the leftover mark takes more than 2 credits.
    {"ArmyOrderTwoCreditsLeft", Options(Army, kYes), WithArmies(Planet(12, 120, 50), 95),
     "B 12 34 I 9 5"},
    {"ArmyOrderFourCreditsLeft", Options(Army, kYes), WithArmies(Planet(14, 120, 50), 95),
     "B 12 34 I 9 5 0"},
    {"ArmyOrderFillsToTheMaximum", Options(Army, kYes), WithArmies(Planet(30, 120, 50), 85),
     "B 12 34 I 9 15"},
    // Without extra armies the leftover mark takes more than 1 credit.
    {"NoArmiesOneCreditLeft", Options(Battleship, kNo), Planet(91, 120, 50), "B 12 34 I 3 2"},
    {"NoArmiesTwoCreditsLeft", Options(Battleship, kNo), Planet(92, 120, 50), "B 12 34 I 3 2 0"},
    {"OneCreditLeftBuysNoArmies", Options(Destroyer, kYes), Planet(41, 120, 50), "B 12 34 I 1 8"},
    {"BatteryCodeTen", Options(Battery, kYes), Planet(45, 120, 50), "B 12 34 I 10 2 9 2"},
    // The cap at exactly the planet figure.
    {"BudgetIsThePlanetFigure", Options(Battleship, kYes), Planet(120, 120, 120),
     "B 12 34 I 3 2 9 15"},
    {"BudgetIsThePlanetFigureOtherLocationFigure", Options(Battleship, kYes), Planet(120, 120, 50),
     "B 12 34 I 3 2 9 14"},
    {"BudgetJustBelowThePlanetFigure", Options(Battleship, kYes), Planet(119, 120, 50),
     "B 12 34 I 3 2 9 14"},
    // A blank planet figure puts no cap on the credits.
    {"BlankPlanetFigure", Options(Battleship, kYes), Planet(200, 0, 50), "B 12 34 I 3 4 9 10"},
};
INSTANTIATE_TEST_SUITE_P(EdgeCases, Allocation, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane
