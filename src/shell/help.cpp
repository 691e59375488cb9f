#include "shell/help.h"

#include <span>

#include "window/window_look.h"
#include "window/wmenupu.h"

namespace quorvane {

namespace {

// Cleared blue on black, written light cyan on black.
const WindowLook kHelpWindow{.top = 6,
                             .left = 8,
                             .bottom = 14,
                             .right = 60,
                             .clear = ColourPair{kBlue, kBlack},
                             .text = {kLightCyan, kBlack},
                             .border = {kBlack, kLightGrey},
                             .title = " Help ",
                             .titleColours = {kBlack, kLightGrey}};

}  // namespace

void ShowHelp(App& app) {
  Screen& s = app.screen;
  const WindowHandle h = OpenStyledWindow(s, kHelpWindow);

  app.HelpLines = {"  Key functions:", " ", "  Tab Key........... Tab between windows",
                   "  Return Key........ Complete the process",
                   "  Esc Key........... Return to previous menu",
                   "  P Key............. Permanent item to build",
                   "  Arrow keys........ Scroll windows", "  F1 Key............ Help window",
                   // The keys that go to another planet, in the row the window has to spare.
                   "  F2 PgUp PgDn Home End.. Go to a planet"};

  // The highlight has the window's own text colours, so the selection is invisible and the list
  // reads as plain text; the arrow keys only move that invisible selection. The result is unused.
  PickListMenu(s, app.keyboard, h, std::span<const std::string>(app.HelpLines), kHelpWindow.text.fg,
               kHelpWindow.text.bg);
  s.CloseWindow(h);
}

}  // namespace quorvane
