// The help window on the in-memory console.

#include "shell/help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_slots.h"
#include "support/memory_console.h"
#include "support/recording_keyboard.h"
#include "support/screen_assertions.h"
#include "support/scripted_keyboard.h"
#include "window/vwsq.h"

namespace quorvane {
namespace {

using test::ExpectAttributes;
using test::ExpectScreen;
using test::MemoryConsole;
using test::RecordingKeyboard;
using test::ScriptedKeyboard;

class Help : public ::testing::Test {
 protected:
  Help() {
    int err = 0;
    InitScreen(screen, 25, 80, err);
  }
  WindowHandle TopWindow() const {
    WindowHandle h = -1;
    screen.GetTopWindow(h);
    return h;
  }

  MemoryConsole console;
  RecordingKeyboard kb{console};
  Screen screen{console};
  FileSlots files;
  App app{screen, kb, files};
};

const std::vector<std::string> kHelpScreen = {
    "╔═ Help ══════════════════════════════════════════════╗",
    "║  Key functions:                                     ║",
    "║                                                     ║",
    "║  Tab Key........... Tab between windows             ║",
    "║  Return Key........ Complete the process            ║",
    "║  Esc Key........... Return to previous menu         ║",
    "║  P Key............. Permanent item to build         ║",
    "║  Arrow keys........ Scroll windows                  ║",
    "║  F1 Key............ Help window                     ║",
    "║  F2 PgUp PgDn Home End.. Go to a planet             ║",
    "╚═════════════════════════════════════════════════════╝"};

TEST_F(Help, ShowsItsNineLinesInPlainColours) {
  app.HelpLines.fill("stale");  // filled afresh each time the window opens
  kb.keys.press(kEnter);
  ShowHelp(app);

  const Frame& f = kb.seen.at(0);
  ExpectScreen(f, 5, 7, kHelpScreen);
  // Border and title black on light grey; every list row light cyan on black across the whole
  // view, the current one too, so no line stands out, down to the last row.
  ExpectAttributes(f, 5, 7, {"07 07 07 07 07 07 07 07 07"});
  const std::string listRow = [] {
    std::string r;
    for (int i = 0; i < 53; ++i) r += "B0";
    return r;
  }();
  ExpectAttributes(f, 6, 8, {listRow, listRow});
  ExpectAttributes(f, 13, 8, {listRow, listRow});
  ExpectAttributes(f, 6, 61, {"07 80"});  // right border, then the shadow
  EXPECT_EQ(app.HelpLines[0], "  Key functions:");
  EXPECT_EQ(app.HelpLines[7], "  F1 Key............ Help window");
  EXPECT_EQ(app.HelpLines[8], "  F2 PgUp PgDn Home End.. Go to a planet");
}

// Enter and Esc close the window; every other key leaves it open, showing the same lines.
TEST_F(Help, OnlyEnterAndEscClose) {
  for (const std::string& closing : {kEnter, kEsc}) {
    SCOPED_TRACE(closing == kEnter ? "Enter" : "Esc");
    kb.seen.clear();
    for (const std::string& k : {kDown, kDown, kUp, kTab, kShiftTab, std::string("x"), kF1, kLeft,
                                 kBackspace, std::string(" ")})
      kb.keys.press(k);
    kb.keys.press(closing);
    ShowHelp(app);
    EXPECT_EQ(kb.keys.remaining(), 0u);
    ASSERT_EQ(kb.seen.size(), 11u);
    ExpectScreen(kb.seen.back(), 5, 7, kHelpScreen);
    EXPECT_EQ(kb.seen.back().cells, kb.seen.front().cells) << "the selection is invisible";
    EXPECT_EQ(TopWindow(), 0) << "help window left open";
  }
}

}  // namespace
}  // namespace quorvane
