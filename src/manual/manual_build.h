// Main-menu choice 2, the manual build: the planet report is asked for, then the planet orders
// screen walks it planet by planet. The player buys units for each planet (stored in the
// planet's PurchaseLine when the player tabs back), moves on with Down and Up, and ends with Esc
// (back to the menu) or Enter (the build orders file and taldrex.cfg are written).
#pragma once

#include "shell/app.h"

namespace quorvane {

// Runs the whole manual build and returns to the main menu with its windows and every file
// closed.
void RunManualBuild(App& app);

}  // namespace quorvane
