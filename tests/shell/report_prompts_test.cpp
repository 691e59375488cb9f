// Main-menu choice 2 asks for the planet report with its own prompt and comes back to the menu,
// whether the report was accepted or the user backed out.

#include "shell/report_prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/main_menu.h"
#include "support/bytes.h"
#include "support/memory_console.h"
#include "support/recording_keyboard.h"
#include "support/screen_assertions.h"
#include "support/scripted_keyboard.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

using test::ExpectFileBytes;
using test::ExpectScreen;
using test::FrameText;
using test::MemoryConsole;
using test::RecordingKeyboard;
using test::ScriptedKeyboard;
using test::TempDir;
using test::WriteFileBytes;

TEST(ReportPrompts, ManualBuildAsksForTheReportAndReturnsToTheMenu) {
  TempDir dir;
  MemoryConsole console;
  RecordingKeyboard kb{console};
  Screen screen{console};
  FileSlots files{dir.path()};
  App app{screen, kb, files};
  const std::string report = std::string(87, 'x') + "\r\n";
  WriteFileBytes(dir / "Planets", report);

  for (const auto& k : {kDown, kEnter, kEsc,    // Esc at the prompt
                        kDown, kEnter, kEnter,  // the default report accepted
                        kEsc})
    kb.keys.press(k);
  StartUp(app);
  (void)RunMainMenu(app, MenuFlows{{}, AskManualBuildReport, {}});
  ASSERT_EQ(kb.seen.size(), 7u);

  ExpectScreen(kb.seen[2], 10, 23, {"╔═ Planet Orders ═"});
  ExpectScreen(kb.seen[2], 12, 24, {"  Enter File Name:  "});
  ExpectScreen(kb.seen[5], 10, 23, {"╔═ Planet Orders ═"});
  // Back on the menu after each: the dialog is gone and item 1 is lit.
  for (std::size_t i : {3u, 6u}) {
    SCOPED_TRACE(i);
    ExpectScreen(kb.seen[i], 11, 18, {"╔═ Main Menu ═", "║  1. Quick Build"});
    EXPECT_EQ(kb.seen[i].cells, kb.seen[0].cells);
  }
  EXPECT_FALSE(files.isOpen(1));
  EXPECT_EQ(console.bells(), 0);
  ExpectFileBytes(dir / "Planets", report);
}

}  // namespace
}  // namespace quorvane
