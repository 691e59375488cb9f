#include "shell/file_dialogs.h"

#include "platform/keyboard.h"
#include "window/vwsq.h"
#include "window/winput.h"

namespace quorvane {
namespace {

const std::string kNotAvailable{"Requested File Not Available!"};
const std::string kNotWritten{"Output File Could Not Be Written!"};
const std::string kCharacterBell{"\x07"};

// The field ends on Enter (13) or Esc (27) only; any character may be typed.
const std::string kNameExitKeys{"\x0d\x1b"};
constexpr int kNameMaxLength = 80;

// Opens a message window at the given view, dressed as every message box is, shows the text,
// waits for a key and closes the window again.
void MessageBox(App& app, int top, int left, int bottom, int right, int borderFg, int borderBg,
                int textCol, const std::string& text) {
  Screen& s = app.screen;
  Beep(app);
  WindowHandle h = 0;
  OpenWindow(s, 25, 80, top, left, bottom, right, h, app.err);
  s.SetWindowColor(h, 27, 0);  // blinking light cyan on black
  s.ClearWindow(h);
  s.SetWindowBorder(h, 2, borderFg, borderBg);
  s.SetWindowShadow(h, kRecolourShadow, 8, 0);
  s.LocateInWindow(h, 2, textCol);
  s.PrintInWindow(h, text);
  s.RefreshScreen();
  WaitForAnyKey(app);
  s.CloseWindow(h);
  s.RefreshScreen();
}

// True when `name` resolves to a file already open in a slot other than `slot`. Opening it for
// output would empty it under the flow that is reading it (the planet report in slot 1).
bool OpenInAnotherSlot(const App& app, int slot, std::string_view name) {
  for (int other = 1; other < FileSlots::kSlotCount; ++other) {
    if (other != slot && app.files.isOpen(other) && app.files.isSameFile(other, name)) return true;
  }
  return false;
}

}  // namespace

std::string FileNameDialog(App& app, const FilePrompt& prompt, bool inputDialog) {
  Screen& s = app.screen;
  app.EnteredFileName.clear();
  OpenWindow(s, 25, 80, 11, 24, 14, 70, app.FileDialogWindow, app.err);
  const WindowHandle h = app.FileDialogWindow;
  s.SetWindowBorder(h, 2, 4, 7);  // red on light grey
  s.SetWindowShadow(h, kRecolourShadow, 8, 0);
  s.SetWindowTitle(h, prompt.title, 0, 3);  // black on cyan
  s.SetWindowColor(h, inputDialog ? 14 : 11, 0);
  s.ClearWindow(h);
  s.SetWindowColor(h, 10, 0);
  s.LocateInWindow(h, 4, 3);
  s.PrintInWindow(h, prompt.defaultLine);
  // Written last, so the text cursor, where the field begins, stands right after the prompt.
  s.SetWindowColor(h, 11, 0);
  s.LocateInWindow(h, 2, 3);
  s.PrintInWindow(h, prompt.promptText);
  s.SetWindowColor(h, 14, 0);
  app.ExitKey.clear();
  EditField(s, app.keyboard, h, "", kNameExitKeys, "", kNameMaxLength, app.EnteredFileName,
            app.ExitKey);
  return app.ExitKey;
}

std::string AskInputFile(App& app, const FilePrompt& prompt) {
  FileNameDialog(app, prompt, true);
  if (app.ExitKey == kEsc) {
    app.screen.CloseWindow(app.FileDialogWindow);
    CloseAllFiles(app);
    return app.ExitKey;
  }
  if (app.EnteredFileName.empty()) app.EnteredFileName = prompt.defaultName;
  app.files.close(prompt.slot);
  app.files.openRecordFile(prompt.slot, app.EnteredFileName, prompt.recordLength, true);
  return app.ExitKey;
}

std::string AskReportFile(App& app, const FilePrompt& prompt) {
  for (;;) {
    if (AskInputFile(app, prompt) == kEsc) return kEsc;
    const bool opened = app.files.isOpen(prompt.slot);
    if (opened && app.files.length(prompt.slot) >= 1) return kEnter;
    ReportMissingBox(app);
    // Only an empty file is removed: the one the open just created for a name that did not exist,
    // or an empty one that was there. A file that exists but could not be opened (no permission,
    // a folder of that name) is refused and left alone.
    if (opened) DeleteFileByName(app, app.EnteredFileName);
    app.screen.CloseWindow(app.FileDialogWindow);
  }
}

std::string AskOutputFile(App& app, const FilePrompt& prompt) {
  for (;;) {
    FileNameDialog(app, prompt, false);
    if (app.ExitKey == kEsc) {
      app.screen.CloseWindow(app.FileDialogWindow);
      app.screen.RefreshScreen();
      return app.ExitKey;
    }
    if (app.EnteredFileName.empty()) app.EnteredFileName = prompt.defaultName;
    app.files.close(prompt.slot);
    // The same-file check comes before the open: opening for output empties the file at once.
    const bool opened = !OpenInAnotherSlot(app, prompt.slot, app.EnteredFileName) &&
                        app.files.openOutputFile(prompt.slot, app.EnteredFileName);
    if (opened) {
      app.screen.CloseWindow(app.FileDialogWindow);
      return app.ExitKey;
    }
    OutputFailedBox(app);
    app.files.close(prompt.slot);
    app.screen.CloseWindow(app.FileDialogWindow);
  }
}

void ReportMissingBox(App& app) {
  MessageBox(app, 15, 33, 17, 65, 0, 3, 3, kNotAvailable);  // border black on cyan
  CloseAllFiles(app);
}

void OutputFailedBox(App& app) {
  MessageBox(app, 6, 36, 8, 71, 1, 7, 5, kNotAvailable);  // border blue on light grey
}

void WriteFailedBox(App& app) {
  MessageBox(app, 6, 36, 8, 71, 1, 7, 3, kNotWritten);  // where OutputFailedBox stands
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
