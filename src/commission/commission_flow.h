// Main-menu choice 3, fleet commissioning: the three questions (source report, destination file,
// docked or building) and the run that writes the commission orders with a small window on
// screen. Always ends back in the main menu with every file closed.
#pragma once

#include <optional>
#include <string>

#include "commission/commission_orders.h"
#include "shell/app.h"
#include "shell/run_progress.h"

namespace quorvane {

// What the set-up hands to the run: the report is open in slot 1, the destination in slot 2, and
// the mode dialog is still on screen.
struct CommissionSetUp {
  std::string sourceName;
  std::string destinationName;
  CommissionMode mode = CommissionMode::Docked;
  WindowHandle modeDialog = 0;
};

// Asks for the source report, the destination file and the mode. Nothing when the user backs
// out; every window of the set-up is closed and every file then.
std::optional<CommissionSetUp> AskCommissionSetUp(App& app);

// Closes the mode dialog, shows the processing window, writes the commission orders file and
// ends with the beep. A failed write is reported in a message window instead. A run that lasts
// longer than half a second by `clock` shows in the window how much of the report it has read;
// keys typed while it works are dropped. Closes every file and its window before it returns.
void RunCommission(App& app, const CommissionSetUp& setUp, const RunClock& clock = kSteadyClock);

// The whole of choice 3: the set-up, then the run.
void SetUpCommission(App& app);

}  // namespace quorvane
