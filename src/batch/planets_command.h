// The planets command: every planet of the report as one row of a table on standard output, in
// CSV (RFC 4180, with a header row) or as a JSON array of objects, for spreadsheets and scripts.
// Report text is written as UTF-8; the report is only read.
#pragma once

#include <string>

#include "batch/batch_commands.h"
#include "platform/file_slots.h"

namespace quorvane {

enum class PlanetsFormat { kCsv, kJson };

struct PlanetsCommand {
  std::string report;  // code page 437, as the other commands hold names
  PlanetsFormat format = PlanetsFormat::kCsv;
};

// The table on standard output. Refuses a report as the other commands do; a write to standard
// output that fails ends the command with status 1 and says why. Success prints nothing more.
BatchOutcome RunBatchCommand(FileSlots& files, const PlanetsCommand& command);
// The same, written to the descriptor `out`.
BatchOutcome ListPlanets(FileSlots& files, const PlanetsCommand& command, int out);

}  // namespace quorvane
