// What a quick build orders for one planet: as many units of the chosen type as its credits buy
// (a planet without a starbase spends at most its planet figure), armies from what is left up to
// the maximum per planet, and a mark when credits stay unspent.
#pragma once

#include <string_view>

#include "orders/order_entry.h"
#include "quick/quick_build_options.h"

namespace quorvane {

// The figures of a planet block the allocation reads, each the whole number of its columns (0 when
// blank): from the PlanetLine, the LocationLine, the CreditsLine two records after it and the
// SuLine three records after it.
struct PlanetFigures {
  int credits = 0;         // AvailableCredits of the CreditsLine: the budget
  int planetFigure = 0;    // PlanetLine columns 64-66
  int locationFigure = 0;  // LocationLine columns 64-66
  bool starbase = false;   // "starbase" from column 63 of the SuLine
  int armies = 0;          // ArmyCount of the SuLine
  friend bool operator==(const PlanetFigures&, const PlanetFigures&) = default;
};

// A planet's order: `quantity` units of `unit`, then `extraArmies` armies when `armyPair` is set,
// then the leftover mark when `leftover` is set. `ordered` is false when the planet gets nothing.
struct QuickOrder {
  bool ordered = false;
  int unit = 0;
  int quantity = 0;
  bool armyPair = false;
  int extraArmies = 0;
  bool leftover = false;
  friend bool operator==(const QuickOrder&, const QuickOrder&) = default;
};

// Integer arithmetic throughout, divisions truncated toward zero. A planet figure of 0 (blank
// columns) puts no cap on the budget.
QuickOrder AllocatePlanet(const PlanetFigures& planet, const QuickBuildOptions& options);

// ComposeQuickEntry: the planet's entry, composed into `entry` in the build orders form: the
// order's item pair, the army pair " 9 armies" when there is one, and the LeftoverMark when set.
// False (and `entry` empty) when the planet gets no order.
bool ComposeQuickEntry(const QuickOrder& order, std::string_view orderLocation, OrderEntry& entry);

}  // namespace quorvane
