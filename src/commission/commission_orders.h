// The commission orders file: the walk over the planet report that turns the ships docked at each
// planet, or being built there, into order lines, and the final rewrite of the last such planet's
// lines in their short form. Works on open files only, so the screens around it stay apart.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>

#include "platform/file_error.h"
#include "platform/file_slots.h"
#include "report/planet_report.h"
#include "report/ship_entry.h"
#include "report/walk_progress.h"

namespace quorvane {

enum class CommissionMode { Docked, Building };

// The ShipEntry columns a mode reads: Docked tests "No" at 62-63 and the type code at 63-64,
// Building at 20-21 and 22-23.
ShipColumns ColumnsOf(CommissionMode mode);

struct CommissionResult {
  // True only when every byte of the file was written and it replaced the old file.
  bool written = false;
  // Lines the walk wrote, and how many of them (those of the last planet that produced any) were
  // then rewritten in the short form.
  std::int64_t linesWritten = 0;
  std::int64_t shortLines = 0;
  // The file that failed (the orders, or the report when it was not read whole) and why; the old
  // orders file is then as it was.
  FileError error;
};

// Walks the whole report from record 1, reading each record once, and writes the commission
// orders to `outSlot`, an output file opened empty under `outName`. Stops at the first failed
// write and reports it. When every line is written and the report was read whole, the orders
// replace the old file (FileSlots::commit); the slot is closed in any case.
CommissionResult WriteCommissionOrders(PlanetReport& report, FileSlots& files, int outSlot,
                                       const std::string& outName, CommissionMode mode,
                                       const WalkProgress& progress = {});

}  // namespace quorvane
