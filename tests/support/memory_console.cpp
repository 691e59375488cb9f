/*
 * Stores each presented frame and cursor state instead of drawing them, and counts presents;
 * rowText reads a whole 1-based row through FrameText.
 */
#include "support/memory_console.h"

#include "support/screen_assertions.h"

namespace quorvane::test {

void MemoryConsole::present(const Frame& frame) {
  frame_ = frame;
  ++presents_;
}

void MemoryConsole::setCursor(int row, int col, bool visible, int size) {
  cursor_ = CursorState{row, col, visible, size};
}

std::string MemoryConsole::rowText(int row) const {
  return FrameText(frame_, row, 1, frame_.cols);
}

}  // namespace quorvane::test
