// A window's whole look as one constant: where its view stands, the colours it is cleared and
// written in, its border, title and shadow. A screen keeps one WindowLook per window next to the
// code that uses it and opens it with OpenStyledWindow, so the code reads like a window table:
//
//   const WindowLook kInfoWindow{.top = 2, .left = 2, .bottom = 7, .right = 78,
//                                .text = {kLightCyan, kBlue}, .border = {kBlack, kLightGrey},
//                                .title = "\xB5 Planet Information \xC6",
//                                .titleColours = {kBlack, kLightGrey}};
//   const WindowHandle info = OpenStyledWindow(screen, kInfoWindow);
#pragma once

#include <optional>
#include <string>

#include "platform/pc_colour.h"
#include "window/screen.h"

namespace quorvane {

struct WindowLook {
  // The view on screen, rows and columns 1-based and inclusive.
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
  // The virtual buffer behind the view; every window of this program has a whole screen's.
  int bufferRows = 25;
  int bufferCols = 80;
  // The window is cleared in `clear` (the same as `text` when not given) and left set to `text`.
  std::optional<ColourPair> clear;
  ColourPair text;
  // Border style 0 (none), 1 (single line) or 2 (double line), and its colours.
  int borderStyle = 2;
  ColourPair border;
  // Written on the top border; nothing when empty.
  std::string title;
  ColourPair titleColours;
  // Every window that casts a shadow casts the recolouring one, dark grey on black.
  bool shadow = true;
};

// Opens the window and dresses it: clear colour, clear, border, shadow, title, text colour. The
// text cursor stands at row 1, column 1. Returns the handle OpenWindow gave; 0 when every handle
// is taken.
WindowHandle OpenStyledWindow(Screen& screen, const WindowLook& look);

}  // namespace quorvane
