// Comparing two frames cell by cell.
#include "platform/changed_runs.h"

namespace quorvane {

std::vector<CellRun> ChangedRuns(const Frame& previous, const Frame& next) {
  std::vector<CellRun> runs;
  // With different sizes every cell counts as changed, and the || short-circuits, so previous.at
  // is never read outside the smaller frame.
  const bool all = previous.rows != next.rows || previous.cols != next.cols;
  for (int r = 0; r < next.rows; ++r) {
    int c = 0;
    while (c < next.cols) {
      auto changed = [&](int col) { return all || !(previous.at(r, col) == next.at(r, col)); };
      if (!changed(c)) {
        ++c;
        continue;
      }
      const int start = c;
      while (c < next.cols && changed(c)) ++c;
      runs.push_back({r, start, c - start});
    }
  }
  return runs;
}

}  // namespace quorvane
