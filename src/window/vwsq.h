// Setting up the screen and opening windows: each call checks the buffer size first and then
// creates the screen or the window through the window library.
#pragma once

#include "window/screen.h"

namespace quorvane {

// Sets up the rows x cols screen. err: 0 ok; -1 rows or cols outside 1..255 or the buffer too
// large; otherwise the code of CreateScreen (1, 2, 3).
void InitScreen(Screen& screen, int rows, int cols, int& err);

// Opens a window with a vrows x vcols buffer and its view at screen rows top..bottom and
// columns left..right (1-based). err: 0 ok; -1 vrows or vcols outside 1..255 or the buffer too
// large, with h left unchanged; otherwise the code of CreateWindow (1..4).
void OpenWindow(Screen& screen, int vrows, int vcols, int top, int left, int bottom, int right,
                WindowHandle& h, int& err);

}  // namespace quorvane
