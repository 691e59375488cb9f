// Encoding a refresh.
#include "platform/screen_painter.h"

#include "platform/changed_runs.h"

namespace quorvane {

std::string ScreenPainter::update(const Frame& next, const CursorPlace& cursor) {
  std::string out;
  if (!known_) {
    // Clear in the colours of the empty screen; every cell is then sent all the same, so no cell
    // is left to whatever a terminal makes of a clear.
    const Cell blank;
    out += codes_.attribute[blank.attr];
    out += codes_.alternateOff;
    out += codes_.clearScreen;
    attribute_ = blank.attr;
    alternate_ = false;
    look_.reset();
    row_ = col_ = 0;
    shown_ = Frame();
    known_ = true;
  }

  for (const CellRun& run : ChangedRuns(shown_, next)) {
    int length = run.length;
    const bool lastRow = run.row == next.rows - 1;
    if (!codes_.bottomRightCell && lastRow && run.col + length == next.cols) --length;
    if (length <= 0) continue;
    moveTo(out, run.row, run.col);
    for (int c = run.col; c < run.col + length; ++c) draw(out, next.at(run.row, c));
    col_ += length;
    // At the right margin the cursor's place depends on the terminal: ask again next time.
    if (col_ >= next.cols) row_ = col_ = -1;
  }
  // Leave the line-drawing set, so nothing written outside a refresh comes out as lines.
  if (alternate_ != false && !codes_.alternateOff.empty()) {
    out += codes_.alternateOff;
    alternate_ = false;
  }
  shown_ = next;

  if (look_ != cursor.look) {
    switch (cursor.look) {
      case CursorLook::kHidden:
        out += codes_.cursorHidden;
        break;
      case CursorLook::kUnderline:
        out += codes_.cursorUnderline;
        break;
      case CursorLook::kBlock:
        out += codes_.cursorBlock;
        break;
    }
    look_ = cursor.look;
  }
  if (cursor.look != CursorLook::kHidden) moveTo(out, cursor.row, cursor.col);
  return out;
}

void ScreenPainter::moveTo(std::string& out, int row, int col) {
  if (row == row_ && col == col_) return;
  out += codes_.moveTo(row, col);
  row_ = row;
  col_ = col;
}

void ScreenPainter::draw(std::string& out, const Cell& cell) {
  if (attribute_ != cell.attr) {
    out += codes_.attribute[cell.attr];
    attribute_ = cell.attr;
    // Resetting the attributes leaves the line-drawing set on some terminals and not on others.
    if (alternate_ == true) alternate_.reset();
  }
  const TerminalCodes::Glyph& glyph = codes_.glyph[cell.ch];
  if (alternate_ != glyph.alternate) {
    out += glyph.alternate ? codes_.alternateOn : codes_.alternateOff;
    alternate_ = glyph.alternate;
  }
  out += glyph.bytes;
}

}  // namespace quorvane
