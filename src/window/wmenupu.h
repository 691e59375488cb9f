// The pick-list menu: the entries of a list shown one per row in a window, one of them
// highlighted, moved with the arrow keys and chosen with Enter.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "window/screen.h"

namespace quorvane {

// Shows list in window h (from its first row, each entry padded or cut to the view width) and
// lets the user pick one. Up, Shift-Tab and Ctrl-E move up; Down, Tab and Ctrl-X move down; the
// highlight (hiFg, hiBg) does not wrap and the view scrolls a line at a time to keep it visible.
// Returns the 1-based position of the entry chosen with Enter, or 0 for Esc (and for Enter on an
// empty list). The window stays open with the list drawn; its colour, scroll flag and cursor
// size are as before. A key that is the n-th character of `hotKeys` chooses entry n at once (the
// main menu's digits), when the list has that many entries.
int PickListMenu(Screen& screen, Keyboard& keyboard, WindowHandle h,
                 std::span<const std::string> list, int hiFg, int hiBg,
                 std::string_view hotKeys = {});

}  // namespace quorvane
