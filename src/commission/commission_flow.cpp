#include "commission/commission_flow.h"

#include <utility>

#include "platform/keyboard.h"
#include "report/planet_report.h"
#include "shell/file_dialogs.h"
#include "shell/run_note.h"
#include "window/window_look.h"
#include "window/winput.h"

namespace quorvane {
namespace {

// The mode question: every allowed letter is also an exit key, so the first key decides.
const std::string kModeLetters{"dDbB"};
const std::string kModeExitKeys = kModeLetters + kEnter + kEsc;

const Question kModeQuestion{.title = " Commission ",
                             .defaultLine = "Default Commission: (D)ocked",
                             .promptText = "Commission via (D)ocked or (B)uilding: ",
                             .clear = kLightGreen};

// Enter means Docked, as the dialog's default line says; case does not matter.
std::optional<CommissionMode> ModeOf(const std::string& exitKey) {
  if (exitKey == kEnter || exitKey == "d" || exitKey == "D") return CommissionMode::Docked;
  if (exitKey == "b" || exitKey == "B") return CommissionMode::Building;
  return std::nullopt;  // Esc
}

const WindowLook kProcessingWindow{.top = 11,
                                   .left = 24,
                                   .bottom = 16,
                                   .right = 70,
                                   .text = {kBlack, kLightGrey},
                                   .border = {kBlack, kLightGrey},
                                   .title = " Processing Window ",
                                   .titleColours = {Blinking(kBlack), kLightGrey}};

// A long run's progress stands on the window's last row, under the destination's name.
constexpr int kProgressRow = 6;
constexpr int kProgressColumn = 4;

WindowHandle OpenProcessingWindow(App& app, const std::string& destinationName) {
  Screen& s = app.screen;
  const WindowHandle h = OpenStyledWindow(s, kProcessingWindow);
  s.LocateInWindow(h, 2, 4);
  s.PrintInWindow(h, "Commissioning Fleets");
  s.LocateInWindow(h, 4, 4);
  s.PrintInWindow(h, "Destination File: ");
  s.SetWindowColor(h, kYellow, kLightGrey);
  s.PrintInWindow(h, destinationName);
  s.RefreshScreen();
  return h;
}

}  // namespace

std::optional<CommissionSetUp> AskCommissionSetUp(App& app) {
  std::optional<FlowFiles> files =
      AskReportAndOutputFiles(app, kCommissionSourcePrompt, kCommissionDestinationPrompt);
  if (!files) return std::nullopt;
  CommissionSetUp setUp;
  setUp.sourceName = std::move(files->report);
  setUp.destinationName = std::move(files->output);

  setUp.modeDialog = OpenQuestionWindow(app, kModeQuestion);
  std::string answer;
  std::string exitKey;
  EditField(app.screen, app.keyboard, setUp.modeDialog, kModeLetters, kModeExitKeys, "", 1, answer,
            exitKey);
  const std::optional<CommissionMode> mode = ModeOf(exitKey);
  if (!mode) {
    // The destination was emptied when its name was accepted: backing out leaves it empty, the
    // run's whole result.
    NoteCommitted(app, setUp.destinationName, Written::kLines);
    app.screen.CloseWindow(setUp.modeDialog);
    CloseAllFiles(app);
    return std::nullopt;
  }
  setUp.mode = *mode;
  return setUp;
}

void RunCommission(App& app, const CommissionSetUp& setUp, const RunClock& clock) {
  app.screen.CloseWindow(setUp.modeDialog);
  const WindowHandle h = OpenProcessingWindow(app, setUp.destinationName);

  PlanetReport report(app.files, kReportSlot, setUp.sourceName);
  RunProgress progress(app.screen, h, kProgressRow, kProgressColumn, kProcessingWindow.text, clock);
  const CommissionResult result = WriteCommissionOrders(
      report, app.files, kOutputSlot, setUp.destinationName, setUp.mode,
      [&](std::int64_t read, std::int64_t records) { progress.Show(read, records); });
  // Keys pressed while the run worked (an impatient Esc, say) must not act on the message or
  // the main menu that follow.
  app.keyboard.discardTypedKeys();
  NoteRun(app, result.error, setUp.sourceName,
          WrittenNote(setUp.destinationName, result.linesWritten, Written::kLines));
  if (result.written) {
    Beep(app);
  } else {
    WriteFailedBox(app, ReasonOf(result.error.code));  // beeps too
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
