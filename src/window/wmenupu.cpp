/*
 * Runs a pick-list loop on an open window. It saves the window's colour, cursor size and scroll
 * flag, shows the view from buffer row 1 with scrolling and the cursor off, then redraws the whole
 * list and reads one key per pass until Enter, Esc or a hot key ends it. The up and down lambdas
 * move `current` and `top` together and move the view by one row only when `current` leaves it.
 * The saved colour is put back after each highlighted line, and the scroll flag and cursor size on
 * return.
 */
#include "window/wmenupu.h"

#include <algorithm>

namespace quorvane {

int PickListMenu(Screen& screen, Keyboard& keyboard, WindowHandle h,
                 std::span<const std::string> list, int hiFg, int hiBg, std::string_view hotKeys) {
  int fg = 0, bg = 0, cursorSize = 0, scroll = 0, viewRows = 0, viewCols = 0;
  screen.GetWindowColor(h, fg, bg);
  screen.GetWindowCursor(h, cursorSize);
  screen.GetWindowScroll(h, scroll);
  screen.GetWindowViewSize(h, viewRows, viewCols);
  const int count = static_cast<int>(list.size());

  int current = 1;
  int top = 1;  // list position shown in the view's first row
  screen.SetWindowView(h, 1, 1);
  screen.SetWindowScroll(h, 0);
  screen.SetWindowCursor(h, 0);

  auto up = [&] {
    if (current > 1) {
      --current;
      if (top > current) {
        --top;
        screen.SetWindowView(h, top, 1);
      }
    }
  };
  auto down = [&] {
    if (current < count) {
      ++current;
      // top + viewRows - 1 is the list position in the view's last row. For example, with viewRows
      // 5 and top 1, moving current from 5 to 6 makes top 2.
      if (top + viewRows - 1 < current) {
        ++top;
        screen.SetWindowView(h, top, 1);
      }
    }
  };

  // The whole list is drawn after every key, so the highlight always fills the view's width.
  auto draw = [&] {
    for (int p = 1; p <= count; ++p) {
      std::string line = list[p - 1];
      line.resize(static_cast<std::size_t>(viewCols), ' ');
      screen.LocateInWindow(h, p, 1);
      if (p == current) {
        screen.SetWindowColor(h, hiFg, hiBg);
        screen.PrintLineInWindow(h, line);
        screen.SetWindowColor(h, fg, bg);
      } else {
        screen.PrintLineInWindow(h, line);
      }
    }
    screen.RefreshScreen();
  };

  for (bool finished = false; !finished;) {
    draw();
    const std::string key = keyboard.readKey();
    // Only one-byte keys are looked up; extended keys arrive as two bytes and never match a hot
    // key.
    const std::size_t hot = key.size() == 1 ? hotKeys.find(key[0]) : std::string_view::npos;
    // With hotKeys "123" and a list of two entries, '2' gives hot 1 and chooses entry 2, while '3'
    // (hot 2) is not below count and falls through to the switch.
    if (hot != std::string_view::npos && static_cast<int>(hot) < count) {
      current = static_cast<int>(hot) + 1;  // shown lit and in view, as if moved to and chosen
      if (current < top || current > top + viewRows - 1) {
        // The entry is shown in the view's last row, or the view starts at 1 when it is near the
        // list's start. For example, viewRows 5 and current 8 give top 4, showing entries 4..8.
        top = std::max(1, current - viewRows + 1);
        screen.SetWindowView(h, top, 1);
      }
      draw();
      finished = true;
      continue;
    }
    switch (KeyOf(key)) {
      case Key::kEnter:
        // An empty list offers nothing to choose.
        if (count == 0) current = 0;
        finished = true;
        break;
      case Key::kEsc:
        current = 0;
        finished = true;
        break;
      case Key::kCtrlE:
      case Key::kUp:
      case Key::kShiftTab:
        up();
        break;
      case Key::kTab:
      case Key::kCtrlX:
      case Key::kDown:
        down();
        break;
      default:
        break;
    }
  }

  // The colour needs no restoring here: draw sets it back to fg, bg after each highlighted line.
  screen.SetWindowScroll(h, scroll);
  screen.SetWindowCursor(h, cursorSize);
  return current;
}

}  // namespace quorvane
