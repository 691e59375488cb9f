/*
 * Opens a window with OpenWindow and dresses it from a WindowLook in a fixed order: clear colour,
 * clear, border, shadow, title, text colour.
 */
#include "window/window_look.h"

#include "window/vwsq.h"

namespace quorvane {

WindowHandle OpenStyledWindow(Screen& screen, const WindowLook& look) {
  WindowHandle h = 0;
  int err = 0;  // a failed open leaves h at 0, which the calls below ignore
  OpenWindow(screen, look.bufferRows, look.bufferCols, look.top, look.left, look.bottom, look.right,
             h, err);
  if (h == 0) return 0;
  // ClearWindow blanks the buffer in the colour set just before it. The text colour is set last,
  // so the cleared cells keep `clear` and later prints use `text`.
  const ColourPair clear = look.clear.value_or(look.text);
  screen.SetWindowColor(h, clear.fg, clear.bg);
  screen.ClearWindow(h);
  screen.SetWindowBorder(h, look.borderStyle, look.border.fg, look.border.bg);
  if (look.shadow) screen.SetWindowShadow(h, kRecolourShadow, kDarkGrey, kBlack);
  if (!look.title.empty()) {
    screen.SetWindowTitle(h, look.title, look.titleColours.fg, look.titleColours.bg);
  }
  screen.SetWindowColor(h, look.text.fg, look.text.bg);
  return h;
}

}  // namespace quorvane
