// The help window of the planet orders screen: eight fixed lines naming its keys, shown until the
// user leaves with Enter or Esc.
#pragma once

#include "shell/app.h"

namespace quorvane {

// Opens the help window, fills app.HelpLines, runs the list until Enter or Esc and closes the
// window. The caller's field editor redraws the screen when it starts again.
void ShowHelp(App& app);

}  // namespace quorvane
