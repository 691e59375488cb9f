// Fleet commissioning in the real program and a real terminal: the worked example's report, the
// three questions answered with keys, and the commission orders file compared byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/bytes.h"
#include "support/commission_example.h"
#include "terminal_session.h"

namespace qv_e2e {
namespace {

TEST(Commission, WorkedExampleWritesItsExactFile) {
  ScratchDir dir;
  dir.write("Planets", quorvane::test::WorkedExampleReport());
  const auto session = StartAtMainMenu(dir);
  TerminalSession& s = *session;

  s.press("3");  // the menu's digit chooses its item at once
  ASSERT_TRUE(s.waitForText(" Source Menu ")) << s.dump();
  s.press(keys::kEnter);  // the default "planets" finds "Planets"
  ASSERT_TRUE(s.waitForText(" Destination ")) << s.dump();
  for (char c : std::string("fleet")) s.press(std::string(1, c));
  s.press(keys::kEnter);
  ASSERT_TRUE(s.waitForText("Commission via (D)ocked or (B)uilding: ")) << s.dump();
  EXPECT_TRUE(s.screenContains("Default Commission: (D)ocked"));

  s.press("D");
  ASSERT_TRUE(s.waitUntil([&] { return s.text(11, 18, 13) == "╔═ Main Menu "; })) << s.dump();
  EXPECT_FALSE(s.screenContains("Processing Window"));
  EXPECT_TRUE(ShowsText(s, 25, 1, "fleet: 5 lines written"));
  EXPECT_EQ(quorvane::test::ReadFileBytes(dir.path() / "fleet"),
            quorvane::test::WorkedExampleOrders());
  EXPECT_EQ(quorvane::test::ReadFileBytes(dir.path() / "Planets"),
            quorvane::test::WorkedExampleReport());
}

}  // namespace
}  // namespace qv_e2e
