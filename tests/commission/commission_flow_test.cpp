// Main-menu choice 3 on the in-memory console: the source, destination and mode questions, the
// processing window, and the file each answer leads to.

#include "commission/commission_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/file_dialogs.h"
#include "support/bytes.h"
#include "support/commission_example.h"
#include "support/devices.h"
#include "support/memory_console.h"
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
using test::RecordingKeyboard;
using test::Repeat;
using test::TempDir;
using test::TypeAheadKeyboard;
using test::WriteFileBytes;

using test::RunConsole;
using test::SteppingClock;

class Commissioning : public ::testing::Test {
 protected:
  Commissioning() {
    int err = 0;
    InitScreen(screen, 25, 80, err);
  }

  WindowHandle TopWindow() const {
    WindowHandle h = -1;
    screen.GetTopWindow(h);
    return h;
  }
  void Run(std::initializer_list<std::string> keys) {
    for (const auto& k : keys) kb.keys.press(k);
    if (const std::optional<CommissionSetUp> setUp = AskCommissionSetUp(app)) {
      RunCommission(app, *setUp, clock);
    }
  }
  // Every run ends with every file closed and no window of its own left.
  void ExpectAllClosed() {
    for (int slot = 1; slot < FileSlots::kSlotCount; ++slot) EXPECT_FALSE(files.isOpen(slot));
    EXPECT_EQ(TopWindow(), 0);
  }

  TempDir dir;
  RunConsole console;
  TypeAheadKeyboard kb{console};
  RunClock clock = SteppingClock(std::chrono::milliseconds(0));  // every run is over at once
  Screen screen{console};
  FileSlots files{dir.path()};
  App app{screen, kb, files};
};

TEST_F(Commissioning, WorkedExampleWithEveryDefault) {
  // The default "planets" finds "Planets"; the destination defaults to "commish".
  WriteFileBytes(dir / "Planets", test::WorkedExampleReport());
  Run({kEnter, kEnter, kEnter});

  const Frame& mode = kb.seen.at(2);
  ExpectScreen(mode, 10, 23,
               {"╔═ Commission ══════════════════════════════════╗",
                "║                                               ║",
                "║  Commission via (D)ocked or (B)uilding:       ║",
                "║                                               ║",
                "║  Default Commission: (D)ocked                 ║",
                "╚═══════════════════════════════════════════════╝"});
  ExpectAttributes(mode, 10, 23, {"47 47 03"});  // border red on light grey, title black on cyan
  ExpectAttributes(mode, 12, 24, {"A0 A0 B0"});  // cleared light green, the prompt light cyan
  ExpectAttributes(mode, 14, 26, {"A0"});        // the default line light green
  ExpectAttributes(mode, 16, 24, {"80"});        // the recolouring shadow
  EXPECT_EQ(kb.cursors.at(2).row + 1, 12);
  EXPECT_EQ(kb.cursors.at(2).col + 1, 65);

  const Frame& processing = console.atBell;
  ExpectScreen(processing, 10, 23,
               {"╔═ Processing Window ═══════════════════════════╗",
                "║                                               ║",
                "║   Commissioning Fleets                        ║",
                "║                                               ║",
                "║   Destination File: commish                   ║",
                "║                                               ║",
                "║                                               ║",
                "╚═══════════════════════════════════════════════╝"});
  ExpectAttributes(processing, 10, 25, {"0F 0F"});  // title blinking black on light grey
  ExpectAttributes(processing, 14, 27, {"07"});     // text black on light grey
  ExpectAttributes(processing, 14, 45, {"E7"});     // the name yellow
  ExpectAttributes(processing, 14, 51, {"E7 07"});
  ExpectAttributes(processing, 18, 24, {"80"});

  test::ExpectFileBytes(dir / "commish", test::WorkedExampleOrders());
  EXPECT_EQ(console.bells(), 1);
  ExpectFileBytes(dir / "Planets", test::WorkedExampleReport());
  ExpectAllClosed();
}

// The mode keys: Enter, d and D mean docked, b and B building; any other key is not taken.
struct ModeCase {
  const char* name;
  std::string key;
  const char* expected;
};

class ModeKeys : public Commissioning, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeKeys, PickTheColumnRead) {
  test::ReportBuilder report;
  report.planet("A").building(1, "de").docked(1, "cr");
  WriteFileBytes(dir / "Planets", report.bytes());
  Run({kEnter, kEnter, "x", kF1, "1", GetParam().key});
  ExpectFileBytes(dir / "commish", GetParam().expected);
  EXPECT_EQ(kb.seen.size(), 6u);
  ExpectAllClosed();
}

const char kShortDestroyer[] = "c f 1 \r \r \r \r q \r      \r\n";
const char kShortCruiser[] = "c f 2 \r \r \r \r q \r      \r\n";

INSTANTIATE_TEST_SUITE_P(Keys, ModeKeys,
                         ::testing::Values(ModeCase{"Enter", kEnter, kShortCruiser},
                                           ModeCase{"d", "d", kShortCruiser},
                                           ModeCase{"D", "D", kShortCruiser},
                                           ModeCase{"b", "b", kShortDestroyer},
                                           ModeCase{"B", "B", kShortDestroyer}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commissioning, EscAtTheModeQuestionLeavesTheDestinationEmpty) {
  WriteFileBytes(dir / "Planets", test::WorkedExampleReport());
  WriteFileBytes(dir / "fleet", "last turn's orders\r\n");
  kb.keys.press(kEnter).type("fleet");
  Run({kEnter, kEsc});
  ExpectFileBytes(dir / "fleet", "");
  EXPECT_EQ(console.bells(), 0);
  ExpectAllClosed();
}

TEST_F(Commissioning, EscAtTheDestinationClosesTheReport) {
  WriteFileBytes(dir / "Planets", test::WorkedExampleReport());
  Run({kEnter, kEsc});
  EXPECT_FALSE(fs::exists(dir / "commish"));
  EXPECT_EQ(kb.seen.size(), 2u);
  ExpectAllClosed();
}

TEST_F(Commissioning, AFailedWriteIsReportedNotCelebrated) {
  QV_SKIP_WITHOUT_DEV_FULL();
  WriteFileBytes(dir / "Planets", test::WorkedExampleReport());
  kb.keys.press(kEnter).type(test::kDevFull);
  kb.afterDiscard = {kEnter};   // any key for the message
  Run({kEnter, kEnter, kEsc});  // destination, mode, then an Esc typed while the run works
  EXPECT_EQ(kb.dropped, 1u);

  const Frame& message = kb.seen.back();
  ExpectScreen(message, 5, 35,
               {"╔" + Repeat("═", 36) + "╗", "║" + std::string(36, ' ') + "║",
                "║  Output File Could Not Be Written! ║", "║      No space left on device       ║",
                "╚" + Repeat("═", 36) + "╝"});
  ExpectAttributes(message, 7, 38, {"B8"});  // blinking light cyan on black
  ExpectScreen(message, 12, 27, {"Commissioning Fleets"});
  EXPECT_EQ(console.bells(), 1);
  ExpectFileBytes(dir / "Planets", test::WorkedExampleReport());
  ExpectAllClosed();
}

TEST_F(Commissioning, KeysTypedWhileTheRunWorksAreDropped) {
  WriteFileBytes(dir / "Planets", test::WorkedExampleReport());
  Run({kEnter, kEnter, kEnter, kEsc, "2"});  // Esc and 2 typed while the run works
  EXPECT_EQ(kb.discards, 1);
  EXPECT_EQ(kb.dropped, 2u);
  EXPECT_EQ(kb.seen.size(), 3u);
  ExpectFileBytes(dir / "commish", test::WorkedExampleOrders());
  ExpectAllClosed();
}

TEST_F(Commissioning, ALongRunShowsHowMuchOfTheReportIsRead) {
  test::ReportBuilder report;
  for (int i = 0; i < 30; ++i) report.planet("P" + std::to_string(i)).docked(1, "cr");
  WriteFileBytes(dir / "Planets", report.bytes());
  clock = SteppingClock(std::chrono::milliseconds(300));  // half a second passes at the 2nd look
  Run({kEnter, kEnter, kEnter});

  // The bar on the window's last row: a full block per 1/36 of the report read, then the
  // percentage. Nothing there until half a second has passed.
  const std::string kNothing(41, ' ');
  EXPECT_EQ(FrameText(console.presented.front(), 16, 27, 41), kNothing);
  std::vector<int> percentages;
  for (const Frame& frame : console.presented) {
    const std::string text = FrameText(frame, 16, 27, 41);
    if (text == kNothing) continue;
    const int percent = std::stoi(text.substr(text.size() - 4));
    std::size_t full = 0;
    for (std::size_t at = text.find("█"); at != std::string::npos; at = text.find("█", at + 1)) {
      ++full;
    }
    EXPECT_EQ(full, static_cast<std::size_t>(percent * 36 / 100)) << text;
    if (percentages.empty() || percentages.back() != percent) percentages.push_back(percent);
  }
  ASSERT_GE(percentages.size(), 3u);
  EXPECT_GT(percentages.front(), 0);
  EXPECT_TRUE(std::is_sorted(percentages.begin(), percentages.end()));
  ExpectScreen(console.atBell, 16, 27, {Repeat("█", 36) + " 100%"});
  ExpectAttributes(console.atBell, 16, 27, {"07 07"});
  ExpectAttributes(console.atBell, 16, 64, {"07"});
  ExpectFileBytes(dir / "Planets", report.bytes());
  ExpectAllClosed();
}

}  // namespace
}  // namespace quorvane
