// How far a long run has got, shown in its processing window: a bar and the percentage of the
// report read. A run that is over within half a second shows nothing, so a short run's window
// looks as it always did; after that the bar is redrawn whenever the percentage changes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/pc_colour.h"
#include "window/screen.h"

namespace quorvane {

// Where the time of a run comes from; tests give a clock of their own.
using RunClock = std::function<std::chrono::steady_clock::time_point()>;
inline const RunClock kSteadyClock = [] { return std::chrono::steady_clock::now(); };

class RunProgress {
 public:
  static constexpr std::chrono::milliseconds kQuietFor{500};
  static constexpr int kBarWidth = 36;

  // The bar stands in `window` from (row, column) on, kBarWidth cells followed by a blank and the
  // percentage in 4 characters, in `colours`. The run starts now, by `clock`.
  RunProgress(Screen& screen, WindowHandle window, int row, int column, ColourPair colours,
              RunClock clock = kSteadyClock);

  // Called once, just before the bar is first drawn, to put anything that goes with it on the
  // screen in the same refresh.
  void onFirstShow(std::function<void()> draw) { onFirstShow_ = std::move(draw); }

  // `done` of `total` is read.
  void Show(std::int64_t done, std::int64_t total);

 private:
  Screen& screen_;
  WindowHandle window_;
  int row_;
  int column_;
  ColourPair colours_;
  RunClock clock_;
  std::chrono::steady_clock::time_point start_;
  int shown_ = -1;  // the percentage on screen; -1 while nothing is shown
  std::function<void()> onFirstShow_;
};

}  // namespace quorvane
