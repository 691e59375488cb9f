/*
 * Commits a run's output files together, only once the planet report was read whole, and names the
 * report or the output that failed; every slot is closed afterwards.
 */
#include "orders/run_outputs.h"

#include <string>
#include <vector>

namespace quorvane {

FileError CommitRun(const PlanetReport& report, FileSlots& files,
                    std::initializer_list<RunOutput> outputs) {
  std::vector<int> slots;
  for (const RunOutput& output : outputs) {
    if (output.slot != 0) slots.push_back(output.slot);
  }
  // A report failure is returned as it stands, and no output is committed then.
  FileError failure = report.Changed();
  if (!failure && !files.commit(slots)) {
    for (const RunOutput& output : outputs) {
      if (output.slot == files.lastFailedSlot())
        failure = {std::string(output.name), files.lastError()};
    }
  }
  for (const int slot : slots) files.close(slot);  // drops what was not committed
  return failure;
}

}  // namespace quorvane
