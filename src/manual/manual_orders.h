// The manual-build writer: the walk over the planet report that turns each planet's stored
// PurchaseRecord into an OrderEntry of the build orders file and keeps the planet's permanent
// items in taldrex.cfg. It works on open files only, so the planet orders screen and the command
// line share it.
#pragma once

#include <string>
#include <string_view>

#include "orders/config_file.h"
#include "orders/order_entry.h"
#include "orders/orders_file.h"
#include "orders/permanent_items.h"
#include "report/planet_report.h"
#include "report/walk_progress.h"

namespace quorvane {

// What an entry needs of a planet besides its PurchaseLine.
struct ManualPlanet {
  std::string_view location;         // the OrderLocation
  std::string_view locationKey;      // columns 21-27 of the LocationLine
  std::string_view planetFigure;     // columns 64-66 of the PlanetLine, as they stand
  std::string_view thirdLineFigure;  // columns 64-66 of the line after the LocationLine
};

// ComposeManualEntry: the planet's entry, composed into `entry` from its PurchaseLine; false (and
// `entry` empty) when the planet has nothing to build, which is when the credits used (columns
// 50-53) are not above 0. Every field above 0 but the credits used (8) and the starting credits
// (11) gives an item pair; the LeftoverMark follows when field 11 minus field 8 is 2 or more.
// Fields marked "P" are stored in `items` (field 11 with them); a planet with none stored has its
// record released.
bool ComposeManualEntry(std::string_view purchaseLine, const ManualPlanet& planet,
                        PermanentItems& items, OrderEntry& entry);

struct ManualOrdersResult {
  OrdersFileResult orders;
  // The file that failed (the orders file, taldrex.cfg, or the report when it was not read
  // whole) and why; neither the orders file nor taldrex.cfg has changed then.
  FileError error;

  bool ok() const { return !error; }
};

// WriteManualOrders, once the orders file is open and taldrex.cfg is open (ConfigFile::Open):
// walks the report from record 1 to its end, reading each record once, and appends an entry for
// every planet (found by its LocationLine) whose PurchaseLine, the line before the first "Ex" line
// from 5 records after the LocationLine on, has one. A planet whose block no "Ex" line closes has
// none. Stops at the first failed write of the orders file. Then completes the orders file
// (CompactSingleEntry) and the new taldrex.cfg, and only when both are complete and the report was
// read whole do they replace the old files, together: one run, one outcome.
ManualOrdersResult WriteManualOrders(PlanetReport& report, OrdersFile& orders, ConfigFile& config,
                                     const WalkProgress& progress = {});

}  // namespace quorvane
