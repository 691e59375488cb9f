#include "shell/report_prompts.h"

namespace quorvane {

void AskReportAndReturn(App& app, const FilePrompt& prompt) {
  const FileDialogResult report = AskReportFile(app, prompt);
  // Esc has closed the window and the files already.
  if (report.key == kEsc) return;
  app.screen.CloseWindow(report.window);
  CloseAllFiles(app);
}

void AskManualBuildReport(App& app) {
  AskReportAndReturn(app, kManualBuildReportPrompt);
}

}  // namespace quorvane
