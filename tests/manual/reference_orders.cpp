/*
 * Builds reference orders text and taldrex.cfg bytes by walking the report from record 1. At each
 * LocationLine it gathers the location, key, figures and the PurchaseLine that FindPurchaseLine
 * finds from the record before. ReferenceManualEntry then turns that line's fields into one order
 * entry and saves the permanent items into the ConfigModel. Each non-empty entry is appended with
 * CRLF, and the whole text is compacted at the end.
 */
#include "manual/reference_orders.h"

#include <algorithm>
#include <optional>

#include "manual/manual_orders.h"
#include "orders/order_entry.h"
#include "report/number.h"
#include "report/purchase_record.h"
#include "report/report_line.h"
#include "support/config_model.h"

namespace quorvane::test {
namespace {

// The planet's entry composed field by field with the number rule, as the writer has always done
// it: every field of the PurchaseLine, as it stands, is read with NumberOf.
bool ReferenceManualEntry(std::string_view purchaseLine, const ManualPlanet& planet,
                          PermanentItems& items, OrderEntry& entry) {
  entry.Clear();
  bool marker = false;
  // A number above zero in columns 50-53 marks a stored record; without one no entry is begun, and
  // the planet's record is released below.
  if (NumberOf(Field(purchaseLine, 50, 4)) > 0) {
    const ConfigPlanet record{planet.locationKey, planet.planetFigure};
    entry.Begin(planet.location);
    double value[kPurchaseFieldCount + 1] = {};
    for (int k = 1; k <= kPurchaseFieldCount; ++k) {
      const std::string_view field = PurchaseField(purchaseLine, k);
      value[k] = NumberOf(field);
      if (!(value[k] > 0)) continue;
      if (k != kCreditsUsedField && k != kStartingCreditsField) {
        std::string_view quantity = Field(field, 3, 4);
        quantity.remove_prefix(std::min(quantity.find_first_not_of(' '), quantity.size()));
        entry.AppendItemPair(k, quantity);
      }
      // Only a full-width field ending in P is permanent; the first such item is saved with true,
      // each later one with false.
      if (k != kCreditsUsedField && field.size() == kPurchaseFieldWidth && field.back() == 'P') {
        items.SavePermanentItem(record, k, field, !marker);
        marker = true;
      }
      // The starting credits are saved only after some permanent item has been saved earlier in
      // this loop.
      if (k == kStartingCreditsField && marker) items.SavePermanentItem(record, k, field, false);
    }
    // The flag passed tells whether at least 2 credits are left after the credits used.
    entry.End(value[kStartingCreditsField] - value[kCreditsUsedField] >= 2);
  }
  if (!marker) items.ReleasePlanetRecord(planet.locationKey, planet.thirdLineFigure);
  return !entry.empty();
}

}  // namespace

ReferenceOrders ReferenceManualOrders(PlanetReport& planets, std::string config) {
  ConfigModel model(std::move(config));
  model.Open();
  std::string orders;
  OrderEntry entry;
  for (std::int64_t n = 1;; ++n) {
    const std::string line(planets.ReadLine(n));
    if (planets.AtEnd()) break;
    if (KindOf(line) != ReportLineKind::LocationLine) continue;
    const std::string location(
        ConvertCoordinates(Coordinates(line, CoordinatesSpan::OrdersFile)).text());
    const std::string key(LocationKey(line));
    const std::string figure =
        n > 1 ? std::string(PlanetFigure(planets.ReadLine(n - 1), PlanetFigureSpan::OrdersFile))
              : "   ";
    const std::string third(ThirdLineFigure(planets.ReadLine(n + 1)));
    const std::optional<std::int64_t> purchaseLine = FindPurchaseLine(planets, n - 1);
    const std::string purchase(purchaseLine ? planets.ReadLine(*purchaseLine) : "");
    if (ReferenceManualEntry(purchase, {location, key, figure, third}, model, entry)) {
      orders += std::string(entry.text()) + "\r\n";
    }
  }
  return {CompactedOrders(orders), model.bytes()};
}

}  // namespace quorvane::test
