#include "commission/commission_flow.h"

#include "platform/keyboard.h"
#include "report/planet_report.h"
#include "shell/file_dialogs.h"
#include "window/vwsq.h"
#include "window/winput.h"

namespace quorvane {
namespace {

// The mode question: every allowed letter is also an exit key, so the first key decides.
const std::string kModeLetters{"dDbB"};
const std::string kModeExitKeys = kModeLetters + kEnter + kEsc;

WindowHandle OpenModeDialog(App& app) {
  Screen& s = app.screen;
  WindowHandle h = 0;
  OpenWindow(s, 25, 80, 11, 24, 14, 70, h, app.err);
  s.SetWindowColor(h, 10, 0);
  s.ClearWindow(h);
  s.SetWindowBorder(h, 2, 4, 7);
  s.SetWindowShadow(h, kRecolourShadow, 8, 0);
  s.SetWindowTitle(h, " Commission ", 0, 3);
  s.LocateInWindow(h, 4, 3);
  s.PrintInWindow(h, "Default Commission: (D)ocked");
  s.SetWindowColor(h, 11, 0);
  s.LocateInWindow(h, 2, 3);
  s.PrintInWindow(h, "Commission via (D)ocked or (B)uilding: ");
  s.SetWindowColor(h, 14, 0);
  return h;
}

// Enter means Docked, as the dialog's default line says; case does not matter.
std::optional<CommissionMode> ModeOf(const std::string& exitKey) {
  if (exitKey == kEnter || exitKey == "d" || exitKey == "D") return CommissionMode::Docked;
  if (exitKey == "b" || exitKey == "B") return CommissionMode::Building;
  return std::nullopt;  // Esc
}

WindowHandle OpenProcessingWindow(App& app, const std::string& destinationName) {
  Screen& s = app.screen;
  WindowHandle h = 0;
  OpenWindow(s, 25, 80, 11, 24, 16, 70, h, app.err);
  s.SetWindowColor(h, 0, 7);
  s.ClearWindow(h);
  s.SetWindowBorder(h, 2, 0, 7);
  s.SetWindowShadow(h, kRecolourShadow, 8, 0);
  s.SetWindowTitle(h, " Processing Window ", 16, 7);  // blinking black
  s.LocateInWindow(h, 2, 4);
  s.PrintInWindow(h, "Commissioning Fleets");
  s.LocateInWindow(h, 4, 4);
  s.PrintInWindow(h, "Destination File: ");
  s.SetWindowColor(h, 14, 7);
  s.PrintInWindow(h, destinationName);
  s.RefreshScreen();
  return h;
}

}  // namespace

std::optional<CommissionSetUp> AskCommissionSetUp(App& app) {
  if (AskReportFile(app, kCommissionSourcePrompt) == kEsc) return std::nullopt;
  app.screen.CloseWindow(app.FileDialogWindow);

  if (AskOutputFile(app, kCommissionDestinationPrompt) == kEsc) {
    CloseAllFiles(app);
    return std::nullopt;
  }
  CommissionSetUp setUp;
  setUp.destinationName = app.EnteredFileName;

  setUp.modeDialog = OpenModeDialog(app);
  std::string answer;
  std::string exitKey;
  EditField(app.screen, app.keyboard, setUp.modeDialog, kModeLetters, kModeExitKeys, "", 1, answer,
            exitKey);
  const std::optional<CommissionMode> mode = ModeOf(exitKey);
  if (!mode) {
    // The destination stays on disk, emptied by its dialog.
    app.screen.CloseWindow(setUp.modeDialog);
    CloseAllFiles(app);
    return std::nullopt;
  }
  setUp.mode = *mode;
  return setUp;
}

void RunCommission(App& app, const CommissionSetUp& setUp) {
  app.screen.CloseWindow(setUp.modeDialog);
  const WindowHandle h = OpenProcessingWindow(app, setUp.destinationName);

  PlanetReport report(app.files, kReportSlot);
  const CommissionResult result = WriteCommissionOrders(report, app.files, kOutputSlot, setUp.mode);
  if (result.written) {
    Beep(app);
  } else {
    WriteFailedBox(app);  // beeps too
  }
  CloseAllFiles(app);
  app.screen.CloseWindow(h);
}

void SetUpCommission(App& app) {
  if (const std::optional<CommissionSetUp> setUp = AskCommissionSetUp(app)) {
    RunCommission(app, *setUp);
  }
}

}  // namespace quorvane
