#include "manual/reference_orders.h"

#include <optional>

#include "manual/manual_orders.h"
#include "orders/order_entry.h"
#include "report/report_line.h"
#include "support/config_model.h"

namespace quorvane::test {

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
    if (ComposeManualEntry(purchase, {location, key, figure, third}, model, entry)) {
      orders += std::string(entry.text()) + "\r\n";
    }
  }
  return {CompactedOrders(orders), model.bytes()};
}

}  // namespace quorvane::test
