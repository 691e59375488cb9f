// Start-up and the main menu: the program-wide values, the main screen with its three windows, and
// the menu loop that starts the flows and ends in the hand-over to the sibling program.
#pragma once

#include <functional>
#include <string>

#include "shell/app.h"

namespace quorvane {

// A flow started from the main menu. It runs to its end, closes its own windows and files, and
// returns; the menu loop then draws the main screen afresh.
using Flow = std::function<void(App&)>;

// The flows of menu choices 1 to 3. An empty one returns straight to the menu.
struct MenuFlows {
  Flow quickBuild;   // 1
  Flow manualBuild;  // 2
  Flow commission;   // 3
};

// What the menu loop ends with: the program to run in place of this one. Every window and file is
// closed by then; clearing the display, restoring the terminal and launching are the caller's.
struct HandOver {
  std::string program;
};

// Creates the string lists, builds the line strings and fills MainMenuItems.
void PrepareProgramValues(App& app);

// PrepareProgramValues, then sets up the 25 x 80 screen. The result of the set-up is not examined,
// as the window operations ignore a screen that is not there.
void StartUp(App& app);

// Closes and reopens the three windows of the main screen and dresses them. Nothing is shown
// until the next RefreshScreen.
void DrawMainScreen(App& app);

// The main-menu loop: draws the main screen, runs the menu (always starting on item 1) and
// dispatches. Flows return here; the loop never calls itself. Returns on choice 5 or Esc.
[[nodiscard]] HandOver RunMainMenu(App& app, const MenuFlows& flows);

}  // namespace quorvane
