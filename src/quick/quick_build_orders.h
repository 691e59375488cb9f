// The quick build's walk over the planet report: every LocationLine's planet is allocated with the
// run's options, and each planet that gets an order adds its entry to the build orders file.
// Works on open files only, so the screens around it stay apart.
#pragma once

#include "orders/orders_file.h"
#include "quick/quick_build_options.h"
#include "report/planet_report.h"
#include "report/walk_progress.h"

namespace quorvane {

// Walks the whole report from record 1, reading each record at most once, and appends the orders
// to `orders` (opened empty); then completes the file, which writes a single entry without its
// location, and, when the report was read whole, the orders replace the old file (CommitRun).
// Stops at the first failed write; the result names the file that failed and why, and the old
// orders file is then as it was.
OrdersFileResult WriteQuickBuildOrders(PlanetReport& report, OrdersFile& orders,
                                       const QuickBuildOptions& options,
                                       const WalkProgress& progress = {});

}  // namespace quorvane
