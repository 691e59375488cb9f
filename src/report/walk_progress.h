// How far a walk over the planet report has got, for a screen that shows the progress of a long
// run: the walk tells its WalkProgress a few hundred times in all, however long the report, and
// once more at the end with every record read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

namespace quorvane {

using WalkProgress = std::function<void(std::int64_t recordsRead, std::int64_t recordCount)>;

// Tells a WalkProgress as a walk goes; costs one comparison a step when nobody listens.
class ProgressTicker {
 public:
  ProgressTicker(const WalkProgress& progress, std::int64_t records)
      : progress_(progress),
        records_(records),
        every_(std::max<std::int64_t>(records / 256, 1)),
        next_(progress ? every_ : std::numeric_limits<std::int64_t>::max()) {}

  // The walk is at `record`: every record before it has been read.
  void At(std::int64_t record) {
    if (record > next_) {
      progress_(std::min(record - 1, records_), records_);
      next_ = record + every_;
    }
  }
  // The walk is over: every record has been read.
  void Done() {
    if (progress_) progress_(records_, records_);
  }

 private:
  const WalkProgress& progress_;
  std::int64_t records_;
  std::int64_t every_;
  std::int64_t next_;
};

}  // namespace quorvane
