// Stand-ins for the menu choices whose flows are not built yet: each asks for the planet report
// exactly as its flow will, and on an accepted report closes the dialog window and every file and
// returns to the main menu. Each is replaced by its flow when that flow lands.
#pragma once

#include "shell/app.h"
#include "shell/file_dialogs.h"

namespace quorvane {

// Asks for the report with the length test; closes what an accepted report left open.
void AskReportAndReturn(App& app, const FilePrompt& prompt);

void AskManualBuildReport(App& app);  // choice 2, " Planet Orders "

}  // namespace quorvane
