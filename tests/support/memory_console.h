// A Console that keeps what it is given instead of drawing it: the last frame, the cursor, and
// how often a frame was presented and the bell rang. Screen tests assert on it.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"

namespace quorvane::test {

class MemoryConsole : public Console {
 public:
  struct CursorState {
    int row = 0;  // 0-based screen position, as the window library hands it over
    int col = 0;
    bool visible = false;
    int size = 0;
  };

  void present(const Frame& frame) override;
  void setCursor(int row, int col, bool visible, int size) override;
  void bell() override { ++bells_; }

  // The last presented frame (empty before the first present).
  const Frame& frame() const { return frame_; }
  const CursorState& cursor() const { return cursor_; }
  int presents() const { return presents_; }
  int bells() const { return bells_; }

  // The cell at 1-based (row, col) of the last frame.
  const Cell& cell(int row, int col) const { return frame_.at(row - 1, col - 1); }
  // One whole row (1-based) of the last frame as UTF-8 text, for messages and quick checks.
  std::string rowText(int row) const;

 private:
  Frame frame_;
  CursorState cursor_;
  int presents_ = 0;
  int bells_ = 0;
};

// A MemoryConsole that also keeps the screen as it stood when the bell last rang, and how many
// frames had been shown by then: what a run that ends with the bell left on screen.
class BellConsole : public MemoryConsole {
 public:
  void bell() override {
    MemoryConsole::bell();
    atBell = frame();
    presentsAtBell = presents();
  }
  Frame atBell;
  int presentsAtBell = 0;
};

// Keeps every frame presented as well, to follow how a run shows its progress.
class RunConsole : public BellConsole {
 public:
  void present(const Frame& frame) override {
    BellConsole::present(frame);
    presented.push_back(frame);
  }
  std::vector<Frame> presented;
};

// A clock for runs that show progress: it moves on by `step` each time it is read, from 0.
inline std::function<std::chrono::steady_clock::time_point()> SteppingClock(
    std::chrono::milliseconds step) {
  return [now = std::chrono::steady_clock::time_point{}, step]() mutable {
    const auto then = now;
    now += step;
    return then;
  };
}

}  // namespace quorvane::test
