// The pick-list menu: keys, limits, scrolling, and how the list looks.
#include "window/wmenupu.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "observing_keyboard.h"
#include "support/memory_console.h"
#include "support/screen_assertions.h"
#include "window/vwsq.h"

namespace quorvane {
namespace {

using test::ExpectAttributes;
using test::ExpectScreen;
using test::MemoryConsole;
using test::ObservingKeyboard;

// Five entries fit the fixture's five-row view exactly, so none of the tests using this list need
// to scroll.
const std::vector<std::string> kFive = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
// Eight entries are more than the five-row view holds, so moving past the fifth entry makes the
// view scroll.
const std::vector<std::string> kEight = {"one",  "two", "three", "four",
                                         "five", "six", "seven", "eight"};

// n cells of one attribute, as an attribute-map line.
std::string Cells(const std::string& attribute, int n) {
  // Each cell is the attribute followed by one space, so Cells("F4", 2) gives "F4 F4 ".
  std::string out;
  for (int i = 0; i < n; ++i) out += attribute + " ";
  return out;
}

// Each test gets a 5x20 view on a 25x80 buffer, drawn in colours 7 on 1, with scrolling and cursor
// size set so the menu's restoring of them can be checked.
class PickListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int err = 0;
    InitScreen(screen, 25, 80, err);
    OpenWindow(screen, 25, 80, 3, 10, 7, 29, h, err);  // view 5 rows x 20 columns
    ASSERT_EQ(err, 0);
    screen.SetWindowColor(h, 7, 1);
    screen.ClearWindow(h);
    screen.SetWindowScroll(h, 1);
    screen.SetWindowCursor(h, 2);
  }

  MemoryConsole console;
  Screen screen{console};
  WindowHandle h = 0;
  // Records a moment, including the view's top row and the cursor, for each key the menu reads.
  ObservingKeyboard keys{screen, console, 1};
};

TEST_F(PickListTest, KeysAndResults) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int result;
  };
  const Case cases[] = {
      {"Enter on the first entry gives 1", {kEnter}, 1},
      {"Esc gives 0", {kEsc}, 0},
      {"Esc gives 0 whatever is current", {kDown, kDown, kEsc}, 0},
      {"Down arrow", {kDown, kDown, kEnter}, 3},
      {"Tab and Ctrl-X move down", {kTab, kCtrlX, kEnter}, 3},
      {"Up, Shift-Tab and Ctrl-E move up",
       {kDown, kDown, kDown, kUp, kShiftTab, kCtrlE, kEnter},
       1},
      {"no wrap at the top", {kUp, kShiftTab, kEnter}, 1},
      {"no wrap at the bottom", {kDown, kDown, kDown, kDown, kDown, kDown, kEnter}, 5},
      {"other keys do nothing", {"x", kLeft, kF1, kRight, kBackspace, kEnter}, 1},
  };
  // Each case builds its own console, screen and window so no current entry or view carries over
  // from the case before.
  for (const auto& c : cases) {
    MemoryConsole console;
    Screen screen(console);
    int err = 0;
    WindowHandle h = 0;
    InitScreen(screen, 25, 80, err);
    OpenWindow(screen, 25, 80, 3, 10, 7, 29, h, err);
    test::ScriptedKeyboard keyboard;
    for (const auto& k : c.keys) keyboard.press(k);
    EXPECT_EQ(PickListMenu(screen, keyboard, h, kFive, 15, 4), c.result) << c.name;
    // Nothing left unread shows the menu stopped exactly at the Enter or Esc that ended it.
    EXPECT_EQ(keyboard.remaining(), 0u) << c.name;
  }
}

// A hot key chooses its entry at once, shown lit; one for an entry past the list's end does
// nothing.
TEST_F(PickListTest, HotKeysChooseTheirEntryAtOnce) {
  struct Case {
    std::vector<std::string> keys;
    int result;
  };
  // "7" names an entry past the five and "6" likewise, so both are ignored; "x" is no hot key. In
  // the last case Enter then picks the still-current first entry.
  const Case cases[] = {{{"3"}, 3}, {{kDown, "1"}, 1}, {{"7", "x", "5"}, 5}, {{"6", kEnter}, 1}};
  for (const Case& c : cases) {
    test::ScriptedKeyboard keyboard;
    for (const auto& k : c.keys) keyboard.press(k);
    // The hot-key string has seven characters for five entries, so its sixth and seventh
    // characters match no entry.
    EXPECT_EQ(PickListMenu(screen, keyboard, h, kFive, 15, 4, "1234567"), c.result) << c.keys[0];
    EXPECT_EQ(keyboard.remaining(), 0u);
    for (int row = 1; row <= 5; ++row) {
      // Frame indices count from 0, so window row 1 is screen row 3, index 2, and column 10 is
      // index 9; only the chosen row may carry 0x4F.
      EXPECT_EQ(console.frame().at(2 + row - 1, 9).attr == 0x4F, row == c.result) << row;
    }
  }
}

TEST_F(PickListTest, PositionsCountFromOneWhateverTheListHolds) {
  const std::array<std::string, 5> list = {"zero", "one", "two", "three", "four"};
  keys.press(kEnter);
  // The result is the position counted from 1, not anything read from the entry's text.
  EXPECT_EQ(PickListMenu(screen, keys, h, list, 15, 4), 1);
}

TEST_F(PickListTest, ViewScrollsOneLineAtATime) {
  for (int i = 0; i < 7; ++i) keys.press(kDown);
  for (int i = 0; i < 5; ++i) keys.press(kUp);
  keys.press(kEnter);
  EXPECT_EQ(PickListMenu(screen, keys, h, kEight, 15, 4), 3);
  std::vector<int> viewRows;
  for (const auto& m : keys.moments) viewRows.push_back(m.viewRow);
  // One value per key read: the view stays at 1 until the current entry reaches 6, then moves one
  // row per step to 4 (showing 4 to 8). On the way up it holds at 4 until the current entry is 3,
  // above the view, and then drops to 3.
  EXPECT_EQ(viewRows, (std::vector<int>{1, 1, 1, 1, 1, 2, 3, 4, 4, 4, 4, 4, 3}));
  ExpectScreen(console, 3, 10, {"three", "four ", "five ", "six  ", "seven"});
  // The highlight takes the colours passed in, 15 and 4, shown as F4; the other rows keep the
  // window's 7 and 1, shown as 71.
  ExpectAttributes(console, 3, 10, {"F4 F4 F4 F4 F4", "71 71 71 71 71"});
}

TEST_F(PickListTest, StartsWithTheViewAtTheTop) {
  screen.SetWindowView(h, 4, 1);  // left scrolled by an earlier run
  keys.press(kEnter);
  EXPECT_EQ(PickListMenu(screen, keys, h, kEight, 15, 4), 1);
  // The view is back at the top before the first key is read.
  EXPECT_EQ(keys.moments[0].viewRow, 1);
  ExpectScreen(console, 3, 10, {"one  ", "two  "});
}

TEST_F(PickListTest, EntriesAreCutOrPaddedAndTheHighlightFillsTheView) {
  const std::vector<std::string> list = {"Short", "A much longer entry than the view", "x"};
  keys.press(kEnter);
  EXPECT_EQ(PickListMenu(screen, keys, h, list, 15, 4), 1);
  // Starting one column left of the view shows a blank there. Each entry is cut or padded to the
  // view's 20 columns.
  ExpectScreen(console, 3, 9,
               {" Short                ", " A much longer entry  ", " x                    "});
  // The highlight covers all 20 cells of the row, not just the text.
  ExpectAttributes(console, 3, 10, {Cells("F4", 20), Cells("71", 20), Cells("71", 20)});
}

TEST_F(PickListTest, LeavesTheWindowAsItFoundIt) {
  keys.press(kDown).press(kEsc);
  EXPECT_EQ(PickListMenu(screen, keys, h, kFive, 15, 4), 0);
  EXPECT_FALSE(keys.moments[0].cursor.visible);  // no cursor while the menu runs
  int fg = 0, bg = 0, flag = 0, size = 0, row = 0, col = 0;
  screen.GetWindowColor(h, fg, bg);
  EXPECT_EQ(std::make_pair(fg, bg), std::make_pair(7, 1));
  screen.GetWindowScroll(h, flag);
  EXPECT_EQ(flag, -1);
  screen.GetWindowCursor(h, size);
  EXPECT_EQ(size, 2);
  screen.GetLocationInWindow(h, row, col);
  EXPECT_EQ(std::make_pair(row, col), std::make_pair(6, 1));
  WindowHandle top = 0;
  // The menu leaves this window on top.
  screen.GetTopWindow(top);
  EXPECT_EQ(top, h);
  // The screen is not drawn again after the last key: the highlight stays where it was.
  ExpectAttributes(console, 3, 10, {"71", "F4", "71"});
}

TEST_F(PickListTest, AnEmptyListOffersNothing) {
  keys.press(kDown).press(kEnter);
  // With no entries even Enter gives 0.
  EXPECT_EQ(PickListMenu(screen, keys, h, std::vector<std::string>{}, 15, 4), 0);
}

TEST_F(PickListTest, EntriesBeyondTheBufferGoOverTheLastRow) {
  WindowHandle small = 0;
  int err = 0;
  OpenWindow(screen, 3, 20, 10, 10, 12, 29, small, err);
  ASSERT_EQ(err, 0);
  // The buffer has only three rows, so entries 3 to 5 are each drawn on its last row.
  test::ScriptedKeyboard keyboard{kDown, kDown, kDown, kDown, kEnter};
  EXPECT_EQ(PickListMenu(screen, keyboard, small, kFive, 15, 4), 5);
  // Echo, drawn last, overwrites Charlie and Delta on the third row.
  ExpectScreen(console, 10, 10, {"Alpha", "Bravo", "Echo "});
}

}  // namespace
}  // namespace quorvane
