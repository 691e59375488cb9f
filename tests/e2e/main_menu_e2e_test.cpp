// The real program in a terminal: the main screen as a person sees it, the menu keys, the
// hand-over to the sibling program, suspending and resizing.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "terminal_session.h"

namespace qv_e2e {
namespace {

constexpr char kTitle[] = "Q U O R V A N E";

// The menu item (1-5) shown white on red; 0 when none is.
int LitItem(const TerminalSession& s) {
  int lit = 0;
  for (int item = 1; item <= 5; ++item) {
    if (HasColours(s, 11 + item, 19, 15, 4) && HasColours(s, 11 + item, 63, 15, 4)) {
      if (lit != 0) return -1;  // two lit items
      lit = item;
    }
  }
  return lit;
}

// Waits until the given item (1-5) is the one lit, for a key's effect to show.
::testing::AssertionResult ShowsLit(TerminalSession& s, int item) {
  if (s.waitUntil([&] { return LitItem(s) == item; })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "lit item " << LitItem(s) << ", expected " << item << "\n"
                                       << s.dump();
}

struct Terminal {
  const char* name;
  const char* term;
  const char* lang;
  bool unicodeLines;  // false: the line characters come from the terminal's line-drawing set
};

class MainScreen : public ::testing::TestWithParam<Terminal> {};

TEST_P(MainScreen, ShowsTitleMenuBordersAndColours) {
  const Terminal& t = GetParam();
  ScratchDir dir;
  SessionOptions options;
  options.term = t.term;
  options.lang = t.lang;
  auto s = StartAtMainMenu(dir, options);

  EXPECT_EQ(s->text(5, 20, 15), kTitle);
  EXPECT_EQ(s->text(11, 20, 11), " Main Menu ");
  EXPECT_EQ(s->text(12, 19, 45), "  1. Quick Build                             ");
  EXPECT_EQ(s->text(14, 19, 30), "  3. Commission Docked Fleets ");
  EXPECT_EQ(s->text(16, 19, 20), "  5. Taldrex Access ");
  if (t.unicodeLines) {
    EXPECT_EQ(s->text(1, 1, 3), "╔══");
    EXPECT_EQ(s->text(24, 78, 3), "═╝ ");
    EXPECT_EQ(s->text(11, 18, 3), "╔═ ");
    EXPECT_EQ(s->text(12, 18, 1), "║");
  } else {
    // Only single lines exist in the fallback set.
    EXPECT_EQ(s->text(1, 1, 3), "┌──");
    EXPECT_EQ(s->text(24, 78, 3), "─┘ ");
    EXPECT_EQ(s->text(12, 18, 1), "│");
  }
  // Nothing garbled: every cell is plain ASCII or a line-drawing character.
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const std::string ch = s->cell(r, c).text;
      const bool ascii = ch.size() == 1 && ch[0] >= 32 && ch[0] < 127;
      const bool line = ch.size() == 3 && ch.compare(0, 2, "\xE2\x95") <= 0 &&
                        ch.compare(0, 2, "\xE2\x94") >= 0;  // U+2500-U+257F
      ASSERT_TRUE(ascii || line) << "cell (" << r << ", " << c << ") is \"" << ch << "\"\n"
                                 << s->dump();
    }
  }

  EXPECT_TRUE(HasColours(*s, 1, 1, 0, 7));    // background border: black on light grey
  EXPECT_TRUE(HasColours(*s, 2, 2, 7, 1));    // background: light grey on blue
  EXPECT_TRUE(HasColours(*s, 5, 20, 14, 0));  // title: yellow on black
  EXPECT_TRUE(HasColours(*s, 11, 20, 0, 3));  // menu title: black on cyan
  EXPECT_TRUE(HasColours(*s, 13, 19, 0, 7));  // menu: black on light grey
  EXPECT_TRUE(ShowsLit(*s, 1));               // highlight: white on red
  // Recolouring shadows: dark grey on black, the cells underneath keep their characters.
  EXPECT_TRUE(HasColours(*s, 12, 65, 8, 0));
  EXPECT_TRUE(HasColours(*s, 18, 19, 8, 0));
  EXPECT_TRUE(HasColours(*s, 8, 73, 8, 0));
  EXPECT_EQ(s->text(18, 19, 3), "   ");
  EXPECT_TRUE(HasColours(*s, 18, 66, 7, 1));  // just past the shadow
  EXPECT_FALSE(s->cell(12, 19).blink);
}

INSTANTIATE_TEST_SUITE_P(Terminals, MainScreen,
                         ::testing::Values(Terminal{"Xterm256Utf8", "xterm-256color", "C.UTF-8",
                                                    true},
                                           Terminal{"EightColours", "xterm", "C.UTF-8", true},
                                           Terminal{"NotUtf8", "xterm-256color", "C", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainMenuKeys, MoveWithoutWrappingAndChoiceFourRedrawsOnItemOne) {
  ScratchDir dir;
  auto s = StartAtMainMenu(dir);
  // Each key's effect is seen before the next key; a key that must change nothing is followed by
  // one that could not give the expected item had it changed something.
  struct Step {
    std::string_view key;
    int lit;
  };
  const Step steps[] = {
      {keys::kDown, 2},     {keys::kTab, 3},  {keys::kDown, 4},
      {keys::kDown, 5},     {keys::kDown, 5},  // no wrapping at the bottom
      {keys::kShiftTab, 4}, {keys::kUp, 3},   {keys::kUp, 2},
      {keys::kUp, 1},       {keys::kUp, 1},  // nor at the top
      {keys::kDown, 2},     {keys::kDown, 3}, {keys::kDown, 4},
  };
  for (const Step& step : steps) {
    s->press(step.key);
    ASSERT_TRUE(ShowsLit(*s, step.lit));
  }
  s->press(keys::kEnter);  // "4. (Future)"
  EXPECT_TRUE(ShowsLit(*s, 1));
  EXPECT_TRUE(ShowsText(*s, 15, 19, "  4. (Future)"));
}

TEST(MainMenuKeys, MovingTheHighlightSendsOnlyTheChangedCells) {
  ScratchDir dir;
  auto s = StartAtMainMenu(dir);
  const std::size_t before = s->bytesReceived();
  s->press(keys::kDown);
  ASSERT_TRUE(ShowsLit(*s, 2));
  // Two menu rows change colour; a full repaint would be several thousand bytes.
  EXPECT_LT(s->bytesReceived() - before, 1500u);
}

constexpr char kStub[] =
    "#!/bin/sh\n"
    "# Stands in for the sibling program: notes that it ran and how the terminal was left.\n"
    "stty -a > terminal-modes 2>&1\n"
    "echo started > taldrex-ran\n";

class HandOver : public ::testing::TestWithParam<const char*> {};

TEST_P(HandOver, StartsTaldrexInThisProgramsPlaceWithTheTerminalRestored) {
  ScratchDir dir;
  dir.write("taldrex.exe", kStub, /*executable=*/true);
  auto s = StartAtMainMenu(dir);
  const std::string how = GetParam();
  if (how == "Esc") {
    s->pressEsc();
  } else if (how == "DigitFive") {
    s->press("5");  // the digit chooses its item at once
  } else {
    for (int i = 0; i < 4; ++i) s->press(keys::kDown);
    ASSERT_TRUE(ShowsLit(*s, 5));
    s->press(keys::kEnter);
  }
  EXPECT_EQ(s->waitExit(), 0) << s->dump();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "taldrex-ran"));
  // The sibling program finds the terminal in its ordinary line mode, on the normal screen.
  std::ifstream modes(dir.path() / "terminal-modes");
  std::string all((std::istreambuf_iterator<char>(modes)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find(" icanon"), std::string::npos) << all;
  EXPECT_NE(all.find(" echo "), std::string::npos) << all;
  EXPECT_FALSE(s->altScreen());
  EXPECT_FALSE(s->screenContains(kTitle));
}

INSTANTIATE_TEST_SUITE_P(MainMenu, HandOver, ::testing::Values("Esc", "ChoiceFive", "DigitFive"),
                         [](const auto& info) { return std::string(info.param); });

TEST(HandOverFailure, MissingTaldrexGivesFileNotFoundAndAFailureStatus) {
  ScratchDir dir;
  auto s = StartAtMainMenu(dir);
  s->pressEsc();
  const int status = s->waitExit();
  EXPECT_NE(status, 0);
  EXPECT_NE(status, TerminalSession::kTimedOut);
  EXPECT_TRUE(s->screenContains("File not found")) << s->dump();
  EXPECT_FALSE(s->screenContains(kTitle));
  EXPECT_FALSE(s->altScreen());
}

// Under the test's pseudo-terminal there is no job control, so the stop itself is skipped by the
// system: the program gives the terminal back and takes it again at once. What is tested is that
// suspending and continuing leave a working, redrawn screen.
TEST(Signals, SuspendAndContinueRedrawAndKeepAnswering) {
  ScratchDir dir;
  auto s = StartAtMainMenu(dir);
  s->press(keys::kDown);
  ASSERT_TRUE(ShowsLit(*s, 2));
  auto suspendedAndBack = [&](int exitsBefore) {
    return s->waitUntil([&] {
      return s->altScreenExits() > exitsBefore && s->altScreen() && s->text(5, 20, 15) == kTitle &&
             LitItem(*s) == 2;
    });
  };
  int exits = s->altScreenExits();
  s->press(keys::kCtrlZ);
  EXPECT_TRUE(suspendedAndBack(exits)) << s->dump();
  exits = s->altScreenExits();
  s->signal(SIGTSTP);
  EXPECT_TRUE(suspendedAndBack(exits)) << s->dump();
  // A stop from outside (SIGSTOP) ends with SIGCONT: everything is drawn again.
  s->scribble();
  s->signal(SIGCONT);
  EXPECT_TRUE(s->waitUntil([&] { return s->text(5, 20, 15) == kTitle; })) << s->dump();
  EXPECT_TRUE(ShowsLit(*s, 2));
  EXPECT_TRUE(s->altScreen());
  s->press(keys::kDown);
  EXPECT_TRUE(ShowsLit(*s, 3));
}

TEST(Resize, LargerKeepsTheScreenSmallerExplainsAndBackRestores) {
  ScratchDir dir;
  auto s = StartAtMainMenu(dir);
  s->press(keys::kDown);
  ASSERT_TRUE(ShowsLit(*s, 2));

  // Larger: the screen is drawn again (the emulator's was blanked), the rest of it is black.
  s->scribble();
  s->resize(30, 100);
  EXPECT_TRUE(s->waitUntil([&] { return s->text(5, 20, 15) == kTitle; })) << s->dump();
  EXPECT_TRUE(ShowsLit(*s, 2));
  EXPECT_TRUE(ShowsColours(*s, 30, 100, 7, 0));
  EXPECT_FALSE(s->screenContains("at least 80 x 24"));

  s->resize(20, 70);
  EXPECT_TRUE(s->waitForText("at least 80 x 24")) << s->dump();
  EXPECT_FALSE(s->screenContains(kTitle));

  s->resize(25, 80);
  EXPECT_TRUE(s->waitUntil([&] { return s->text(5, 20, 15) == kTitle; })) << s->dump();
  EXPECT_TRUE(ShowsLit(*s, 2));
  EXPECT_TRUE(ShowsColours(*s, 12, 65, 8, 0));
  // Still answering keys.
  s->press(keys::kDown);
  EXPECT_TRUE(ShowsLit(*s, 3));
}

}  // namespace
}  // namespace qv_e2e
