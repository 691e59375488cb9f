// The end of a run that read the planet report and wrote files from it: the files replace their
// old ones only when the run is whole, and then all together.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/file_error.h"
#include "platform/file_slots.h"
#include "report/planet_report.h"

namespace quorvane {

// An output of a run: the slot it is being written in (0: none, nothing to commit) and the name
// it was asked for by.
struct RunOutput {
  int slot = 0;
  std::string_view name;
};

// When the report was read whole (PlanetReport::Changed), the complete outputs replace their old
// files together (FileSlots::commit); otherwise, or when that fails, none does. Every output's
// slot is closed either way. Returns the file that failed, the report or an output, and why;
// nothing when the outputs are in place.
FileError CommitRun(const PlanetReport& report, FileSlots& files,
                    std::initializer_list<RunOutput> outputs);

}  // namespace quorvane
