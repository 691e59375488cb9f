#include "quick/allocate_planet.h"

#include <cstdint>

#include "orders/order_entry.h"

namespace quorvane {
namespace {

constexpr int kArmyCost = 2;
constexpr int kArmy = ToInt(UnitCode::Army);

// A planet without a starbase spends at most its planet figure, one less when its location figure
// differs. A figure of 0 (blank) gives no cap rather than a division by zero.
int CappedBudget(const PlanetFigures& planet) {
  const int budget = planet.credits;
  const int figure = planet.planetFigure;
  if (figure == 0 || budget / figure < 1 || planet.starbase) return budget;
  return planet.locationFigure == figure ? figure : figure - 1;
}

}  // namespace

QuickOrder AllocatePlanet(const PlanetFigures& planet, const QuickBuildOptions& options) {
  const int budget = CappedBudget(planet);
  const int cost = options.cost;
  const int maxArmies = options.maxArmies;
  QuickOrder order{.unit = ToInt(options.unit)};

  order.quantity = cost > 0 ? budget / cost : 0;
  if (order.quantity < 1) {
    // The chosen unit is not affordable: with extra armies wanted the credits buy armies instead.
    if (!options.extraArmies) return {};
    order.quantity = budget / kArmyCost;
    if (order.quantity < 1) return {};
    order.unit = kArmy;
  }

  if (order.unit == kArmy) {
    if (planet.armies + order.quantity >= maxArmies) {
      order.quantity = maxArmies - planet.armies;
      if (order.quantity < 1) return {};
      order.leftover = budget - kArmyCost * order.quantity > 2;
    }
  } else if (options.extraArmies) {
    int extra = budget % cost / kArmyCost;
    if (extra >= 1) {
      if (planet.armies + extra >= maxArmies) {
        extra = maxArmies - planet.armies;
        order.leftover = budget - (cost * order.quantity + kArmyCost * extra) > 1;
      }
      order.armyPair = extra >= 1;
      if (order.armyPair) order.extraArmies = extra;
    }
  } else {
    order.leftover = budget - cost * order.quantity > 1;
  }
  order.ordered = true;
  return order;
}

bool ComposeQuickEntry(const QuickOrder& order, std::string_view orderLocation, OrderEntry& entry) {
  entry.Clear();
  if (!order.ordered) return false;
  entry.Begin(orderLocation);
  entry.AppendItemPair(order.unit, std::int64_t{order.quantity});
  if (order.armyPair) entry.AppendItemPair(kArmy, std::int64_t{order.extraArmies});
  entry.End(order.leftover);
  return true;
}

}  // namespace quorvane
