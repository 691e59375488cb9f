#include "quick/quick_build_flow.h"

#include <span>
#include <string_view>
#include <utility>

#include "platform/keyboard.h"
#include "quick/quick_build_orders.h"
#include "report/planet_report.h"
#include "shell/file_dialogs.h"
#include "shell/run_note.h"
#include "shell/status_line.h"
#include "window/window_look.h"
#include "window/winput.h"
#include "window/wmenupu.h"

namespace quorvane {
namespace {

const WindowLook kQuickUnitWindow{
    .top = 11,
    .left = 24,
    .bottom = 19,
    .right = 57,
    .text = {kBlack, kLightGrey},
    .border = {kBlack, kLightGrey},
    // 181, "Selection ", TitleFill12, " Credits", 198
    .title = "\xB5Selection " + std::string(12, '\xCD') + " Credits\xC6",
    .titleColours = {kBlack, kLightGrey}};
const WindowLook kExtraArmiesWindow{.top = 14,
                                    .left = 34,
                                    .bottom = 17,
                                    .right = 64,
                                    .text = {kBlack, kLightGrey},
                                    .border = {kRed, kLightGrey}};
const WindowLook kMaxArmiesWindow{.top = 15,
                                  .left = 29,
                                  .bottom = 17,
                                  .right = 71,
                                  .text = {kBlack, kLightGrey},
                                  .border = {kRed, kLightGrey}};

// A text written into a question window.
struct PlacedText {
  int row;
  int col;
  ColourPair colours;
  std::string_view text;
};

constexpr ColourPair kDefaultColours{kLightGreen, kLightGrey};
constexpr ColourPair kQuestionColours{kYellow, kLightGrey};
constexpr ColourPair kAnswerColours{kLightCyan, kLightGrey};

// The question comes last, so the answer is typed right after it.
constexpr PlacedText kExtraArmiesTexts[] = {
    {4, 2, kDefaultColours, "Default is (Y)ES"},
    {1, 2, kQuestionColours, "Build Armies With Any Extra"},
    {2, 2, kQuestionColours, "Points? (Y)es / (N)o : "},
};
constexpr PlacedText kMaxArmiesTexts[] = {
    {3, 2, kDefaultColours, "Default is 100"},
    {1, 2, kQuestionColours, "Maximum Number of Armies per planet: "},
};

// Every allowed letter also ends the field, so the first key decides.
const std::string kYesNoLetters{"yYNn"};
const std::string kYesNoExitKeys = kYesNoLetters + kEnter + kEsc;
const std::string kMaxArmiesExitKeys = kEnter + kEsc;
constexpr int kMaxArmiesLength = 4;

WindowHandle OpenQuestion(App& app, const WindowLook& look, std::span<const PlacedText> texts) {
  Screen& s = app.screen;
  const WindowHandle h = OpenStyledWindow(s, look);
  for (const PlacedText& t : texts) {
    s.SetWindowColor(h, t.colours.fg, t.colours.bg);
    s.LocateInWindow(h, t.row, t.col);
    s.PrintInWindow(h, std::string(t.text));
  }
  s.SetWindowColor(h, kAnswerColours.fg, kAnswerColours.bg);
  return h;
}

// The unit menu. False on Esc.
bool AskUnit(App& app, QuickBuildSetUp& setUp) {
  app.screen.CloseWindow(app.MenuWindow);
  app.MenuWindow = 0;
  setUp.unitWindow = OpenStyledWindow(app.screen, kQuickUnitWindow);
  const int position =
      PickListMenu(app.screen, app.keyboard, setUp.unitWindow, QuickUnitMenuLines(), kWhite, kRed);
  if (position == 0) return false;
  setUp.options = OptionsForMenuPosition(position);
  return true;
}

// Whether the credits left over buy armies: Enter means yes. Not asked when the unit is Army,
// which spends every credit on armies anyway. False on Esc.
bool AskExtraArmies(App& app, QuickBuildSetUp& setUp) {
  if (setUp.options.unit == UnitCode::Army) return true;
  setUp.questionWindow = OpenQuestion(app, kExtraArmiesWindow, kExtraArmiesTexts);
  std::string answer;
  std::string exitKey;
  EditField(app.screen, app.keyboard, setUp.questionWindow, kYesNoLetters, kYesNoExitKeys, "", 1,
            answer, exitKey);
  if (exitKey == kEsc) return false;
  setUp.options.extraArmies = !(exitKey == "n" || exitKey == "N");
  return true;
}

// The most armies a planet may hold, asked only when armies are wanted. False on Esc.
bool AskMaxArmies(App& app, QuickBuildSetUp& setUp) {
  if (!setUp.options.extraArmies) {
    setUp.options.maxArmies = 0;
    return true;
  }
  app.screen.CloseWindow(setUp.questionWindow);
  setUp.questionWindow = OpenQuestion(app, kMaxArmiesWindow, kMaxArmiesTexts);
  std::string answer;
  std::string exitKey;
  EditField(app.screen, app.keyboard, setUp.questionWindow, "", kMaxArmiesExitKeys, "",
            kMaxArmiesLength, answer, exitKey);
  if (exitKey == kEsc) return false;
  setUp.options.maxArmies = MaxArmiesOf(answer);
  return true;
}

void CloseQuestions(App& app, const QuickBuildSetUp& setUp) {
  app.screen.CloseWindow(setUp.questionWindow);
  app.screen.CloseWindow(setUp.unitWindow);
}

}  // namespace

std::optional<QuickBuildSetUp> AskQuickBuildSetUp(App& app) {
  std::optional<FlowFiles> files =
      AskReportAndOutputFiles(app, kQuickBuildReportPrompt, kQuickBuildOrdersPrompt);
  if (!files) return std::nullopt;
  QuickBuildSetUp setUp;
  setUp.reportName = std::move(files->report);
  setUp.ordersName = std::move(files->output);
  if (AskUnit(app, setUp) && AskExtraArmies(app, setUp) && AskMaxArmies(app, setUp)) return setUp;

  // The orders file was emptied when its name was accepted: backing out leaves it empty, the run's
  // whole result.
  NoteCommitted(app, setUp.ordersName, Written::kOrders);
  CloseQuestions(app, setUp);
  CloseAllFiles(app);
  return std::nullopt;
}

void RunQuickBuildOrders(App& app, const QuickBuildSetUp& setUp, const RunClock& clock) {
  PlanetReport report(app.files, kReportSlot, setUp.reportName);
  OrdersFile orders(app.files, kOutputSlot, setUp.ordersName);
  OrdersFileResult result;
  {
    StatusProgress progress(app, setUp.ordersName, clock);
    result = WriteQuickBuildOrders(
        report, orders, setUp.options,
        [&](std::int64_t read, std::int64_t records) { progress.Show(read, records); });
  }
  // Keys pressed while the walk worked must not act on the message or the main menu that follow.
  app.keyboard.discardTypedKeys();
  NoteRun(app, result.error, setUp.reportName,
          WrittenNote(setUp.ordersName, result.entries, Written::kOrders));
  if (result.error) {
    WriteFailedBox(app, ReasonOf(result.error.code));  // beeps too
  } else {
    Beep(app);
  }
  CloseQuestions(app, setUp);
  CloseAllFiles(app);
}

void RunQuickBuild(App& app) {
  if (const std::optional<QuickBuildSetUp> setUp = AskQuickBuildSetUp(app)) {
    RunQuickBuildOrders(app, *setUp);
  }
}

}  // namespace quorvane
