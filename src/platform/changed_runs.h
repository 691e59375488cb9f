// Which cells of the terminal a refresh must send: the runs of neighbouring cells, row by row,
// that differ between what the terminal shows and the next frame.
#pragma once

#include <vector>

#include "platform/console.h"

namespace quorvane {

struct CellRun {
  int row = 0;  // 0-based
  int col = 0;  // first cell of the run
  int length = 0;
  friend bool operator==(const CellRun&, const CellRun&) = default;
};

// The changed cells of `next` against `previous`, left to right and top to bottom. When the two
// differ in size (the first frame among them), every cell of `next` is sent, one run per row.
std::vector<CellRun> ChangedRuns(const Frame& previous, const Frame& next);

}  // namespace quorvane
