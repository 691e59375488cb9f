// Program entry: runs a command given on the command line; without one takes the terminal over,
// runs start-up and the main menu, and on the hand-over gives the terminal back and replaces this
// process by the sibling program.

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "batch/command_line.h"
#include "commission/commission_flow.h"
#include "manual/manual_build.h"
#include "platform/file_slots.h"
#include "platform/launch.h"
#include "platform/terminal.h"
#include "quick/quick_build_flow.h"
#include "shell/app.h"
#include "shell/main_menu.h"
#include "window/screen.h"

namespace {

// The flows behind main-menu choices 1 to 3, in the one place where every layer is at hand.
quorvane::MenuFlows ProgramFlows() {
  quorvane::MenuFlows flows;
  flows.quickBuild = quorvane::RunQuickBuild;
  flows.manualBuild = quorvane::RunManualBuild;
  flows.commission = quorvane::SetUpCommission;
  return flows;
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = quorvane::RunCommandLine(argc, argv)) return *status;

  std::string handOverTo;
  try {
    quorvane::Terminal terminal;
    quorvane::FileSlots files;
    quorvane::Screen screen(terminal.console());
    quorvane::App app(screen, terminal.keyboard(), files);

    quorvane::StartUp(app);
    handOverTo = quorvane::RunMainMenu(app, ProgramFlows()).program;

    // The loop has closed every window and file; give the terminal back, cleared.
    files.closeAll();
    terminal.restore();
  } catch (const std::exception& e) {
    (void)std::fprintf(stderr, "QUORVANE: %s\n", e.what());
    return 1;
  }

  const std::string reason = quorvane::ReplaceProcessWith(handOverTo);
  // Reached only when the launch failed.
  (void)std::fprintf(stderr, "QUORVANE: fatal error: cannot start %s: %s\n", handOverTo.c_str(),
                     reason.c_str());
  return 1;
}
