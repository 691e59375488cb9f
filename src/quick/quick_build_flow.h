// Main-menu choice 1, quick build: the planet report and build orders questions, the unit menu,
// the extra-armies and maximum-armies questions, and the run that writes one order entry for
// every planet that can buy something. Always ends back in the main menu with every file closed.
#pragma once

#include <optional>
#include <string>

#include "quick/quick_build_options.h"
#include "shell/app.h"
#include "shell/run_progress.h"

namespace quorvane {

// What the questions hand to the run: the report is open in slot 1, the orders file in slot 2,
// and the unit window and the last question's window are still on screen.
struct QuickBuildSetUp {
  std::string reportName;
  std::string ordersName;
  QuickBuildOptions options;
  WindowHandle unitWindow = 0;
  WindowHandle questionWindow = 0;  // 0 when no question was asked
};

// Asks every question of the quick build. Nothing when the user backs out; every window of the
// questions and every file is closed then, and the orders file stays on disk, empty.
std::optional<QuickBuildSetUp> AskQuickBuildSetUp(App& app);

// Writes the build orders, rewrites a file of a single entry without its location, and ends with
// the bell; a failed write is reported in a message window instead. Nothing is drawn meanwhile.
// Closes every file and the set-up's windows before it returns.
void RunQuickBuildOrders(App& app, const QuickBuildSetUp& setUp,
                         const RunClock& clock = kSteadyClock);

// The whole of choice 1: the questions, then the run.
void RunQuickBuild(App& app);

}  // namespace quorvane
