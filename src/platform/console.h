// The display seen through PC eyes: a grid of (code page 437 character, attribute byte) cells that
// the window library composes and hands over whole, plus the hardware cursor and the bell.
#pragma once

#include <cstdint>
#include <vector>

namespace quorvane {

// One character cell: a code page 437 character and a PC text attribute
// (foreground bits 0-3, background bits 4-6, blink bit 7).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A whole screen of cells, row by row.
struct Frame {
  int rows = 0;
  int cols = 0;
  std::vector<Cell> cells;

  Frame() = default;
  Frame(int r, int c) : rows(r), cols(c), cells(static_cast<std::size_t>(r) * c) {}
  Cell& at(int row, int col) { return cells[static_cast<std::size_t>(row) * cols + col]; }
  const Cell& at(int row, int col) const {
    return cells[static_cast<std::size_t>(row) * cols + col];
  }
};

class Console {
 public:
  virtual ~Console() = default;
  // Shows a composed frame. Only the window library's RefreshScreen calls it.
  virtual void present(const Frame& frame) = 0;
  // Places the hardware cursor (0-based screen position). size is the cursor height in scan lines
  // of an 8-line cell: 0 hides it, 1-2 is a thin underline, 3 and more a block.
  virtual void setCursor(int row, int col, bool visible, int size) = 0;
  // Sounds the bell (character 7 sent to the console).
  virtual void bell() = 0;
};

}  // namespace quorvane
