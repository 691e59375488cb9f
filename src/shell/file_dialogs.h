// The file-name dialogs every flow opens its files through: a small window asks for a name (a
// default is used when the field is left empty), the file is opened at once in its slot, and a
// name that cannot be used is answered with a message window and the question again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/pc_colour.h"
#include "shell/app.h"
#include "window/window_look.h"

namespace quorvane {

// What a flow hands to a dialog.
struct FilePrompt {
  std::string title;        // on the window's top border
  std::string defaultLine;  // the information line naming the default file
  std::string promptText;   // in front of the input field
  std::string
      defaultName;  // used when the field is left empty; may differ in case from defaultLine
  int slot = 1;     // 1 for the planet report, 2 for every output file
  // Input dialog only: read only for the flows that only read the report; read and write for
  // manual build, which stores each planet's purchases in it.
  RecordAccess access = RecordAccess::kRead;
  // Output dialog only: a file the output must never be, however it is named (letter case, a
  // link): taldrex.cfg, which belongs to Taldrex as much as to the program; empty for none.
  std::string notThisFile;
};

inline constexpr int kReportSlot = 1;
inline constexpr int kOutputSlot = 2;

// The prompts of the flows.
// Manual build: the planet report.
inline const FilePrompt kManualBuildReportPrompt{.title = " Planet Orders ",
                                                 .defaultLine = "Default File Name: Planets",
                                                 .promptText = "Enter File Name: ",
                                                 .defaultName = "Planets",
                                                 .slot = kReportSlot,
                                                 .access = RecordAccess::kReadWrite};
// Quick build: the planet report.
inline const FilePrompt kQuickBuildReportPrompt{.title = " Planet File ",
                                                .defaultLine = "Default File Name: Planets",
                                                .promptText = "Enter File Name: ",
                                                .defaultName = "Planets",
                                                .slot = kReportSlot};
// Fleet commissioning: the planet report it reads the fleets from.
inline const FilePrompt kCommissionSourcePrompt{.title = " Source Menu ",
                                                .defaultLine = "Default File Name: Planets",
                                                .promptText = "Enter Source File: ",
                                                .defaultName = "planets",
                                                .slot = kReportSlot};
// Manual build: the build orders file.
inline const FilePrompt kManualBuildOrdersPrompt{.title = " Build Orders ",
                                                 .defaultLine = "Default File Name: Build",
                                                 .promptText = "Enter Build File: ",
                                                 .defaultName = "build",
                                                 .slot = kOutputSlot,
                                                 .notThisFile = std::string(kTaldrexConfigName)};
// Quick build: the build orders file.
inline const FilePrompt kQuickBuildOrdersPrompt{.title = " Build Orders ",
                                                .defaultLine = "Default File Name: Build",
                                                .promptText = "Enter Build File: ",
                                                .defaultName = "build",
                                                .slot = kOutputSlot,
                                                .notThisFile = std::string(kTaldrexConfigName)};
// Fleet commissioning: the commission orders file.
inline const FilePrompt kCommissionDestinationPrompt{
    .title = " Destination ",
    .defaultLine = "Default File Name: Commish",
    .promptText = "Enter Destination File: ",
    .defaultName = "commish",
    .slot = kOutputSlot,
    .notThisFile = std::string(kTaldrexConfigName)};

// What a dialog ends with. `key` is Enter or Esc. On Enter, `name` is the name the file was opened
// under: the typed one, or the prompt's default when the field was left empty. `window` is the
// dialog window while it is still open (after an accepted report, for the caller to close when it
// moves on); 0 once it is closed.
struct FileDialogResult {
  std::string key;
  std::string name;
  WindowHandle window = 0;
};

// A question asked in the place of the file-name dialogs: the dialogs themselves and the other
// one-key questions of the flows (the commissioning mode). The window is cleared in `clear` on
// black and shows `defaultLine` (row 4) and `promptText` (row 2) under `title`.
struct Question {
  std::string title;
  std::string defaultLine;
  std::string promptText;
  PcColour clear = kYellow;
};

// Opens and fills the question window and leaves its colour set to the answer's (yellow on
// black) and its text cursor right after the prompt, where the answer field begins.
WindowHandle OpenQuestionWindow(App& app, const Question& question);

// Shows the dialog window and edits the name: the field starts empty. Returns the key that ended
// the field and the name as edited (no default put in), with the window still open. `inputDialog`
// picks the clearing colour.
FileDialogResult FileNameDialog(App& app, const FilePrompt& prompt, bool inputDialog);

// Asks for the planet report and opens it as a record file in the prompt's slot, until a report
// is open there (returns Enter, the window still open for the caller to close) or the user backs
// out (returns Esc, with the window and every file closed). A name that is missing, empty, not a
// regular file or not open to the prompt's access gets ReportMissingBox, a file whose first record
// does not end in CR LF NotAReportBox, and the question again. Nothing is ever created, and the
// one file deleted is an empty regular file standing under the name itself (not behind a link).
FileDialogResult AskReportFile(App& app, const FilePrompt& prompt);

// Asks for a file to write and creates or empties it in the prompt's slot. A name that cannot be
// opened, that names a file already open in another slot (the report being read) or the prompt's
// `notThisFile`, gets OutputFailedBox and the question again. Always closes its window; returns
// Enter or Esc.
FileDialogResult AskOutputFile(App& app, const FilePrompt& prompt);

// The names a flow opened its report and output file by.
struct FlowFiles {
  std::string report;
  std::string output;
};

// The two questions of a flow that writes a file from the report: the report (its window closed
// once accepted), then the output file. Returns the names; nothing when the user backed out of
// either question, with every file closed.
std::optional<FlowFiles> AskReportAndOutputFiles(App& app, const FilePrompt& report,
                                                 const FilePrompt& output);

// Beeps, shows `text` at (row, col) of a window of the given look until any key is pressed, and
// closes the window again. A `reason` stands on a line of its own, centred on the row below the
// text, where the window has that row.
void MessageBox(App& app, const WindowLook& look, int row, int col, const std::string& text,
                const std::string& reason = {});

// Why a file was refused or failed, as a message window says it: the system's words ("Is a
// directory", "Permission denied") or the program's own ("It is the report itself", "It is
// taldrex.cfg", "In use by another QUORVANE").
std::string ReasonOf(std::error_code error);
inline const std::string kEmptyReason{"It is empty"};

// The message windows; each beeps and waits for any key, with the reason when one is given.
void ReportMissingBox(App& app, const std::string& reason = {});  // also closes every file
void NotAReportBox(App& app);  // in the style of ReportMissingBox, and also closes every file
void OutputFailedBox(App& app, const std::string& reason = {});
// An output file that was opened but could not be written to the end (a full disk, say).
void WriteFailedBox(App& app, const std::string& reason = {});

// Sounds the bell.
void Beep(App& app);
// Waits for one key, whatever it is, and drops it.
void WaitForAnyKey(App& app);
void CloseAllFiles(App& app);
// Deletes the file the name resolves to; false when it could not be deleted.
bool DeleteFileByName(App& app, std::string_view name);

}  // namespace quorvane
