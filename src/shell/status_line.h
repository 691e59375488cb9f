// The screen's bottom row, row 25, which no window of the main screen or of the flows uses: the
// main menu says there what the last run wrote, until the next key, and a long run shows its
// progress there. A terminal of 24 rows does not show it; nothing else moves.
#pragma once

#include <string>

#include "shell/app.h"
#include "shell/run_progress.h"

namespace quorvane {

// Shows app.LastRun on the bottom row, if there is one, and clears it. Returns the window it
// stands in (0: nothing to show), for the caller to close at the next key.
WindowHandle ShowRunNote(App& app);

// The progress of a long run on the bottom row: "Writing NAME" and the bar, which appears only
// once the run has lasted half a second (RunProgress). Closed when the object goes.
class StatusProgress {
 public:
  StatusProgress(App& app, const std::string& fileName, const RunClock& clock = kSteadyClock);
  ~StatusProgress();
  StatusProgress(const StatusProgress&) = delete;
  StatusProgress& operator=(const StatusProgress&) = delete;

  // `done` of `total` records of the report are read.
  void Show(std::int64_t done, std::int64_t total);

 private:
  App& app_;
  WindowHandle window_;
  RunProgress progress_;
};

}  // namespace quorvane
