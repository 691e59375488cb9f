// Going to a planet in the real program and a real terminal: F2 opens the list of planets over
// the planet orders screen, typing the start of a name lights it, Enter goes there; End and Home
// go to the last and the first planet.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/bytes.h"
#include "terminal_session.h"

namespace qv_e2e {
namespace {

std::string SampleReport() {
  return quorvane::test::ReadFileBytes(std::filesystem::path(QUORVANE_SOURCE_DIR) / "examples" /
                                       "Planets");
}

// The name heading the planet orders screen.
std::string PlanetShown(TerminalSession& s) {
  return s.text(2, 19, 13);
}

TEST(PlanetList, F2TypeANameAndEnterGoThere) {
  ScratchDir dir;
  dir.write("Planets", SampleReport());
  const auto session = StartAtMainMenu(dir);
  TerminalSession& s = *session;

  s.press(keys::kDown);
  s.press(keys::kEnter);
  ASSERT_TRUE(s.waitForText(" Planet Orders ")) << s.dump();
  s.press(keys::kEnter);
  ASSERT_TRUE(s.waitUntil([&] { return PlanetShown(s) == "Velthar Prime"; })) << s.dump();

  // The list over the screen, Velthar Prime lit light grey on red.
  s.press(keys::kF2);
  ASSERT_TRUE(s.waitForText("╡ Planets ╞")) << s.dump();
  EXPECT_TRUE(ShowsText(s, 5, 9, "Velthar Prime"));
  EXPECT_TRUE(ShowsColours(s, 5, 10, 7, 4));
  EXPECT_TRUE(ShowsText(s, 8, 9, "Morrow's Rest           (9,81)"));
  EXPECT_TRUE(ShowsColours(s, 8, 10, 0, 7));

  for (const char* letter : {"m", "o", "R"}) s.press(letter);
  ASSERT_TRUE(s.waitUntil([&] { return s.text(22, 9, 9) == "Find: moR"; })) << s.dump();
  EXPECT_TRUE(ShowsColours(s, 8, 10, 7, 4));
  EXPECT_TRUE(ShowsColours(s, 5, 10, 0, 7));

  s.press(keys::kEnter);
  ASSERT_TRUE(s.waitUntil([&] { return PlanetShown(s) == "Morrow's Rest"; })) << s.dump();
  EXPECT_TRUE(ShowsNoMore(s, "╡ Planets ╞"));
  EXPECT_TRUE(ShowsText(s, 23, 9, "Credits Available:  310"));

  s.press(keys::kEnd);
  ASSERT_TRUE(s.waitUntil([&] { return PlanetShown(s) == "Lanthe Major "; })) << s.dump();
  s.press(keys::kHome);
  ASSERT_TRUE(s.waitUntil([&] { return PlanetShown(s) == "Velthar Prime"; })) << s.dump();
}

}  // namespace
}  // namespace qv_e2e
