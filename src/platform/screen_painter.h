// The bytes that bring a terminal from what it shows to the next frame: only the changed cells,
// the colour and character-set switches they need, and the cursor, all in one piece so that a
// refresh is one write. Pure: how this terminal is told each thing comes in as TerminalCodes.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/console.h"

namespace quorvane {

enum class CursorLook { kHidden, kUnderline, kBlock };

struct CursorPlace {
  int row = 0;  // 0-based
  int col = 0;
  CursorLook look = CursorLook::kHidden;
};

// How to tell the terminal each thing; every string is complete, padding included.
struct TerminalCodes {
  // From any state, sets what a PC attribute byte asks for (colours, bold, blink, reverse).
  std::array<std::string, 256> attribute;
  // The bytes that draw each code page 437 character; `alternate` ones are drawn while the
  // terminal's alternate (line-drawing) character set is on.
  struct Glyph {
    std::string bytes;
    bool alternate = false;
  };
  std::array<Glyph, 256> glyph;
  std::string alternateOn;
  std::string alternateOff;
  // Clears the whole screen in the current colours and puts the cursor top left.
  std::string clearScreen;
  std::function<std::string(int row, int col)> moveTo;  // 0-based
  // Each sets its look from any cursor state.
  std::string cursorHidden;
  std::string cursorUnderline;
  std::string cursorBlock;
  // False when writing the bottom-right cell would scroll the screen.
  bool bottomRightCell = true;
};

class ScreenPainter {
 public:
  explicit ScreenPainter(TerminalCodes codes) : codes_(std::move(codes)) {}

  // What the terminal shows is not known (at the start, after a stop or a resize): the next
  // update clears the screen and sends every cell.
  void forget() { known_ = false; }

  // The bytes that change the terminal from what it shows to `next` (which has the terminal's
  // size) and place the cursor.
  std::string update(const Frame& next, const CursorPlace& cursor);

 private:
  void moveTo(std::string& out, int row, int col);
  void draw(std::string& out, const Cell& cell);

  TerminalCodes codes_;
  bool known_ = false;
  Frame shown_;
  // The terminal's state after what was sent so far; empty when unknown.
  std::optional<int> attribute_;
  std::optional<bool> alternate_;
  std::optional<CursorLook> look_;
  int row_ = -1;  // the terminal's cursor; -1 when unknown
  int col_ = -1;
};

}  // namespace quorvane
