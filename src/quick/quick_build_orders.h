// The quick build's walk over the planet report: every LocationLine's planet is allocated with the
// run's options, and each planet that gets an order adds its entry to the build orders file.
// Works on open files only, so the screens around it stay apart.
#pragma once

#include "orders/orders_file.h"
#include "quick/quick_build_options.h"
#include "report/planet_report.h"

namespace quorvane {

// Walks the whole report from record 1, reading each record at most once, and appends the orders
// to `orders` (opened empty); then finishes the file, which rewrites a single entry without its
// location. Stops at the first failed write; the result names the file and the reason then.
OrdersFileResult WriteQuickBuildOrders(PlanetReport& report, OrdersFile& orders,
                                       const QuickBuildOptions& options);

}  // namespace quorvane
