/*
 * Draws a run's progress bar in a window: the constructor takes the start time from the clock, and
 * each Show turns done of total into a percentage, skips a total of zero or less, an unchanged
 * percentage and anything within kQuietFor, and otherwise redraws the whole bar and refreshes the
 * screen.
 */
#include "shell/run_progress.h"

#include <algorithm>
#include <string>
#include <utility>

#include "report/number.h"

namespace quorvane {
namespace {

constexpr char kEmptyCell = '\xB0';  // light shade
constexpr char kFullCell = '\xDB';   // full block

}  // namespace

RunProgress::RunProgress(Screen& screen, WindowHandle window, int row, int column,
                         ColourPair colours, RunClock clock)
    : screen_(screen),
      window_(window),
      row_(row),
      column_(column),
      colours_(colours),
      clock_(std::move(clock)),
      start_(clock_()) {}

void RunProgress::Show(std::int64_t done, std::int64_t total) {
  if (total <= 0) return;
  // 37 of 200 read gives 18%; a `done` past `total` shows 100.
  const int percent = static_cast<int>(std::clamp<std::int64_t>(done * 100 / total, 0, 100));
  if (percent == shown_ || clock_() - start_ < kQuietFor) return;
  if (shown_ < 0 && onFirstShow_) onFirstShow_();
  shown_ = percent;
  const int full = percent * kBarWidth / 100;
  std::string text(static_cast<std::size_t>(full), kFullCell);
  text.append(static_cast<std::size_t>(kBarWidth - full), kEmptyCell);
  text += ' ' + RightAligned(percent, 3) + '%';
  screen_.SetWindowColor(window_, colours_.fg, colours_.bg);
  screen_.LocateInWindow(window_, row_, column_);
  screen_.PrintInWindow(window_, text);
  screen_.RefreshScreen();
}

}  // namespace quorvane
