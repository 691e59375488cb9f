// Quick build in the real program and a real terminal: the sample report, the questions answered
// with keys (once left with Esc, once to the end), and the orders file compared byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/bytes.h"
#include "support/quick_build_example.h"
#include "terminal_session.h"

namespace qv_e2e {
namespace {

void Type(TerminalSession& s, const std::string& text) {
  for (char c : text) s.press(std::string(1, c));
}

bool AtMainMenu(TerminalSession& s) {
  return s.waitUntil([&] { return s.text(11, 18, 13) == "╔═ Main Menu "; });
}

// Choice 1 with the default report and orders file, up to the unit menu, Battleship chosen.
void ChooseBattleship(TerminalSession& s) {
  s.press(keys::kEnter);
  ASSERT_TRUE(s.waitForText(" Planet File ")) << s.dump();
  s.press(keys::kEnter);
  ASSERT_TRUE(s.waitForText(" Build Orders ")) << s.dump();
  s.press(keys::kEnter);
  ASSERT_TRUE(s.waitForText("Selection ════════════ Credits")) << s.dump();
  s.press(keys::kDown);
  s.press(keys::kDown);
  EXPECT_TRUE(ShowsColours(s, 13, 27, 15, 4));  // the lit line white on red
  EXPECT_EQ(s.text(13, 24, 13), "   Battleship");
  EXPECT_TRUE(HasColours(s, 12, 27, 0, 7));  // the others black on light grey
  s.press(keys::kEnter);
  ASSERT_TRUE(s.waitForText("Points? (Y)es / (N)o : ")) << s.dump();
  s.press("y");
  ASSERT_TRUE(s.waitForText("Maximum Number of Armies per planet: ")) << s.dump();
  EXPECT_TRUE(s.screenContains("Default is 100"));
}

TEST(QuickBuild, SampleReportWritesItsExactFile) {
  const std::filesystem::path sample =
      std::filesystem::path(QUORVANE_SOURCE_DIR) / "examples" / "Planets";
  const std::string report = quorvane::test::ReadFileBytes(sample);
  ASSERT_FALSE(report.empty());
  ScratchDir dir;
  dir.write("Planets", report);
  const auto session = StartAtMainMenu(dir);
  TerminalSession& s = *session;

  // Left with Esc at the last question: back at the menu, the orders file there and empty.
  ChooseBattleship(s);
  s.pressEsc();
  ASSERT_TRUE(AtMainMenu(s)) << s.dump();
  EXPECT_TRUE(ShowsText(s, 25, 1, "build: 0 orders written"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "build"));
  quorvane::test::ExpectFileBytes(dir.path() / "build", "");

  // At most 20 armies a planet, to the end.
  ChooseBattleship(s);
  Type(s, "20");
  EXPECT_TRUE(ShowsText(s, 15, 67, "20"));
  EXPECT_TRUE(HasColours(s, 15, 67, 11, 7));  // the answer light cyan on light grey
  s.press(keys::kEnter);
  ASSERT_TRUE(AtMainMenu(s)) << s.dump();
  EXPECT_TRUE(ShowsText(s, 25, 1, "build: 9 orders written"));
  // Every file is closed before the menu comes back.
  quorvane::test::ExpectFileBytes(dir.path() / "build",
                                  quorvane::test::SampleReportBattleshipOrders());
  quorvane::test::ExpectFileBytes(dir.path() / "Planets", report);
}

}  // namespace
}  // namespace qv_e2e
