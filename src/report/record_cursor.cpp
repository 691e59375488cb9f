/*
 * Walks the report one run at a time; Read replaces the run in hand.
 */
#include "report/record_cursor.h"

#include <algorithm>

namespace quorvane {

void RecordCursor::FillAfterRun() {
  // Taken before Read, which resets first_ and run_.
  const std::int64_t next = Number();
  if (run_ != end_) {
    // Copies the 87 characters of the used-up run's last record, without its CR LF.
    std::copy_n(end_ - kReportRecordLength, previous_.size(), previous_.begin());
    hasPrevious_ = true;
  }
  Read(next);
}

void RecordCursor::Read(std::int64_t n) {
  const std::string_view run = report_.ReadRecords(n);
  first_ = n;
  run_ = at_ = run.data();
  end_ = run_ + run.size();  // empty at the end of the report
}

}  // namespace quorvane
