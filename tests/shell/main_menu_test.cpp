// The main screen and the main-menu loop against the in-memory console and a scripted keyboard.

#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc_colour.h"
#include "support/memory_console.h"
#include "support/recording_keyboard.h"
#include "support/screen_assertions.h"
#include "support/scripted_keyboard.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

using test::ExpectAttributes;
using test::ExpectScreen;
using test::FrameText;
using test::MemoryConsole;
using test::RecordingKeyboard;
using test::ScriptedKeyboard;
using test::TempDir;

// An attribute map row from runs of (cell code, count), e.g. {{"07", 79}, {"70", 1}}.
std::string Runs(std::initializer_list<std::pair<const char*, int>> runs) {
  std::string out;
  for (const auto& [code, count] : runs) {
    for (int i = 0; i < count; ++i) out += code;
  }
  return out;
}

const std::string kEnterKey = kEnter;

struct Harness {
  TempDir dir;
  MemoryConsole console;
  Screen screen{console};
  FileSlots files{dir.path()};
};

// Runs the program's start-up and menu loop on the given keys; the keys must end with a
// hand-over (Esc or choice 5).
struct MenuRun {
  explicit MenuRun(std::initializer_list<std::string> keys, MenuFlows flows = {})
      : keyboard(h.console, keys), app(h.screen, keyboard, h.files) {
    StartUp(app);
    handOver = RunMainMenu(app, flows);
  }
  Harness h;
  RecordingKeyboard keyboard;
  App app;
  HandOver handOver;
};

const std::vector<std::string> kMainScreen = {
    "╔═════════════════════════════════════════════════════════════════════════════╗ ",
    "║                                                                             ║ ",
    "║       ╔══════════════════════════════════════════════════════════════╗      ║ ",
    "║       ║                                                              ║      ║ ",
    "║       ║          Q U O R V A N E                                     ║      ║ ",
    "║       ║                                                              ║      ║ ",
    "║       ╚══════════════════════════════════════════════════════════════╝      ║ ",
    "║                                                                             ║ ",
    "║                                                                             ║ ",
    "║                                                                             ║ ",
    "║                ╔═ Main Menu ═════════════════════════════════╗              ║ ",
    "║                ║  1. Quick Build                             ║              ║ ",
    "║                ║  2. Manual Build                            ║              ║ ",
    "║                ║  3. Commission Docked Fleets                ║              ║ ",
    "║                ║  4. (Future)                                ║              ║ ",
    "║                ║  5. Taldrex Access                          ║              ║ ",
    "║                ╚═════════════════════════════════════════════╝              ║ ",
    "║                                                                             ║ ",
    "║                                                                             ║ ",
    "║                                                                             ║ ",
    "║                                                                             ║ ",
    "║                                                                             ║ ",
    "║                                                                             ║ ",
    "╚═════════════════════════════════════════════════════════════════════════════╝ ",
    "                                                                                ",
};

// The menu rows 12-16, columns 19-63: the lit item white on red, the others black on light grey.
std::vector<std::string> MenuLitAt(int item) {
  std::vector<std::string> rows;
  for (int i = 1; i <= 5; ++i) rows.push_back(Runs({{i == item ? "F4" : "07", 45}}));
  return rows;
}

TEST(StartUp, PreparesTheProgramWideValues) {
  Harness h;
  ScriptedKeyboard keys;
  App app(h.screen, keys, h.files);
  // Start-up creates the lists empty, whatever they held.
  app.PurchaseTable.fill("stale");
  app.UnitCatalogueLines.fill("stale");
  app.HelpLines.fill("stale");
  StartUp(app);

  EXPECT_EQ(app.HorizontalRule, std::string(78, '\xC4'));
  EXPECT_EQ(app.TitleFill12, std::string(12, '\xCD'));
  EXPECT_EQ(app.TitleFill4, std::string(4, '\xCD'));
  EXPECT_EQ(app.TitleFill5, std::string(5, '\xCD'));
  EXPECT_EQ(app.MainMenuItems,
            (std::array<std::string, 5>{"  1. Quick Build", "  2. Manual Build",
                                        "  3. Commission Docked Fleets", "  4. (Future)",
                                        "  5. Taldrex Access"}));
  for (const auto& s : app.PurchaseTable) EXPECT_EQ(s, "");
  for (const auto& s : app.UnitCatalogueLines) EXPECT_EQ(s, "");
  for (const auto& s : app.HelpLines) EXPECT_EQ(s, "");
  // Start-up draws nothing by itself: the menu's first refresh shows the main screen.
  EXPECT_EQ(h.console.presents(), 0);
  // The screen is set up: its background window is there, light grey on black.
  int fg = -1, bg = -1;
  h.screen.GetWindowColor(0, fg, bg);
  EXPECT_EQ(fg, kLightGrey);
  EXPECT_EQ(bg, kBlack);
}

TEST(MainScreen, ShowsTheThreeWindowsWithTheFirstItemLit) {
  MenuRun run({kEsc});
  ASSERT_EQ(run.keyboard.seen.size(), 1u);
  const Frame& screen = run.keyboard.seen[0];
  ExpectScreen(screen, 1, 1, kMainScreen);

  // Background light grey on blue inside its black-on-grey border; row 25 and column 80 are the
  // screen's own light grey on black.
  ExpectAttributes(screen, 1, 1, {Runs({{"07", 79}, {"70", 1}})});
  ExpectAttributes(screen, 25, 1, {Runs({{"70", 80}})});
  // Title: blue-on-black field, the name yellow on black, the shadow right and below dark grey.
  ExpectAttributes(screen, 5, 1,
                   {Runs({{"07", 1},
                          {"71", 7},
                          {"07", 1},
                          {"10", 6},
                          {"E0", 19},
                          {"10", 37},
                          {"07", 1},
                          {"80", 1},
                          {"71", 5},
                          {"07", 1},
                          {"70", 1}})});
  ExpectAttributes(screen, 8, 1,
                   {Runs({{"07", 1}, {"71", 8}, {"80", 64}, {"71", 5}, {"07", 1}, {"70", 1}})});
  // Menu: title black on cyan, the lit item across the whole view, shadows recoloured.
  ExpectAttributes(screen, 11, 1,
                   {Runs({{"07", 1},
                          {"71", 16},
                          {"07", 2},
                          {"03", 11},
                          {"07", 34},
                          {"71", 14},
                          {"07", 1},
                          {"70", 1}})});
  ExpectAttributes(screen, 12, 1,
                   {Runs({{"07", 1},
                          {"71", 16},
                          {"07", 1},
                          {"F4", 45},
                          {"07", 1},
                          {"80", 1},
                          {"71", 13},
                          {"07", 1},
                          {"70", 1}})});
  ExpectAttributes(screen, 13, 18, {Runs({{"07", 47}, {"80", 1}})});
  ExpectAttributes(screen, 18, 18, {Runs({{"71", 1}, {"80", 47}, {"71", 1}})});
}

struct KeyCase {
  const char* name;
  std::vector<std::string> keys;
  int litItem;
};

class MenuKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MenuKeys, MoveTheHighlightWithoutWrapping) {
  const KeyCase& c = GetParam();
  Harness h;
  ScriptedKeyboard keys;
  for (const auto& k : c.keys) keys.press(k);
  keys.press(kEsc);
  App app(h.screen, keys, h.files);
  StartUp(app);
  (void)RunMainMenu(app, {});
  // Esc leaves the screen as the last key left it.
  EXPECT_EQ(keys.remaining(), 0u);
  ExpectAttributes(h.console, 12, 19, MenuLitAt(c.litItem));
}

INSTANTIATE_TEST_SUITE_P(
    MainMenu, MenuKeys,
    ::testing::Values(KeyCase{"Down", {kDown}, 2},
                      KeyCase{"DownStopsAtTheLast", {kDown, kDown, kDown, kDown, kDown, kDown}, 5},
                      KeyCase{"UpStopsAtTheFirst", {kUp}, 1},
                      KeyCase{"TabAndCtrlXGoDown", {kTab, kCtrlX}, 3},
                      KeyCase{"ShiftTabAndCtrlEGoUp", {kDown, kDown, kDown, kShiftTab, kCtrlE}, 2},
                      KeyCase{"OtherKeysDoNothing", {kDown, "a", kLeft, kF1}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Which flow each choice started, in order.
struct FlowLog {
  std::vector<std::string> ran;
  MenuFlows flows() {
    return MenuFlows{[this](App&) { ran.push_back("quick"); },
                     [this](App&) { ran.push_back("manual"); },
                     [this](App&) { ran.push_back("commission"); }};
  }
};

TEST(MainMenu, ChoicesOneToThreeStartTheirFlowsAndComeBackToItemOne) {
  FlowLog log;
  MenuRun run({kEnterKey, kDown, kEnterKey, kDown, kDown, kEnterKey, kEsc}, log.flows());
  EXPECT_EQ(log.ran, (std::vector<std::string>{"quick", "manual", "commission"}));
  // After every flow the main screen is drawn afresh with item 1 lit.
  const auto& seen = run.keyboard.seen;
  ASSERT_EQ(seen.size(), 7u);
  for (std::size_t i : {1u, 3u, 6u}) {
    SCOPED_TRACE(i);
    ExpectScreen(seen[i], 1, 1, kMainScreen);
    ExpectAttributes(seen[i], 12, 19, MenuLitAt(1));
  }
}

TEST(MainMenu, AFlowThatLeavesWindowsOpenStillGetsTheMainScreenOnTop) {
  // A flow's windows are its own business; the menu windows reopened afterwards cover them.
  MenuFlows flows;
  flows.manualBuild = [](App& app) {
    WindowHandle h = 0;
    int err = 0;
    app.screen.CreateWindow(25, 80, 10, 10, 20, 70, h, err);
    app.screen.SetWindowColor(h, 14, 4);
    app.screen.ClearWindow(h);
    app.screen.RefreshScreen();
  };
  MenuRun run({kDown, kEnterKey, kEsc}, flows);
  ExpectScreen(run.keyboard.seen[2], 11, 18,
               {"╔═ Main Menu ═════════════════════════════════╗",
                "║  1. Quick Build                             ║"});
  ExpectAttributes(run.keyboard.seen[2], 12, 19, MenuLitAt(1));
}

// The digits on the menu choose their item at once; others do nothing.
TEST(MainMenu, DigitsChooseTheirItemAtOnce) {
  FlowLog log;
  MenuRun run({"3", "1", "2", "6", "0", "4", "5"}, log.flows());
  EXPECT_EQ(log.ran, (std::vector<std::string>{"commission", "quick", "manual"}));
  EXPECT_EQ(run.handOver.program, "taldrex.exe");
  EXPECT_EQ(run.keyboard.seen.size(), 7u);
}

// What the last flow wrote stands on the bottom row, in light green (a failure in light red),
// until the next key; the rest of the main screen is as always.
TEST(MainMenu, TheBottomRowSaysWhatTheLastRunWroteUntilTheNextKey) {
  MenuFlows flows;
  flows.quickBuild = [](App& app) { app.LastRun = {"build: 37 orders written", false}; };
  flows.commission = [](App& app) {
    app.LastRun = {"cannot write \"commish\": No space left on device", true};
  };
  MenuRun run({kEnterKey, kDown, kDown, kEnterKey, kDown, kEsc}, flows);
  const auto& seen = run.keyboard.seen;
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(FrameText(seen[0], 25, 1, 80), std::string(80, ' '));
  ExpectScreen(seen[1], 1, 1, {kMainScreen.begin(), kMainScreen.end() - 1});
  ExpectScreen(seen[1], 25, 1, {"build: 37 orders written "});
  ExpectAttributes(seen[1], 25, 1, {"A0 A0"});
  EXPECT_EQ(FrameText(seen[2], 25, 1, 80), std::string(80, ' '));  // gone at the next key
  ExpectScreen(seen[4], 25, 1, {"cannot write \"commish\": No space left on device"});
  ExpectAttributes(seen[4], 25, 1, {"C0 C0"});
  EXPECT_EQ(FrameText(seen[5], 25, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(run.app.LastRun.text.empty());
}

TEST(MainMenu, ChoiceFourOnlyRedrawsWithItemOneLit) {
  MenuRun run({kDown, kDown, kDown, kEnterKey, kEsc});
  const auto& seen = run.keyboard.seen;
  ASSERT_EQ(seen.size(), 5u);
  ExpectAttributes(seen[3], 12, 19, MenuLitAt(4));
  EXPECT_EQ(seen[4].cells, seen[0].cells);
}

class HandOverKeys : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(HandOverKeys, CloseEveryWindowAndFile) {
  Harness h;
  ScriptedKeyboard keys;
  for (const auto& k : GetParam()) keys.press(k);
  App app(h.screen, keys, h.files);
  StartUp(app);
  ASSERT_TRUE(h.files.openOutputFile(2, "left-open"));
  const HandOver handOver = RunMainMenu(app, {});

  EXPECT_EQ(handOver.program, "taldrex.exe");
  EXPECT_EQ(keys.remaining(), 0u);
  EXPECT_FALSE(h.files.isOpen(2));
  // No window is open any more, not even the background: drawing into one changes nothing.
  int fg = -1, bg = -1;
  h.screen.GetWindowColor(0, fg, bg);
  EXPECT_EQ(fg, -1);
  EXPECT_EQ(app.MenuWindow, 0);
}

INSTANTIATE_TEST_SUITE_P(
    MainMenu, HandOverKeys,
    ::testing::Values(std::vector<std::string>{kEsc}, std::vector<std::string>{kDown, kEsc},
                      std::vector<std::string>{kDown, kDown, kDown, kDown, kEnterKey}));

}  // namespace
}  // namespace quorvane
