// OpenStyledWindow: one call gives a window its view, colours, border, title and shadow.
#include "window/window_look.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/keyboard.h"
#include "support/memory_console.h"
#include "support/screen_assertions.h"
#include "window/vwsq.h"

namespace quorvane {
namespace {

// Gives each test a fresh 25 by 80 screen drawn to an in-memory console; console is declared first
// because members are built in declaration order and screen is built from it.
class WindowLookTest : public ::testing::Test {
 protected:
  WindowLookTest() {
    int err = 0;
    InitScreen(screen, 25, 80, err);
  }
  test::MemoryConsole console;
  Screen screen{console};
};

TEST_F(WindowLookTest, DressesTheWindowAsTheLookSays) {
  // Designated initializers must follow WindowLook's field order; fields left out keep their
  // defaults.
  const WindowLook look{.top = 3,
                        .left = 5,
                        .bottom = 5,
                        .right = 20,
                        .clear = ColourPair{kBlue, kBlack},
                        .text = {kYellow, kBlack},
                        .border = {kRed, kLightGrey},
                        .title = " Hi ",
                        .titleColours = {kBlack, kCyan}};
  const WindowHandle h = OpenStyledWindow(screen, look);
  // The first window opened on a fresh screen gets handle 1.
  ASSERT_EQ(h, 1);
  screen.PrintInWindow(h, "ab");
  // Nothing reaches the console until the refresh presents the screen.
  screen.RefreshScreen();

  // The window spans rows 3 to 5 and columns 5 to 20; the border sits one cell outside, from row
  // 2, column 4 to column 21, and the title starts after one border cell.
  test::ExpectScreen(console, 2, 4, {"╔═ Hi ═══════════╗", "║ab              ║"});
  // Border red on grey, title black on cyan, written text yellow, cleared cells blue on black.
  test::ExpectAttributes(console, 2, 4, {"47 47 03 03 03 03 47"});
  // Pairs read foreground digit then background digit: the left border, the two printed cells,
  // then cells filled with the clear colour.
  test::ExpectAttributes(console, 3, 4, {"47 E0 E0 10 10"});
  // The shadow recolours the column right of the window and the row below it, dark grey on black.
  test::ExpectAttributes(console, 3, 22, {"80 70"});
  // Row 7 is below the bottom border on row 6; the shadow starts one column to the right, so
  // column 4 is untouched.
  test::ExpectAttributes(console, 7, 4, {"70 80 80 80"});
  int fg = 0, bg = 0;
  // The colour read back is the text pair, not the clear pair.
  screen.GetWindowColor(h, fg, bg);
  EXPECT_EQ(fg, kYellow);
  EXPECT_EQ(bg, kBlack);
}

TEST_F(WindowLookTest, WithoutTitleOrShadowOrClearColour) {
  const WindowLook look{.top = 3,
                        .left = 5,
                        .bottom = 5,
                        .right = 20,
                        .text = {kBlack, kLightGrey},
                        .borderStyle = 1,
                        .border = {kBlack, kLightGrey},
                        .shadow = false};
  const WindowHandle h = OpenStyledWindow(screen, look);
  screen.RefreshScreen();
  ASSERT_EQ(h, 1);
  test::ExpectScreen(console, 2, 4, {"┌────", "│   "});
  // Without a clear colour, the cells inside take the text pair, black on light grey.
  test::ExpectAttributes(console, 3, 5, {"07 07"});
  test::ExpectAttributes(console, 3, 22, {"70 70"});  // no shadow on the background
}

TEST(KeyOf, NamesTheKeysLoopsDispatchOn) {
  EXPECT_EQ(KeyOf(kEnter), Key::kEnter);
  EXPECT_EQ(KeyOf(kEsc), Key::kEsc);
  EXPECT_EQ(KeyOf(kTab), Key::kTab);
  EXPECT_EQ(KeyOf(kF1), Key::kF1);
  EXPECT_EQ(KeyOf(kUp), Key::kUp);
  EXPECT_EQ(KeyOf(kDown), Key::kDown);
  // Extended keys are a zero byte followed by a code; a code that names no key, a plain character
  // or an empty string gives kOther.
  EXPECT_EQ(KeyOf(std::string{'\0', 'I'}), Key::kPgUp);
  EXPECT_EQ(KeyOf(std::string{'\0', 'Q'}), Key::kPgDn);
  EXPECT_EQ(KeyOf(std::string{'\0', '<'}), Key::kF2);
  EXPECT_EQ(KeyOf("p"), Key::kOther);
  EXPECT_EQ(KeyOf(std::string{'\0', 'H'}), Key::kUp);
  EXPECT_EQ(KeyOf(std::string{'\0', 'Z'}), Key::kOther);
  EXPECT_EQ(KeyOf(""), Key::kOther);
}

TEST(KeyOf, NamesTheControlKeysByTheirCodes) {
  // A single control byte names a key only when listed; 0x08 is Backspace, while a lone zero byte,
  // 0x7f and other control codes give kOther.
  const std::pair<std::string, Key> cases[] = {
      {"\x04", Key::kCtrlD},
      {"\x05", Key::kCtrlE},
      {"\x07", Key::kCtrlG},
      {"\x08", Key::kBackspace},
      {"\x13", Key::kCtrlS},
      {"\x16", Key::kCtrlV},
      {"\x18", Key::kCtrlX},
      {"\x01", Key::kOther},
      {"\x1a", Key::kOther},
      {"\x7f", Key::kOther},
      {std::string(1, '\0'), Key::kOther},
  };
  for (const auto& [bytes, key] : cases) {
    // The byte's value is printed so a failing case can be told apart.
    EXPECT_EQ(KeyOf(bytes), key) << static_cast<int>(bytes[0]);
  }
}

}  // namespace
}  // namespace quorvane
