#include "shell/main_menu.h"

#include <span>

#include "window/vwsq.h"
#include "window/wmenupu.h"

namespace quorvane {
namespace {

constexpr char kSingleLine = '\xC4';  // code 196
constexpr char kDoubleLine = '\xCD';  // code 205

// Menu colours: the current item white on red.
constexpr int kHighlightFg = 15;
constexpr int kHighlightBg = 4;

enum MenuChoice { kEscape = 0, kQuickBuild = 1, kManualBuild, kCommission, kFuture, kTaldrex };

// After CloseAllWindows the main screen's handles name nothing.
void ForgetMainWindows(App& app) {
  app.BackgroundWindow = app.TitleWindow = app.MenuWindow = 0;
}

void RunFlow(App& app, const Flow& flow) {
  if (flow) flow(app);
}

}  // namespace

void PrepareProgramValues(App& app) {
  app.PurchaseTable.fill({});
  app.UnitCatalogueLines.fill({});
  app.MainMenuItems.fill({});
  app.HelpLines.fill({});

  app.HorizontalRule.assign(78, kSingleLine);
  app.TitleFill12.assign(12, kDoubleLine);
  app.TitleFill4.assign(4, kDoubleLine);
  app.TitleFill5.assign(5, kDoubleLine);

  app.MainMenuItems = {"  1. Quick Build", "  2. Manual Build", "  3. Commission Docked Fleets",
                       "  4. (Future)", "  5. Taldrex Access"};
}

void StartUp(App& app) {
  PrepareProgramValues(app);
  InitScreen(app.screen, 25, 80, app.err);
}

void DrawMainScreen(App& app) {
  Screen& s = app.screen;
  // At the first pass the handles are 0, which CloseWindow ignores.
  s.CloseWindow(app.BackgroundWindow);
  s.CloseWindow(app.TitleWindow);
  s.CloseWindow(app.MenuWindow);

  // Opened in this order so that the menu ends on top.
  OpenWindow(s, 25, 80, 2, 2, 23, 78, app.BackgroundWindow, app.err);
  WindowHandle h = app.BackgroundWindow;
  s.SetWindowColor(h, 7, 1);
  s.ClearWindow(h);
  s.SetWindowBorder(h, 2, 0, 7);

  OpenWindow(s, 25, 80, 4, 10, 6, 71, app.TitleWindow, app.err);
  h = app.TitleWindow;
  s.SetWindowColor(h, 1, 0);
  s.ClearWindow(h);
  s.SetWindowColor(h, 14, 0);
  s.SetWindowBorder(h, 2, 0, 7);
  s.LocateInWindow(h, 2, 7);
  s.PrintInWindow(h, "    Q U O R V A N E");
  s.SetWindowShadow(h, kRecolourShadow, 8, 0);

  OpenWindow(s, 25, 80, 12, 19, 16, 63, app.MenuWindow, app.err);
  h = app.MenuWindow;
  s.SetWindowColor(h, 1, 7);
  s.ClearWindow(h);
  s.SetWindowBorder(h, 2, 0, 7);
  s.SetWindowColor(h, 0, 7);
  s.SetWindowTitle(h, " Main Menu ", 0, 3);
  s.SetWindowShadow(h, kRecolourShadow, 8, 0);
}

HandOver RunMainMenu(App& app, const MenuFlows& flows) {
  // Each pass draws the main screen anew, so a flow or choice 4 comes back to item 1 on a fresh
  // screen; flows return here rather than calling the loop, so the stack never grows.
  for (;;) {
    DrawMainScreen(app);
    const int choice =
        PickListMenu(app.screen, app.keyboard, app.MenuWindow,
                     std::span<const std::string>(app.MainMenuItems), kHighlightFg, kHighlightBg);
    switch (choice) {
      case kQuickBuild:
        RunFlow(app, flows.quickBuild);
        break;
      case kManualBuild:
        RunFlow(app, flows.manualBuild);
        break;
      case kCommission:
        RunFlow(app, flows.commission);
        break;
      case kEscape:
        app.screen.CloseAllWindows();
        app.files.closeAll();
        ForgetMainWindows(app);
        return HandOver{};
      case kTaldrex:
        app.files.closeAll();
        app.screen.CloseAllWindows();
        ForgetMainWindows(app);
        return HandOver{};
      case kFuture:
      default:
        break;
    }
  }
}

}  // namespace quorvane
