#include "shell/file_dialogs.h"

#include "platform/file_refusal.h"
#include "platform/keyboard.h"
#include "report/report_opening.h"
#include "window/window_look.h"
#include "window/winput.h"

namespace quorvane {
namespace {

const std::string kNotAvailable{"Requested File Not Available!"};
const std::string kNotAReport{"Not A Planet Report File!"};
const std::string kNotWritten{"Output File Could Not Be Written!"};
const std::string kCharacterBell{"\x07"};

// The field ends on Enter (13) or Esc (27) only; any character may be typed.
const std::string kNameExitKeys = kEnter + kEsc;
constexpr int kNameMaxLength = 80;

// Every message box blinks its text light cyan on black and casts the recolouring shadow.
const ColourPair kMessageText{Blinking(kLightCyan), kBlack};
const WindowLook kReportMissingBox{.top = 15,
                                   .left = 33,
                                   .bottom = 17,
                                   .right = 65,
                                   .text = kMessageText,
                                   .border = {kBlack, kCyan}};
const WindowLook kOutputFailedBox{.top = 6,
                                  .left = 36,
                                  .bottom = 8,
                                  .right = 71,
                                  .text = kMessageText,
                                  .border = {kBlue, kLightGrey}};

}  // namespace

WindowHandle OpenQuestionWindow(App& app, const Question& question) {
  const WindowLook look{.top = 11,
                        .left = 24,
                        .bottom = 14,
                        .right = 70,
                        .clear = ColourPair{question.clear, kBlack},
                        .text = {kLightGreen, kBlack},  // the default line
                        .border = {kRed, kLightGrey},
                        .title = question.title,
                        .titleColours = {kBlack, kCyan}};
  Screen& s = app.screen;
  const WindowHandle h = OpenStyledWindow(s, look);
  s.LocateInWindow(h, 4, 3);
  s.PrintInWindow(h, question.defaultLine);
  // Written last, so the text cursor, where the answer begins, stands right after the prompt.
  s.SetWindowColor(h, kLightCyan, kBlack);
  s.LocateInWindow(h, 2, 3);
  s.PrintInWindow(h, question.promptText);
  s.SetWindowColor(h, kYellow, kBlack);
  return h;
}

FileDialogResult FileNameDialog(App& app, const FilePrompt& prompt, bool inputDialog) {
  FileDialogResult result;
  result.window = OpenQuestionWindow(app, {.title = prompt.title,
                                           .defaultLine = prompt.defaultLine,
                                           .promptText = prompt.promptText,
                                           .clear = inputDialog ? kYellow : kLightCyan});
  EditField(app.screen, app.keyboard, result.window, "", kNameExitKeys, "", kNameMaxLength,
            result.name, result.key);
  return result;
}

FileDialogResult AskReportFile(App& app, const FilePrompt& prompt) {
  for (;;) {
    FileDialogResult result = FileNameDialog(app, prompt, true);
    if (result.key == kEsc) {
      app.screen.CloseWindow(result.window);
      result.window = 0;
      CloseAllFiles(app);
      return result;
    }
    if (result.name.empty()) result.name = prompt.defaultName;
    const ReportOpened opened =
        OpenPlanetReport(app.files, prompt.slot, result.name, prompt.access);
    switch (opened.opening) {
      case ReportOpening::kOpened:
        return result;
      case ReportOpening::kNotAvailable:
      case ReportOpening::kEmpty:
        ReportMissingBox(
            app, opened.opening == ReportOpening::kEmpty ? kEmptyReason : ReasonOf(opened.error));
        // An empty report is removed, as the game's tools expect; but only a regular file that
        // stands under the name itself. Links, devices, FIFOs and folders stay as they are.
        app.files.removeEmptyFile(result.name);
        break;
      case ReportOpening::kNotAReport:
        NotAReportBox(app);
        break;
    }
    app.screen.CloseWindow(result.window);
  }
}

FileDialogResult AskOutputFile(App& app, const FilePrompt& prompt) {
  for (;;) {
    FileDialogResult result = FileNameDialog(app, prompt, false);
    if (result.key == kEsc) {
      app.screen.CloseWindow(result.window);
      app.screen.RefreshScreen();
      result.window = 0;
      return result;
    }
    if (result.name.empty()) result.name = prompt.defaultName;
    app.files.close(prompt.slot);
    // The file slots refuse a file that is open in another slot (the report being read) before
    // anything changes; the file the output must never be is refused before that.
    std::error_code refusal;
    if (!prompt.notThisFile.empty() && app.files.namesSameFile(result.name, prompt.notThisFile)) {
      refusal = FileRefusal::kIsTaldrexCfg;
    } else if (!app.files.openOutputFile(prompt.slot, result.name)) {
      refusal = app.files.lastError() == std::errc::device_or_resource_busy
                    ? make_error_code(FileRefusal::kIsTheReport)
                    : app.files.lastError();
    }
    const bool opened = !refusal;
    if (!opened) OutputFailedBox(app, ReasonOf(refusal));
    app.screen.CloseWindow(result.window);
    result.window = 0;
    if (opened) return result;
  }
}

std::optional<FlowFiles> AskReportAndOutputFiles(App& app, const FilePrompt& report,
                                                 const FilePrompt& output) {
  const FileDialogResult source = AskReportFile(app, report);
  if (source.key == kEsc) return std::nullopt;
  app.screen.CloseWindow(source.window);
  const FileDialogResult destination = AskOutputFile(app, output);
  if (destination.key == kEsc) {
    CloseAllFiles(app);
    return std::nullopt;
  }
  return FlowFiles{source.name, destination.name};
}

void MessageBox(App& app, const WindowLook& look, int row, int col, const std::string& text,
                const std::string& reason) {
  Screen& s = app.screen;
  Beep(app);
  const WindowHandle h = OpenStyledWindow(s, look);
  s.LocateInWindow(h, row, col);
  s.PrintInWindow(h, text);
  // The reason goes on the row below the text, centred, when the window has that row.
  if (!reason.empty() && row + 1 <= look.bottom - look.top + 1) {
    const int width = look.right - look.left + 1;
    const std::string line = reason.substr(0, static_cast<std::size_t>(width - 2));
    s.LocateInWindow(h, row + 1, 1 + (width - static_cast<int>(line.size())) / 2);
    s.PrintGlyphsInWindow(h, line);
  }
  s.RefreshScreen();
  WaitForAnyKey(app);
  s.CloseWindow(h);
  s.RefreshScreen();
}

std::string ReasonOf(std::error_code error) {
  if (error == FileRefusal::kIsTheReport) return "It is the report itself";
  if (error == FileRefusal::kIsTaldrexCfg) return "It is taldrex.cfg";
  if (error == FileRefusal::kInUse) return "In use by another QUORVANE";
  if (error == FileRefusal::kChangedWhileRead) return "It changed while it was read";
  return error ? error.message() : std::string();
}

void ReportMissingBox(App& app, const std::string& reason) {
  MessageBox(app, kReportMissingBox, 2, 3, kNotAvailable, reason);
  CloseAllFiles(app);
}

void NotAReportBox(App& app) {
  MessageBox(app, kReportMissingBox, 2, 4, kNotAReport);
  CloseAllFiles(app);
}

void OutputFailedBox(App& app, const std::string& reason) {
  MessageBox(app, kOutputFailedBox, 2, 5, kNotAvailable, reason);
}

void WriteFailedBox(App& app, const std::string& reason) {
  MessageBox(app, kOutputFailedBox, 2, 3, kNotWritten, reason);  // where OutputFailedBox stands
}

void Beep(App& app) {
  // The window library hands character 7 to the console's bell and leaves the window unchanged;
  // the background window is open whenever the screen is.
  app.screen.PrintInWindow(0, kCharacterBell);
}

void WaitForAnyKey(App& app) {
  app.keyboard.readKey();
}

void CloseAllFiles(App& app) {
  app.files.closeAll();
}

bool DeleteFileByName(App& app, std::string_view name) {
  return app.files.remove(name);
}

}  // namespace quorvane
