// The manual build in the real program and a real terminal: a purchase, a permanent mark, the tab
// back that stores them in the report, and Enter writing the build orders and taldrex.cfg, each
// file compared byte for byte.

#include <gtest/gtest.h>

#include <string>

#include "support/bytes.h"
#include "support/manual_build_example.h"
#include "terminal_session.h"

namespace qv_e2e {
namespace {

using quorvane::test::ReadFileBytes;

TEST(ManualBuild, BuyMarkStoreAndWriteTheOrders) {
  const std::string report = quorvane::test::VeltharReport();
  ScratchDir dir;
  dir.write("Planets", report);
  const auto session = StartAtMainMenu(dir);
  TerminalSession& s = *session;

  s.press(keys::kDown);
  s.press(keys::kEnter);
  ASSERT_TRUE(s.waitForText(" Planet Orders ")) << s.dump();
  s.press(keys::kEnter);
  ASSERT_TRUE(s.waitForText("Planet Information")) << s.dump();
  EXPECT_TRUE(ShowsText(s, 2, 6, "Planet Name: Velthar"));
  EXPECT_TRUE(ShowsText(s, 23, 9, "Credits Available:   50"));
  EXPECT_TRUE(ShowsColours(s, 23, 30, 14, 7));

  s.press(keys::kTab);
  ASSERT_TRUE(s.waitUntil([&] { return HasColours(s, 12, 4, 7, 4); })) << s.dump();
  s.press("3");
  s.press(keys::kEnter);
  ASSERT_TRUE(s.waitUntil([&] { return s.text(12, 56, 4) == "   3"; })) << s.dump();
  EXPECT_TRUE(ShowsText(s, 12, 71, "  15"));
  EXPECT_TRUE(ShowsText(s, 22, 71, "  15"));
  EXPECT_TRUE(ShowsText(s, 23, 28, "  35"));
  s.press("P");
  ASSERT_TRUE(s.waitUntil([&] { return s.text(12, 52, 1) == "P"; })) << s.dump();
  EXPECT_TRUE(ShowsColours(s, 12, 52, 10, 7));

  // Tab back: only the PurchaseLine changes.
  const std::string stored = quorvane::test::VeltharStoredReport();
  s.press(keys::kTab);
  ASSERT_TRUE(s.waitUntil([&] { return ReadFileBytes(dir.path() / "Planets") == stored; }))
      << s.dump();
  EXPECT_TRUE(ShowsColours(s, 12, 4, 0, 7));

  // Enter: the build orders prompt, its default name, and back to the main menu.
  s.press(keys::kEnter);
  ASSERT_TRUE(s.waitForText(" Build Orders ")) << s.dump();
  s.press(keys::kEnter);
  ASSERT_TRUE(s.waitUntil([&] { return s.text(11, 18, 13) == "╔═ Main Menu "; })) << s.dump();
  EXPECT_TRUE(ShowsNoMore(s, "Planet Information"));
  // The bottom row says what was written, until the next key.
  EXPECT_TRUE(ShowsText(s, 25, 1, "build: 1 order written, permanent items in taldrex.cfg"));
  EXPECT_TRUE(HasColours(s, 25, 1, 10, 0));  // light green on black
  s.press(keys::kDown);
  EXPECT_TRUE(ShowsNoMore(s, "order written"));
  // The only entry loses its location; the permanent Destroyers go into a new taldrex.cfg.
  EXPECT_EQ(ReadFileBytes(dir.path() / "build"), quorvane::test::VeltharOrders());
  EXPECT_EQ(ReadFileBytes(dir.path() / "taldrex.cfg"), quorvane::test::VeltharConfig());
  EXPECT_EQ(ReadFileBytes(dir.path() / "Planets"), stored);
}

}  // namespace
}  // namespace qv_e2e
