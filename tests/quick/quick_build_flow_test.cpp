// Main-menu choice 1 on the in-memory console: the questions and their windows, every way out
// with Esc, and the orders file each set of answers leads to.

#include "quick/quick_build_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "shell/file_dialogs.h"
#include "shell/main_menu.h"
#include "support/bytes.h"
#include "support/devices.h"
#include "support/memory_console.h"
#include "support/quick_build_example.h"
#include "support/recording_keyboard.h"
#include "support/report_builder.h"
#include "support/screen_assertions.h"
#include "support/temp_dir.h"
#include "window/vwsq.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using test::BellConsole;
using test::ExpectAttributes;
using test::ExpectFileBytes;
using test::ExpectScreen;
using test::FrameText;
using test::MemoryConsole;
using test::OrderEntries;
using test::RecordingKeyboard;
using test::Repeat;
using test::TempDir;
using test::WriteFileBytes;

// Counts the frames shown by the time each key was read.
class CountingKeyboard : public RecordingKeyboard {
 public:
  explicit CountingKeyboard(const MemoryConsole& console)
      : RecordingKeyboard(console), console_(console) {}
  std::string readKey() override {
    presentsAtKey = console_.presents();
    return RecordingKeyboard::readKey();
  }
  int presentsAtKey = 0;  // at the last key read

 private:
  const MemoryConsole& console_;
};

// Three planets: A can buy two battleships and has credits over, B cannot afford one, C is capped
// to its planet figure.
std::string ThreePlanets() {
  test::ReportBuilder report;
  report.header();
  report.planet("A").at(1, 2).planetFigure(120).locationFigure(50).credits(100).armies(10);
  report.planet("B").at(3, 4).planetFigure(120).locationFigure(50).credits(30).armies(10);
  report.planet("C").at(5, 6).planetFigure(120).locationFigure(120).credits(200).armies(10);
  return report.bytes();
}

// Both file questions answered with their defaults.
const std::vector<std::string> kDefaultFiles = {kEnter, kEnter};
const std::vector<std::string> kBattleship = {kDown, kDown, kEnter};
const std::vector<std::string> kArmy = {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kEnter};

class QuickBuild : public ::testing::Test {
 protected:
  QuickBuild() {
    int err = 0;
    InitScreen(screen, 25, 80, err);
    UseReport(ThreePlanets());
  }

  void UseReport(const std::string& bytes) {
    report = bytes;
    WriteFileBytes(dir / "Planets", report);
  }

  void Press(const std::vector<std::string>& keys) {
    for (const auto& k : keys) kb.keys.press(k);
  }
  void Run() { RunQuickBuild(app); }

  // Every run ends with every file closed, no window of its own left and the report unchanged.
  void ExpectAllClosed() {
    ExpectFilesClosed();
    WindowHandle top = -1;
    screen.GetTopWindow(top);
    EXPECT_EQ(top, 0);
  }
  void ExpectFilesClosed() {
    for (int slot = 1; slot < FileSlots::kSlotCount; ++slot) EXPECT_FALSE(files.isOpen(slot));
    ExpectFileBytes(dir / "Planets", report);
  }

  TempDir dir;
  std::string report;
  test::RunConsole console;
  CountingKeyboard kb{console};
  Screen screen{console};
  FileSlots files{dir.path()};
  App app{screen, kb, files};
};

TEST_F(QuickBuild, TheQuestionWindowsAndTheOrders) {
  Press(kDefaultFiles);
  Press(kBattleship);
  Press({"y", "2", "0", kEnter});
  Run();
  ASSERT_EQ(kb.seen.size(), 9u);

  // The unit menu, its first line lit.
  const Frame& unit = kb.seen.at(2);
  const std::string blank(34, ' ');
  ExpectScreen(unit, 10, 23,
               {"╔═╡Selection ════════════ Credits╞═╗", "║   Destroyer  ...........    5    ║",
                "║   Cruiser    ...........   15    ║", "║   Battleship ...........   45    ║",
                "║   Scout      ...........   15    ║", "║   Transport  ...........    5    ║",
                "║   ETAC       ...........   20    ║", "║   Starbase   ...........   50    ║",
                "║   Army       ...........    2    ║", "║   Battery    ...........   20    ║",
                "╚" + Repeat("═", 34) + "╝"});
  // Border and title black on light grey, the lit line white on red, the others black on light
  // grey, the shadow dark grey on black.
  ExpectAttributes(unit, 10, 23, {"07 07 07"});
  ExpectAttributes(unit, 11, 23, {"07 F4 F4 F4"});
  ExpectAttributes(unit, 12, 24, {"07"});
  ExpectAttributes(unit, 21, 25, {"80"});
  ExpectAttributes(kb.seen.at(4), 13, 24, {"F4"});  // two lines down

  // The extra-armies question over it, the cursor after the question.
  const Frame& extra = kb.seen.at(5);
  ExpectScreen(extra, 13, 33,
               {"╔" + Repeat("═", 31) + "╗", "║ Build Armies With Any Extra   ║",
                "║ Points? (Y)es / (N)o :        ║", "║                               ║",
                "║ Default is (Y)ES              ║", "╚" + Repeat("═", 31) + "╝"});
  ExpectAttributes(extra, 14, 33, {"47 07 E7"});  // border red, questions yellow
  ExpectAttributes(extra, 17, 35, {"A7"});        // the default line light green
  ExpectAttributes(extra, 19, 34, {"80"});
  EXPECT_EQ(kb.cursors.at(5).row + 1, 15);
  EXPECT_EQ(kb.cursors.at(5).col + 1, 58);

  // The maximum question in its place; the extra-armies window is gone.
  const Frame& max = kb.seen.at(6);
  ExpectScreen(max, 13, 24, {"   Battleship ...........   45    "});
  ExpectScreen(max, 14, 28,
               {"╔" + Repeat("═", 43) + "╗", "║ Maximum Number of Armies per planet:      ║",
                "║                                           ║",
                "║ Default is 100                            ║", "╚" + Repeat("═", 43) + "╝"});
  ExpectAttributes(max, 15, 28, {"47 07 E7"});
  ExpectAttributes(max, 17, 30, {"A7"});
  ExpectAttributes(max, 19, 29, {"80"});
  EXPECT_EQ(kb.cursors.at(6).row + 1, 15);
  EXPECT_EQ(kb.cursors.at(6).col + 1, 67);
  ExpectScreen(kb.seen.at(8), 15, 67, {"20"});
  ExpectAttributes(kb.seen.at(8), 15, 67, {"B7 B7"});  // the answer light cyan

  // The run draws nothing: the only frame after the last key is the field's own, and the bell
  // rings over the questions as they stood.
  EXPECT_EQ(console.presentsAtBell, kb.presentsAtKey + 1);
  ExpectScreen(console.atBell, 15, 28, {"║ Maximum Number of Armies per planet: 20"});

  ExpectFileBytes(dir / "build",
                  OrderEntries({"B 1 2 I 3 2 9 5", "B 3 4 I 9 10 0", "B 5 6 I 3 2 9 10 0"}));
  EXPECT_EQ(console.bells(), 1);
  ExpectAllClosed();
}

// The extra-armies keys: Enter, y and Y mean armies (and the maximum is asked: Enter for 100);
// n and N mean none, and the maximum is not asked. Other keys do nothing.
struct ExtraArmiesCase {
  const char* name;
  std::string key;
  bool armies;
};

class ExtraArmiesKeys : public QuickBuild, public ::testing::WithParamInterface<ExtraArmiesCase> {};

TEST_P(ExtraArmiesKeys, DecideTheArmies) {
  Press(kDefaultFiles);
  Press(kBattleship);
  Press({"x", kDel, kF1, GetParam().key});
  if (GetParam().armies) Press({kEnter});
  Run();
  EXPECT_EQ(kb.keys.remaining(), 0u);
  ExpectFileBytes(dir / "build",
                  GetParam().armies
                      ? OrderEntries({"B 1 2 I 3 2 9 5", "B 3 4 I 9 15", "B 5 6 I 3 2 9 15"})
                      : OrderEntries({"B 1 2 I 3 2 0", "B 5 6 I 3 2 0"}));
  EXPECT_EQ(console.bells(), 1);
  ExpectAllClosed();
}

INSTANTIATE_TEST_SUITE_P(Keys, ExtraArmiesKeys,
                         ::testing::Values(ExtraArmiesCase{"Enter", kEnter, true},
                                           ExtraArmiesCase{"y", "y", true},
                                           ExtraArmiesCase{"Y", "Y", true},
                                           ExtraArmiesCase{"n", "n", false},
                                           ExtraArmiesCase{"N", "N", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuickBuild, ArmySkipsTheExtraArmiesQuestion) {
  Press(kDefaultFiles);
  Press(kArmy);
  Press({"1", "5", kEnter});
  Run();
  ASSERT_EQ(kb.seen.size(), 13u);
  const Frame& max = kb.seen.at(10);
  ExpectScreen(max, 13, 24, {"   Battleship ...........   45    "});
  ExpectScreen(max, 14, 28, {"╔═══"});
  ExpectFileBytes(dir / "build", OrderEntries({"B 1 2 I 9 5 0", "B 3 4 I 9 5 0", "B 5 6 I 9 5 0"}));
  EXPECT_EQ(console.bells(), 1);
  ExpectAllClosed();
}

// Esc at any question ends the run without the bell; the orders file stays, emptied.
struct EscCase {
  const char* name;
  std::vector<std::string> keys;
  const char* asked;  // on screen when Esc is pressed
};

bool Shows(const Frame& frame, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (test::FrameText(frame, row, 1, 80).find(text) != std::string::npos) return true;
  }
  return false;
}

class EscapeFrom : public QuickBuild, public ::testing::WithParamInterface<EscCase> {};

TEST_P(EscapeFrom, LeavesAnEmptyOrdersFileAndNoBell) {
  WriteFileBytes(dir / "build", "last turn's orders\r\n");
  Press(kDefaultFiles);
  Press(GetParam().keys);
  Run();
  EXPECT_EQ(kb.keys.remaining(), 0u);
  EXPECT_TRUE(Shows(kb.seen.back(), GetParam().asked));
  ExpectFileBytes(dir / "build", "");
  EXPECT_TRUE(fs::exists(dir / "build"));
  EXPECT_EQ(console.bells(), 0);
  ExpectAllClosed();
}

INSTANTIATE_TEST_SUITE_P(
    Questions, EscapeFrom,
    ::testing::Values(EscCase{"UnitMenu", {kDown, kEsc}, "Selection"},
                      EscCase{"ExtraArmies", {kEnter, "x", kEsc}, "Points? (Y)es / (N)o :"},
                      EscCase{"MaxArmies", {kEnter, kEnter, "5", kEsc}, "Armies per planet: 5"},
                      EscCase{"MaxArmiesAfterArmy",
                              {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kEnter, "9", kEsc},
                              "Armies per planet: 9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuickBuild, EscAtTheOrdersQuestionClosesTheReport) {
  Press({kEnter, kEsc});
  Run();
  EXPECT_FALSE(fs::exists(dir / "build"));
  EXPECT_EQ(kb.seen.size(), 2u);
  EXPECT_EQ(console.bells(), 0);
  ExpectAllClosed();
}

TEST_F(QuickBuild, NoPlanetToBuildOnGivesAnEmptyFileAndTheBell) {
  test::ReportBuilder poor;
  poor.header();
  poor.planet("A").credits(49);
  poor.planet("B").credits(0);
  UseReport(poor.bytes());
  Press(kDefaultFiles);
  Press({kDown, kDown, kDown, kDown, kDown, kDown, kEnter, "n"});  // Starbase: 50 each
  Run();
  ExpectFileBytes(dir / "build", "");
  EXPECT_EQ(console.bells(), 1);
  ExpectAllClosed();
}

TEST_F(QuickBuild, AFailedWriteIsReportedNotCelebrated) {
  QV_SKIP_WITHOUT_DEV_FULL();
  kb.keys.press(kEnter).type(test::kDevFull);
  Press({kEnter});
  Press(kBattleship);
  Press({kEnter, kEnter, kEnter});  // extra armies, maximum, then any key for the message

  Run();
  const Frame& message = kb.seen.back();
  ExpectScreen(message, 7, 35, {"║  Output File Could Not Be Written! ║"});
  ExpectScreen(message, 15, 28, {"║ Maximum Number of Armies per planet:"});
  ExpectScreen(message, 8, 35, {"║      No space left on device       ║"});
  EXPECT_EQ(console.bells(), 1);  // the message's own
  // What the main menu's bottom row will say.
  EXPECT_EQ(app.LastRun.text, "cannot write \"/dev/full\": No space left on device");
  EXPECT_TRUE(app.LastRun.failed);
  ExpectAllClosed();
}

// A run that lasts over half a second shows on the bottom row which file it writes and how much
// of the report it has read; a short run shows nothing there.
TEST_F(QuickBuild, ALongRunShowsItsProgressOnTheBottomRow) {
  test::ReportBuilder many;
  for (int i = 0; i < 40; ++i) many.planet("P" + std::to_string(i)).credits(100);
  UseReport(many.bytes());
  Press(kDefaultFiles);
  Press(kBattleship);
  Press({kEnter, kEnter});
  std::optional<QuickBuildSetUp> setUp = AskQuickBuildSetUp(app);
  ASSERT_TRUE(setUp);
  const std::size_t before = console.presented.size();
  // Half a second passes at the second look.
  RunQuickBuildOrders(app, *setUp, test::SteppingClock(std::chrono::milliseconds(300)));
  std::vector<int> percentages;
  for (std::size_t i = before; i < console.presented.size(); ++i) {
    const std::string bar = FrameText(console.presented[i], 25, 40, 41);
    if (bar == std::string(41, ' ')) continue;
    EXPECT_EQ(FrameText(console.presented[i], 25, 1, 13), "Writing build");
    percentages.push_back(std::stoi(bar.substr(bar.size() - 4)));
  }
  ASSERT_GE(percentages.size(), 2u);
  EXPECT_TRUE(std::is_sorted(percentages.begin(), percentages.end()));
  EXPECT_EQ(percentages.back(), 100);
  ExpectAttributes(console.presented.back(), 25, 1, {"B0"});  // light cyan on black
  EXPECT_EQ(app.LastRun.text, "build: 40 orders written");
  ExpectAllClosed();
}

// Keys typed while the walk works (an impatient Esc) are dropped before anything reads a key.
TEST_F(QuickBuild, KeysTypedWhileTheWalkWorksAreDropped) {
  test::TypeAheadKeyboard typeAhead{console};
  App typing{screen, typeAhead, files};
  for (const std::vector<std::string>& keys :
       {kDefaultFiles, kBattleship, {kEnter, kEnter}, {kEsc, std::string("2")}}) {
    for (const std::string& k : keys) typeAhead.keys.press(k);
  }
  RunQuickBuild(typing);
  EXPECT_EQ(typeAhead.discards, 1);
  EXPECT_EQ(typeAhead.dropped, 2u);
  EXPECT_EQ(console.bells(), 1);
  EXPECT_FALSE(test::ReadFileBytes(dir / "build").empty());
  ExpectAllClosed();
}

TEST_F(QuickBuild, FromTheMainMenuAndBack) {
  StartUp(app);
  Press({kEnter});  // choice 1
  Press(kDefaultFiles);
  Press({kEsc, kEsc});  // the unit menu, then the main menu
  (void)RunMainMenu(app, MenuFlows{RunQuickBuild, {}, {}});
  ASSERT_EQ(kb.seen.size(), 5u);
  // The main menu's window makes way for the unit menu, and comes back as it was; backing out
  // of the unit menu left the orders file empty, and the bottom row says so.
  ExpectScreen(kb.seen.at(3), 11, 18, {"     ║   Destroyer"});
  ExpectScreen(kb.seen.at(4), 25, 1, {"build: 0 orders written"});
  Frame menu = kb.seen.at(4);
  for (int col = 0; col < menu.cols; ++col) menu.at(24, col) = kb.seen.at(0).at(24, col);
  EXPECT_EQ(menu.cells, kb.seen.at(0).cells);
  EXPECT_EQ(console.bells(), 0);
  ExpectFilesClosed();
}

}  // namespace
}  // namespace quorvane
