#include "shell/main_menu.h"

#include <span>
#include <string_view>
#include <utility>

#include "shell/status_line.h"
#include "window/vwsq.h"
#include "window/window_look.h"
#include "window/wmenupu.h"

namespace quorvane {
namespace {

constexpr char kSingleLine = '\xC4';  // code 196
constexpr char kDoubleLine = '\xCD';  // code 205

// The three windows of the main screen.
const WindowLook kBackgroundWindow{.top = 2,
                                   .left = 2,
                                   .bottom = 23,
                                   .right = 78,
                                   .text = {kLightGrey, kBlue},
                                   .border = {kBlack, kLightGrey},
                                   .shadow = false};
const WindowLook kTitleWindow{.top = 4,
                              .left = 10,
                              .bottom = 6,
                              .right = 71,
                              .clear = ColourPair{kBlue, kBlack},
                              .text = {kYellow, kBlack},
                              .border = {kBlack, kLightGrey}};
const WindowLook kMenuWindow{.top = 12,
                             .left = 19,
                             .bottom = 16,
                             .right = 63,
                             .clear = ColourPair{kBlue, kLightGrey},
                             .text = {kBlack, kLightGrey},
                             .border = {kBlack, kLightGrey},
                             .title = " Main Menu ",
                             .titleColours = {kBlack, kCyan}};
const std::string kProgramTitle{"    Q U O R V A N E"};

// Choice 5 and Esc end this program and start the sibling program in its place.
const std::string kSiblingProgram{"taldrex.exe"};

// The current menu item white on red.
constexpr ColourPair kMenuHighlight{kWhite, kRed};

enum MenuChoice { kEscape = 0, kQuickBuild = 1, kManualBuild, kCommission, kFuture, kTaldrex };

// The menu's digits choose their item at once, as the numbers on the menu say.
constexpr std::string_view kMenuDigits = "12345";

// The main menu's keyboard: the first key read also takes the last run's note off the bottom
// row, so that the note stands until the next key.
class NoteKeyboard final : public Keyboard {
 public:
  NoteKeyboard(App& app, WindowHandle note) : app_(app), note_(note) {}
  std::string readKey() override {
    std::string key = app_.keyboard.readKey();
    app_.screen.CloseWindow(std::exchange(note_, 0));
    return key;
  }
  bool insertMode() const override { return app_.keyboard.insertMode(); }
  void setInsertMode(bool on) override { app_.keyboard.setInsertMode(on); }
  void discardTypedKeys() override { app_.keyboard.discardTypedKeys(); }

 private:
  App& app_;
  WindowHandle note_;
};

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
  int err = 0;  // not examined: the window operations ignore a screen that is not there
  InitScreen(app.screen, 25, 80, err);
}

void DrawMainScreen(App& app) {
  Screen& s = app.screen;
  // At the first pass the handles are 0, which CloseWindow ignores.
  s.CloseWindow(app.BackgroundWindow);
  s.CloseWindow(app.TitleWindow);
  s.CloseWindow(app.MenuWindow);

  // Opened in this order so that the menu ends on top.
  app.BackgroundWindow = OpenStyledWindow(s, kBackgroundWindow);
  app.TitleWindow = OpenStyledWindow(s, kTitleWindow);
  s.LocateInWindow(app.TitleWindow, 2, 7);
  s.PrintInWindow(app.TitleWindow, kProgramTitle);
  app.MenuWindow = OpenStyledWindow(s, kMenuWindow);
}

HandOver RunMainMenu(App& app, const MenuFlows& flows) {
  // Each pass draws the main screen anew, so a flow or choice 4 comes back to item 1 on a fresh
  // screen; flows return here rather than calling the loop, so the stack never grows.
  for (;;) {
    DrawMainScreen(app);
    NoteKeyboard keyboard(app, ShowRunNote(app));
    const int choice = PickListMenu(app.screen, keyboard, app.MenuWindow,
                                    std::span<const std::string>(app.MainMenuItems),
                                    kMenuHighlight.fg, kMenuHighlight.bg, kMenuDigits);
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
        return HandOver{kSiblingProgram};
      case kTaldrex:
        app.files.closeAll();
        app.screen.CloseAllWindows();
        ForgetMainWindows(app);
        return HandOver{kSiblingProgram};
      case kFuture:
      default:
        break;
    }
  }
}

}  // namespace quorvane
