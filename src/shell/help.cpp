#include "shell/help.h"

#include <span>

#include "window/vwsq.h"
#include "window/wmenupu.h"

namespace quorvane {

void ShowHelp(App& app) {
  Screen& s = app.screen;
  WindowHandle h = 0;
  OpenWindow(s, 25, 80, 6, 8, 14, 60, h, app.err);
  s.SetWindowColor(h, 1, 0);
  s.ClearWindow(h);
  s.SetWindowColor(h, 11, 0);  // light cyan on black for the text
  s.SetWindowBorder(h, 2, 0, 7);
  s.SetWindowShadow(h, kRecolourShadow, 8, 0);
  s.SetWindowTitle(h, " Help ", 0, 7);

  app.HelpLines = {"  Key functions:",
                   " ",
                   "  Tab Key........... Tab between windows",
                   "  Return Key........ Complete the process",
                   "  Esc Key........... Return to previous menu",
                   "  P Key............. Permanent item to build",
                   "  Arrow keys........ Scroll windows",
                   "  F1 Key............ Help window"};

  // The highlight has the window's own text colours, so the selection is invisible and the list
  // reads as plain text; the arrow keys only move that invisible selection. The result is unused.
  PickListMenu(s, app.keyboard, h, std::span<const std::string>(app.HelpLines), 11, 0);
  s.CloseWindow(h);
}

}  // namespace quorvane
