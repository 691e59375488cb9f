// The quick build's walk over the planet report: every LocationLine's planet is allocated with the
// run's options, and each planet that gets an order adds its entry to the build orders file.
// Works on open files only, so the screens around it stay apart.
#pragma once

#include <cstdint>
#include <system_error>

#include "platform/file_slots.h"
#include "quick/quick_build_options.h"
#include "report/planet_report.h"

namespace quorvane {

struct QuickBuildResult {
  // True only when every byte of the file was written (and flushed).
  bool written = false;
  // Order entries written.
  std::int64_t entries = 0;
  // Why writing failed, when it did.
  std::error_code error;
};

// Walks the whole report from record 1 and writes the orders to `outSlot`, an output file opened
// empty. Stops at the first failed write and reports it; the caller closes the file.
QuickBuildResult WriteQuickBuildOrders(PlanetReport& report, FileSlots& files, int outSlot,
                                       const QuickBuildOptions& options);

}  // namespace quorvane
