#include "shell/report_prompts.h"

namespace quorvane {

void AskReportAndReturn(App& app, const FilePrompt& prompt) {
  // Esc has closed the window and the files already.
  if (AskReportFile(app, prompt) == kEsc) return;
  app.screen.CloseWindow(app.FileDialogWindow);
  CloseAllFiles(app);
}

void AskQuickBuildReport(App& app) {
  AskReportAndReturn(app, kQuickBuildReportPrompt);
}
void AskManualBuildReport(App& app) {
  AskReportAndReturn(app, kManualBuildReportPrompt);
}

}  // namespace quorvane
