#include "window/vwsq.h"

#include <cstdint>

namespace quorvane {

// Buffers come from the ordinary allocator, so no memory has to be made available first: the
// size check alone precedes the creation.

void InitScreen(Screen& screen, int rows, int cols, int& err) {
  std::int32_t bytes = 0;
  Screen::WindowMemoryNeeded(rows, cols, bytes, err);
  if (err != 0) return;
  screen.CreateScreen(rows, cols, err);
}

void OpenWindow(Screen& screen, int vrows, int vcols, int top, int left, int bottom, int right,
                WindowHandle& h, int& err) {
  std::int32_t bytes = 0;
  Screen::WindowMemoryNeeded(vrows, vcols, bytes, err);
  if (err != 0) return;
  screen.CreateWindow(vrows, vcols, top, left, bottom, right, h, err);
}

}  // namespace quorvane
