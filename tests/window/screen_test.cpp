// The window library: window table, properties, text output and composition, checked through
// what RefreshScreen hands to an in-memory console.
#include "window/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_console.h"
#include "support/screen_assertions.h"

namespace quorvane {
namespace {

using test::ExpectAttributes;
using test::ExpectScreen;
using test::MemoryConsole;
using test::Utf8ToCp437;

// Each test gets a fresh 25 x 80 screen drawing into an in-memory console; helpers open windows
// and read cursor and view positions back as pairs.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Preset to a value no call returns, so a CreateScreen that never writes err fails the check.
    int err = -9;
    screen.CreateScreen(25, 80, err);
    ASSERT_EQ(err, 0);
  }

  // A window with a 25 x 80 buffer and its view at 1-based screen rows top..bottom and columns
  // left..right.
  WindowHandle Open(int top, int left, int bottom, int right, int vrows = 25, int vcols = 80) {
    // EXPECT rather than ASSERT, because ASSERT_EQ returns void and cannot be used in a function
    // that returns a handle; on failure the preset -1 or whatever was written is returned.
    WindowHandle h = -1;
    int err = -9;
    screen.CreateWindow(vrows, vcols, top, left, bottom, right, h, err);
    EXPECT_EQ(err, 0);
    return h;
  }

  // The window's 1-based buffer position where the next character goes, as (row, col).
  std::pair<int, int> Location(WindowHandle h) {
    int row = 0, col = 0;
    screen.GetLocationInWindow(h, row, col);
    return {row, col};
  }

  // The buffer row and column shown at the top-left cell of the view.
  std::pair<int, int> View(WindowHandle h) {
    int row = 0, col = 0;
    screen.GetWindowView(h, row, col);
    return {row, col};
  }

  // Declared before screen: members are constructed in declaration order, so the console exists
  // when Screen is built on it.
  MemoryConsole console;
  Screen screen{console};
};

// ----- lifetime ---------------------------------------------------------------------------------

TEST(ScreenLifetime, WindowMemoryNeeded) {
  struct Case {
    int rows, cols, failed;
    std::int32_t bytes;
  };
  // The cases fit bytes = rows * cols * 2 + 16 with a ceiling of 65520: 25 x 80 gives 4000 + 16 =
  // 4016, 184 x 178 gives 65504 + 16 = 65520 exactly, and 185 x 178 (65876) fails, as do zero,
  // negative and 256-row sizes.
  const Case cases[] = {
      {25, 80, 0, 4016}, {1, 1, 0, 18},  {184, 178, 0, 65520}, {185, 178, -1, 0},
      {0, 80, -1, 0},    {25, 0, -1, 0}, {256, 1, -1, 0},      {1, -5, -1, 0},
  };
  for (const auto& c : cases) {
    std::int32_t bytes = 0;
    // Preset to a value the call never reports, and bytes is compared only on success.
    int failed = 7;
    Screen::WindowMemoryNeeded(c.rows, c.cols, bytes, failed);
    EXPECT_EQ(failed, c.failed) << c.rows << "x" << c.cols;
    if (c.failed == 0) {
      EXPECT_EQ(bytes, c.bytes) << c.rows << "x" << c.cols;
    }
  }
}

TEST(ScreenLifetime, CreateScreenErrors) {
  struct Case {
    int rows, cols, err;
  };
  // A size outside 1..255 gives 1; a legal size whose buffer is too large gives 3, e.g. 181 x 181
  // needs 65538 bytes, past 65520, while 184 x 178 fits exactly.
  const Case cases[] = {{0, 80, 1},    {25, 0, 1},    {256, 80, 1},  {25, 256, 1},
                        {181, 181, 3}, {255, 255, 3}, {184, 178, 0}, {25, 80, 0}};
  for (const auto& c : cases) {
    MemoryConsole console;
    Screen screen(console);
    int err = -9;
    screen.CreateScreen(c.rows, c.cols, err);
    EXPECT_EQ(err, c.err) << c.rows << "x" << c.cols;
    // A failed CreateScreen leaves no window table, so GetTopWindow leaves the preset 99; a
    // successful one makes the background, handle 0, the top.
    WindowHandle top = 99;
    screen.GetTopWindow(top);
    EXPECT_EQ(top, c.err == 0 ? 0 : 99) << c.rows << "x" << c.cols;
  }
}

TEST(ScreenLifetime, NothingWorksBeforeCreateScreen) {
  MemoryConsole console;
  Screen screen(console);
  int fg = -1, bg = -1;
  // Without CreateScreen every call is ignored: the colour is not stored, GetWindowColor leaves
  // its outputs at -1, and RefreshScreen presents nothing.
  screen.SetWindowColor(0, 14, 1);
  screen.GetWindowColor(0, fg, bg);
  EXPECT_EQ(fg, -1);
  screen.PrintInWindow(0, "x");
  screen.RefreshScreen();
  EXPECT_EQ(console.presents(), 0);
}

TEST(ScreenLifetime, CreateScreenSetsUpTheBackgroundWindow) {
  MemoryConsole console;
  Screen screen(console);
  int err = -9;
  screen.CreateScreen(25, 80, err);
  ASSERT_EQ(err, 0);
  // The background covers the whole screen with its buffer and view, scrolls (read back as -1), is
  // light grey on black and starts with its cursor hidden.
  EXPECT_EQ(screen.CellHeight(), 8);
  int rows = 0, cols = 0, flag = 0, fg = -1, bg = -1;
  screen.GetWindowSize(0, rows, cols);
  EXPECT_EQ(std::make_pair(rows, cols), std::make_pair(25, 80));
  screen.GetWindowViewSize(0, rows, cols);
  EXPECT_EQ(std::make_pair(rows, cols), std::make_pair(25, 80));
  screen.GetWindowScroll(0, flag);
  EXPECT_EQ(flag, -1);
  screen.GetWindowColor(0, fg, bg);
  EXPECT_EQ(std::make_pair(fg, bg), std::make_pair(7, 0));
  screen.RefreshScreen();
  ASSERT_EQ(console.presents(), 1);
  EXPECT_EQ(console.frame().rows, 25);
  EXPECT_EQ(console.frame().cols, 80);
  // Attribute 0x07: foreground 7 in bits 0-3, background 0 in bits 4-7.
  for (const Cell& c : console.frame().cells) EXPECT_EQ(c, (Cell{' ', 0x07}));
  EXPECT_FALSE(console.cursor().visible);
}

// New windows take the lowest free handle: after 2 and 1 are closed they come back in that order,
// and the next one is 4 because 3 is still open.
TEST_F(ScreenTest, HandlesAreReusedLowestFirst) {
  const WindowHandle a = Open(2, 2, 5, 20);
  const WindowHandle b = Open(2, 2, 5, 20);
  const WindowHandle c = Open(2, 2, 5, 20);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  screen.CloseWindow(b);
  screen.CloseWindow(a);
  EXPECT_EQ(Open(2, 2, 5, 20), 1);
  EXPECT_EQ(Open(2, 2, 5, 20), 2);
  EXPECT_EQ(Open(2, 2, 5, 20), 4);
}

TEST_F(ScreenTest, SixteenthWindowFailsAndLeavesTheHandleAlone) {
  // The background and handles 1..15 fill all sixteen records, so one more CreateWindow fails with
  // err 1 and leaves h as it was.
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(Open(2, 2, 5, 20), i);
  WindowHandle h = 77;
  int err = -9;
  screen.CreateWindow(25, 80, 2, 2, 5, 20, h, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(h, 77);
  // Closing 9 frees the only record, so the next window gets that handle.
  screen.CloseWindow(9);
  EXPECT_EQ(Open(2, 2, 5, 20), 9);
}

TEST_F(ScreenTest, InvalidArgumentsFailWithTheCandidateHandleWritten) {
  struct Case {
    int vrows, vcols, top, left, bottom, right, err;
  };
  // Geometry errors give 2: zero rows, 256 columns, bottom above top, right left of left, row 0, a
  // column past 255. A legal size whose buffer passes the memory limit gives 4, where CreateScreen
  // reports 1 and 3.
  const Case cases[] = {
      {0, 80, 2, 2, 5, 20, 2},    {25, 256, 2, 2, 5, 20, 2},  {25, 80, 5, 2, 4, 20, 2},
      {25, 80, 2, 20, 5, 19, 2},  {25, 80, 0, 2, 5, 20, 2},   {25, 80, 2, 2, 5, 300, 2},
      {255, 255, 2, 2, 5, 20, 4}, {181, 181, 2, 2, 5, 20, 4},
  };
  Open(2, 2, 5, 20);  // handle 1 taken, so the candidate is 2
  for (const auto& c : cases) {
    WindowHandle h = 77;
    int err = -9;
    screen.CreateWindow(c.vrows, c.vcols, c.top, c.left, c.bottom, c.right, h, err);
    EXPECT_EQ(err, c.err) << c.vrows << " " << c.vcols << " " << c.top << " " << c.left << " "
                          << c.bottom << " " << c.right;
    // Even a failed call writes the handle it would have used.
    EXPECT_EQ(h, 2);
  }
  WindowHandle top = -1;
  screen.GetTopWindow(top);
  EXPECT_EQ(top, 1);  // none of the failures opened a window
}

TEST_F(ScreenTest, CloseWindowIgnoresTheBackgroundAndClosedHandles) {
  const WindowHandle h = Open(2, 2, 5, 20);
  // The background, a handle closed twice, one never opened and out-of-range ones are all ignored;
  // only h really closes.
  screen.CloseWindow(0);
  screen.CloseWindow(h);
  screen.CloseWindow(h);
  screen.CloseWindow(15);
  screen.CloseWindow(-3);
  screen.CloseWindow(400);
  WindowHandle top = -1;
  screen.GetTopWindow(top);
  EXPECT_EQ(top, 0);
  screen.PrintInWindow(0, "still here");
  screen.RefreshScreen();
  ExpectScreen(console, 1, 1, {"still here"});
}

// The newest window goes on top; both windows share a view, so cell (2,2) shows the text of
// whichever is topmost.
TEST_F(ScreenTest, StackingOrderFollowsBringWindowToTop) {
  const WindowHandle a = Open(2, 2, 5, 20);
  const WindowHandle b = Open(2, 2, 5, 20);
  WindowHandle top = -1;
  screen.GetTopWindow(top);
  EXPECT_EQ(top, b);
  screen.BringWindowToTop(a);
  screen.GetTopWindow(top);
  EXPECT_EQ(top, a);
  screen.BringWindowToTop(0);  // ignored: the background stays at the bottom
  screen.GetTopWindow(top);
  EXPECT_EQ(top, a);
  screen.SetWindowColor(a, 1, 0);
  screen.SetWindowColor(b, 2, 0);
  screen.PrintInWindow(a, "A");
  screen.PrintInWindow(b, "B");
  screen.RefreshScreen();
  ExpectScreen(console, 2, 2, {"A"});
  screen.CloseWindow(a);
  screen.RefreshScreen();
  ExpectScreen(console, 2, 2, {"B"});
}

TEST_F(ScreenTest, CloseAllWindowsReturnsToTheStateBeforeCreateScreen) {
  Open(2, 2, 5, 20);
  Open(2, 2, 5, 20);
  screen.SetWindowCursor(0, 3);
  screen.RefreshScreen();
  const int presents = console.presents();
  // Closing everything shows the console cursor again at size 2, not the 3 set on the background;
  // later refreshes present nothing until CreateScreen is called again, possibly with a new size,
  // and handles restart at 1.
  screen.CloseAllWindows();
  EXPECT_TRUE(console.cursor().visible);
  EXPECT_EQ(console.cursor().size, 2);
  screen.RefreshScreen();
  EXPECT_EQ(console.presents(), presents);
  int rows = -1, cols = -1;
  screen.GetWindowSize(1, rows, cols);
  EXPECT_EQ(rows, -1);
  int err = -9;
  screen.CreateScreen(10, 40, err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(Open(2, 2, 5, 20), 1);
  screen.RefreshScreen();
  EXPECT_EQ(console.frame().cols, 40);
}

TEST_F(ScreenTest, AReusedRecordKeepsItsBorderButNotItsTitleOrShadow) {
  const WindowHandle h = Open(5, 5, 8, 20);
  screen.SetWindowBorder(h, 2, 14, 1);
  screen.SetWindowTitle(h, "T", 15, 1);
  screen.SetWindowShadow(h, "\xb0", 8, 0);
  screen.CloseWindow(h);
  // The lowest free handle is reused, so the new window takes over the closed one's record.
  ASSERT_EQ(Open(5, 5, 8, 20), h);
  int style = 0, fg = 0, bg = 0, length = -1;
  screen.GetWindowBorder(h, style, fg, bg);
  EXPECT_EQ(style, 2);
  EXPECT_EQ(std::make_pair(fg, bg), std::make_pair(14, 1));
  // Prefilled so the test sees what the getters write: the title length drops to 0 and the shadow
  // becomes a single NUL character.
  std::string title = "xx", shadow = "x";
  screen.GetWindowTitle(h, title, length, fg, bg);
  EXPECT_EQ(length, 0);
  screen.GetWindowShadow(h, shadow, fg, bg);
  EXPECT_EQ(shadow, std::string(1, '\0'));
}

// ----- properties -------------------------------------------------------------------------------

TEST_F(ScreenTest, LocateInWindowMovesOnlyWhatIsInsideTheBuffer) {
  const WindowHandle h = Open(2, 2, 5, 20, 10, 30);
  struct Case {
    int row, col, wantRow, wantCol;
  };
  const Case cases[] = {
      {3, 4, 3, 4},      // both inside
      {11, 2, 1, 1},     // row beyond the buffer: nothing changes
      {0, 2, 1, 1},      // invalid row: nothing changes
      {4, 31, 4, 1},     // column beyond the buffer: only the row moves
      {4, 0, 4, 1},      // invalid column: only the row moves
      {10, 30, 10, 30},  // the last cell
  };
  for (const auto& c : cases) {
    // Each case starts from (1,1). Row and column are checked separately: a bad row cancels the
    // whole move, a bad column moves only the row.
    screen.LocateInWindow(h, 1, 1);
    screen.LocateInWindow(h, c.row, c.col);
    EXPECT_EQ(Location(h), std::make_pair(c.wantRow, c.wantCol)) << c.row << "," << c.col;
  }
}

TEST_F(ScreenTest, SetWindowViewMovesOnlyWhatStaysInsideTheBuffer) {
  // With a 4 x 10 view on a 10 x 30 buffer the view's top-left can reach row 10 - 4 + 1 = 7 and
  // column 30 - 10 + 1 = 21.
  const WindowHandle h = Open(2, 2, 5, 11, 10, 30);  // view 4 x 10
  struct Case {
    int row, col, wantRow, wantCol;
  };
  const Case cases[] = {
      {7, 21, 7, 21},  // view reaches exactly the last row and column
      {8, 5, 1, 1},    // rows beyond the buffer: nothing at all
      {3, 22, 3, 1},   // columns beyond: only the row moves
      {0, 5, 1, 1},    // invalid
      {3, 0, 1, 1},    // invalid column: nothing at all
  };
  for (const auto& c : cases) {
    // Reset before each case. Unlike LocateInWindow, column 0 here cancels the whole move, while a
    // column too far moves only the row.
    screen.SetWindowView(h, 1, 1);
    screen.SetWindowView(h, c.row, c.col);
    EXPECT_EQ(View(h), std::make_pair(c.wantRow, c.wantCol)) << c.row << "," << c.col;
  }
}

TEST_F(ScreenTest, ViewSizeAndPositionChecks) {
  const WindowHandle h = Open(2, 2, 5, 11, 10, 30);
  int rows = 0, cols = 0;
  // A view with more rows than the buffer is refused and stays 4 x 10; one exactly the buffer's
  // size is taken; the background is never resized.
  screen.SetWindowViewSize(h, 11, 5);  // more rows than the buffer
  screen.GetWindowViewSize(h, rows, cols);
  EXPECT_EQ(std::make_pair(rows, cols), std::make_pair(4, 10));
  screen.SetWindowViewSize(h, 10, 30);
  screen.GetWindowViewSize(h, rows, cols);
  EXPECT_EQ(std::make_pair(rows, cols), std::make_pair(10, 30));
  screen.SetWindowViewSize(0, 5, 5);  // the background keeps the whole screen
  screen.GetWindowViewSize(0, rows, cols);
  EXPECT_EQ(std::make_pair(rows, cols), std::make_pair(25, 80));

  int top = 0, left = 0;
  screen.MoveWindow(h, 15, 50);  // 80 - 30 = 50, 25 - 10 = 15: the last allowed place
  screen.GetWindowPosition(h, top, left);
  EXPECT_EQ(std::make_pair(top, left), std::make_pair(15, 50));
  // Each move below is refused, one row or column past the limit, row 0, or the background, so the
  // position stays at (15, 50).
  screen.MoveWindow(h, 16, 2);
  screen.MoveWindow(h, 2, 51);
  screen.MoveWindow(h, 0, 2);
  screen.MoveWindow(0, 2, 2);
  screen.GetWindowPosition(h, top, left);
  EXPECT_EQ(std::make_pair(top, left), std::make_pair(15, 50));
}

TEST_F(ScreenTest, TitlesKeepSeventyCharacters) {
  const WindowHandle h = Open(5, 5, 8, 20);
  const std::string eighty(80, 'x');
  // Titles are cut to 70 characters. GetWindowTitle writes into the string without resizing it: an
  // 80-character string keeps its last 10 dots, and a 3-character one gets just "xxx".
  screen.SetWindowTitle(h, eighty, 15, 1);
  std::string out(80, '.');
  int length = 0, fg = 0, bg = 0;
  screen.GetWindowTitle(h, out, length, fg, bg);
  EXPECT_EQ(length, 70);
  EXPECT_EQ(out, std::string(70, 'x') + std::string(10, '.'));
  EXPECT_EQ(std::make_pair(fg, bg), std::make_pair(15, 1));
  std::string shortOut = "...";
  screen.GetWindowTitle(h, shortOut, length, fg, bg);
  EXPECT_EQ(shortOut, "xxx");
  screen.SetWindowTitle(0, "ignored", 1, 1);
  screen.GetWindowTitle(0, out, length, fg, bg);
  EXPECT_EQ(length, 0);
}

TEST_F(ScreenTest, ColoursComposeAndDecompose) {
  struct Case {
    int fg, bg;
    std::uint8_t attribute;
    int backFg, backBg;
  };
  // Foreground 16..31 sets the blink bit: 27 = 16 + 11 gives 0x8B. A background of 8..15 also sets
  // it: 4 on 9 gives 0x94, read back as foreground 4 + 16 = 20 on background 1.
  const Case cases[] = {
      {27, 0, 0x8B, 27, 0},  // blinking light cyan on black
      {7, 0, 0x07, 7, 0},   {15, 1, 0x1F, 15, 1},
      {0, 7, 0x70, 0, 7},   {4, 9, 0x94, 20, 1},  // a background of 8..15 sets the blink bit
  };
  for (const auto& c : cases) {
    screen.SetWindowColor(0, c.fg, c.bg);
    int fg = -1, bg = -1;
    screen.GetWindowColor(0, fg, bg);
    EXPECT_EQ(std::make_pair(fg, bg), std::make_pair(c.backFg, c.backBg)) << c.fg << "," << c.bg;
    // Back to (1,1) each time so the same cell is rewritten and checked.
    screen.LocateInWindow(0, 1, 1);
    screen.PrintInWindow(0, "x");
    screen.RefreshScreen();
    EXPECT_EQ(console.cell(1, 1).attr, c.attribute) << c.fg << "," << c.bg;
  }
}

TEST_F(ScreenTest, MonochromeMapping) {
  struct Case {
    int fg, bg;
    std::uint8_t mapped;
  };
  const Case cases[] = {
      {7, 1, 0x07},   // light grey on blue
      {0, 7, 0x70},   // black on light grey
      {14, 0, 0x0F},  // yellow on black keeps its intensity
      {1, 4, 0x70},   // blue on red: brightness 1 below 2
      {23, 0, 0x87},  // blinking light grey on black keeps the blink
      {3, 3, 0x00},   // equal brightness gives black on black
  };
  // Monochrome maps only what is drawn. ClearWindow fills the whole background in its colour, so
  // any cell, here (3,3), shows the mapped attribute.
  screen.SetMonochrome(1);
  for (const auto& c : cases) {
    screen.SetWindowColor(0, c.fg, c.bg);
    screen.ClearWindow(0);
    screen.RefreshScreen();
    EXPECT_EQ(console.cell(3, 3).attr, c.mapped) << c.fg << "," << c.bg;
    int fg = -1, bg = -1;
    screen.GetWindowColor(0, fg, bg);  // the window keeps its colour; only output is mapped
    EXPECT_EQ(std::make_pair(fg, bg), std::make_pair(c.fg, c.bg));
  }
  // With monochrome off, 7 on 1 is drawn as the plain 0x17 again.
  screen.SetMonochrome(0);
  screen.SetWindowColor(0, 7, 1);
  screen.ClearWindow(0);
  screen.RefreshScreen();
  EXPECT_EQ(console.cell(3, 3).attr, 0x17);
}

TEST_F(ScreenTest, CursorSizeIsLimitedToTheCellHeight) {
  struct Case {
    int size, want;
  };
  // Sizes up to the cell height of 8 are kept and 9 is cut to 8; the other cases fit taking the
  // low byte first: 258 gives 2, and -1 gives 255, cut to 8.
  const Case cases[] = {{0, 0}, {3, 3}, {8, 8}, {9, 8}, {256 + 2, 2}, {-1, 8}};
  for (const auto& c : cases) {
    screen.SetWindowCursor(0, c.size);
    int size = -1;
    screen.GetWindowCursor(0, size);
    EXPECT_EQ(size, c.want) << c.size;
  }
}

TEST_F(ScreenTest, FlagsReadBackAsMinusOne) {
  const WindowHandle h = Open(5, 5, 8, 20);
  // Any nonzero flag reads back as -1 and zero as 0; a handle that is not open leaves the output
  // as it was.
  int flag = 5;
  screen.GetWindowScroll(h, flag);
  EXPECT_EQ(flag, 0);
  screen.SetWindowScroll(h, 2);
  screen.GetWindowScroll(h, flag);
  EXPECT_EQ(flag, -1);
  screen.SetWindowHidden(h, 9);
  screen.GetWindowHidden(h, flag);
  EXPECT_EQ(flag, -1);
  screen.SetWindowHidden(h, 0);
  screen.GetWindowHidden(h, flag);
  EXPECT_EQ(flag, 0);
  flag = 5;
  screen.GetWindowHidden(12, flag);  // not open: output untouched
  EXPECT_EQ(flag, 5);
}

TEST_F(ScreenTest, BorderCharsOnlyForStylesFiveToNine) {
  std::string set(8, '.');
  // Styles 5..9 start with eight NUL characters; only an 8-character set for one of them is
  // stored, and a string too short to hold eight is left alone.
  screen.GetBorderChars(5, set);
  EXPECT_EQ(set, std::string(8, '\0'));
  screen.SetBorderChars(5, "abcdefgh");
  screen.SetBorderChars(4, "ABCDEFGH");   // fixed set: ignored
  screen.SetBorderChars(6, "too short");  // not 8 characters: ignored
  screen.GetBorderChars(5, set);
  EXPECT_EQ(set, "abcdefgh");
  std::string shortSet = "1234567";
  screen.GetBorderChars(5, shortSet);
  EXPECT_EQ(shortSet, "1234567");
  // A 1 x 3 view with its border one cell outside it: the eight characters go top-left, top,
  // top-right, left, right, bottom-left, bottom, bottom-right. Style 10 is refused, so style 5
  // remains.
  const WindowHandle h = Open(3, 3, 3, 5);
  screen.SetWindowBorder(h, 5, 7, 0);
  screen.SetWindowBorder(h, 10, 7, 0);  // ignored
  screen.RefreshScreen();
  ExpectScreen(console, 2, 2, {"abbbc", "d   e", "fgggh"});
}

TEST_F(ScreenTest, CopyWindowTextNeedsEqualSizes) {
  const WindowHandle a = Open(2, 2, 3, 10, 2, 9);
  const WindowHandle b = Open(5, 2, 6, 10, 2, 9);
  const WindowHandle c = Open(8, 2, 9, 10, 3, 9);     // one row more
  const WindowHandle d = Open(11, 2, 12, 10, 2, 10);  // one column more
  screen.PrintInWindow(a, "hello");
  // Only b has a 2 x 9 buffer like a; c and d differ by one row or column and stay blank.
  screen.CopyWindowText(a, b);
  screen.CopyWindowText(a, c);
  screen.CopyWindowText(a, d);
  screen.RefreshScreen();
  ExpectScreen(console, 5, 2, {"hello    "});
  ExpectScreen(console, 8, 2, {"         "});
  ExpectScreen(console, 11, 2, {"         "});
  EXPECT_EQ(Location(b), std::make_pair(1, 1));  // the cursor stays
}

// ----- text output ------------------------------------------------------------------------------

TEST_F(ScreenTest, ExactlyColsCharactersWrapToTheNextRow) {
  // Ten characters in a 10-column row move the cursor to the next row at once, so
  // PrintLineInWindow of a full row ends two rows down and leaves the row between them blank.
  const WindowHandle h = Open(2, 2, 6, 11, 5, 10);
  screen.PrintInWindow(h, "0123456789");
  EXPECT_EQ(Location(h), std::make_pair(2, 1));
  screen.LocateInWindow(h, 1, 1);
  screen.PrintLineInWindow(h, "abcdefghij");
  EXPECT_EQ(Location(h), std::make_pair(3, 1));
  screen.PrintInWindow(h, "0123456789ABC");
  screen.RefreshScreen();
  ExpectScreen(console, 2, 2, {"abcdefghij", "          ", "0123456789", "ABC       "});
}

TEST_F(ScreenTest, LastRowWithScrollOffIsOverwritten) {
  const WindowHandle h = Open(2, 2, 4, 6, 3, 5);
  // With scroll off the last row wraps onto itself: "first" and its line end leave the cursor at
  // (3,1), and "ab" overwrites "fi".
  screen.LocateInWindow(h, 3, 1);
  screen.PrintLineInWindow(h, "first");
  EXPECT_EQ(Location(h), std::make_pair(3, 1));
  screen.PrintInWindow(h, "ab");
  screen.RefreshScreen();
  ExpectScreen(console, 2, 2, {"     ", "     ", "abrst"});
}

TEST_F(ScreenTest, LastRowWithScrollOnMovesTheBufferUp) {
  const WindowHandle h = Open(2, 2, 4, 6, 3, 5);
  screen.SetWindowScroll(h, 1);
  screen.SetWindowColor(h, 14, 1);
  // Each line end on the last row moves the buffer up one row: after "six" the rows are two, six
  // and blank, and after "four" they are six, four and blank.
  for (const char* line : {"one", "two", "six", "four"}) screen.PrintLineInWindow(h, line);
  EXPECT_EQ(Location(h), std::make_pair(3, 1));
  screen.RefreshScreen();
  ExpectScreen(console, 2, 2, {"six  ", "four ", "     "});
  ExpectAttributes(console, 4, 2, {"E1 E1 E1 E1 E1"});  // the new row is blank in the colour
}

TEST_F(ScreenTest, ControlCharacters) {
  struct Case {
    const char* text;
    int row, col;       // cursor afterwards
    const char* line1;  // first two buffer rows, 12 columns
    const char* line2;
  };
  // In a 3 x 12 buffer: \r goes to column 1, \n goes down keeping the column, \b goes left but not
  // past column 1, \t writes blanks to column 9, \x0b is dropped, other bytes print as glyphs.
  // "a\x0b" "b" is split because b would otherwise join the hex escape.
  const Case cases[] = {
      {"abc\rX", 1, 2, "Xbc         ", "            "},
      {"abc\nX", 2, 5, "abc         ", "   X        "},
      {"abc\r\nX", 2, 2, "abc         ", "X           "},
      {"abc\b\bX", 1, 3, "aXc         ", "            "},
      {"\bX", 1, 2, "X           ", "            "},
      {"\tX", 1, 10, "        X   ", "            "},
      {"abc\tX", 1, 10, "abc     X   ", "            "},
      {"abcdefghi\tX", 2, 6, "abcdefghi   ", "    X       "},    // the blanks wrap on
      {"abcdefghijk\tX", 2, 2, "abcdefghijk ", "X           "},  // tab in the last column
      {"a\x0b"
       "b",
       1, 3, "ab          ", "            "},
      {"a\x01\xdb", 1, 4, "a\x01\xdb         ", "            "},
  };
  for (const auto& c : cases) {
    // Each case builds its own console and screen so the buffer, cursor and bell count start
    // fresh.
    MemoryConsole console;
    Screen screen(console);
    int err = 0;
    screen.CreateScreen(25, 80, err);
    WindowHandle h = 0;
    screen.CreateWindow(3, 12, 2, 2, 4, 13, h, err);
    screen.PrintInWindow(h, c.text);
    int row = 0, col = 0;
    screen.GetLocationInWindow(h, row, col);
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(c.row, c.col)) << c.text;
    screen.RefreshScreen();
    // The expected rows hold code page 437 bytes, so they are turned into UTF-8 the way
    // ScreenMatches reads the frame.
    EXPECT_TRUE(test::ScreenMatches(console.frame(), 2, 2,
                                    {test::Cp437ToUtf8(c.line1), test::Cp437ToUtf8(c.line2)}))
        << c.text;
    EXPECT_EQ(console.bells(), 0);
  }
}

TEST_F(ScreenTest, BellRingsTheConsoleAndLeavesTheWindowAlone) {
  // Split because b is a hex digit and would join the escape. Each bell rings the console and
  // takes no cell, so 'b' lands in column 2.
  screen.PrintInWindow(0,
                       "a\x07\x07"
                       "b");
  EXPECT_EQ(console.bells(), 2);
  EXPECT_EQ(Location(0), std::make_pair(1, 3));
}

// Text from a file: every byte is a glyph, so none of them moves the cursor, clears the window or
// rings the bell; a full row wraps like any other output.
TEST_F(ScreenTest, GlyphsPrintEveryByteAsItsGlyph) {
  const WindowHandle h = Open(2, 2, 4, 11, 3, 10);
  screen.SetWindowColor(h, 14, 1);
  // The length is given because the literal holds a NUL, which shows as a blank. The ten bytes
  // fill row 1 and wrap; then \r and \n print as two glyphs, leaving the cursor at (2,3).
  const std::string bytes{"\x07\x08\x09\x0a\x0b\x0c\x0d\x1b\x00z", 10};
  screen.PrintGlyphsInWindow(h, bytes);
  screen.PrintGlyphsInWindow(h, "\x0d\x0a");
  EXPECT_EQ(console.bells(), 0);
  EXPECT_EQ(Location(h), std::make_pair(2, 3));
  screen.RefreshScreen();
  ExpectScreen(console, 2, 2, {"•◘○◙♂♀♪← z", "♪◙        "});
  ExpectAttributes(console, 2, 2, {"E1E1E1E1E1E1E1E1E1E1", "E1E1"});
}

TEST_F(ScreenTest, FormFeedBlanksTheBufferButKeepsTheCursor) {
  const WindowHandle h = Open(2, 2, 4, 6, 3, 5);
  screen.SetWindowColor(h, 15, 4);
  // "hello wor" ends at (2,5); the form feed blanks the whole buffer in the window colour without
  // moving the cursor, so '!' lands there and the cursor wraps to (3,1).
  screen.PrintInWindow(h, "hello wor\x0c!");
  EXPECT_EQ(Location(h), std::make_pair(3, 1));
  screen.RefreshScreen();
  ExpectScreen(console, 2, 2, {"     ", "    !", "     "});
  ExpectAttributes(console, 2, 2, {"F4F4F4F4F4"});
}

TEST_F(ScreenTest, InsertAndDeleteCharacters) {
  const WindowHandle h = Open(2, 2, 3, 7, 2, 6);
  screen.PrintInWindow(h, "abcdefghij");
  screen.LocateInWindow(h, 1, 2);
  // Insert shifts the rest of the row right and drops its last character ("f"); delete pulls the
  // rest of the row left and blanks the last cell, without moving the cursor. Neither crosses into
  // another row.
  screen.InsertCharInWindow(h);
  screen.LocateInWindow(h, 2, 3);
  screen.DeleteCharInWindow(h);
  EXPECT_EQ(Location(h), std::make_pair(2, 3));
  screen.RefreshScreen();
  ExpectScreen(console, 2, 2, {"a bcde", "ghj   "});
  // In the last column insert and delete only blank that cell: 'e' goes and row 2 stays as it was.
  screen.LocateInWindow(h, 1, 6);
  screen.InsertCharInWindow(h);
  screen.LocateInWindow(h, 2, 6);
  screen.DeleteCharInWindow(h);
  screen.RefreshScreen();
  ExpectScreen(console, 2, 2, {"a bcd ", "ghj   "});
}

TEST_F(ScreenTest, InsertAndDeleteLines) {
  const WindowHandle h = Open(2, 2, 5, 3, 4, 2);
  screen.PrintInWindow(h, "11223344");
  screen.LocateInWindow(h, 2, 2);
  // A blank row goes in at row 2, the rows below move down and "44" falls off the bottom; the
  // cursor stays. DeleteLineInWindow pulls rows up and blanks the last.
  screen.InsertLineInWindow(h);
  EXPECT_EQ(Location(h), std::make_pair(2, 2));
  screen.RefreshScreen();
  ExpectScreen(console, 2, 2, {"11", "  ", "22", "33"});
  screen.LocateInWindow(h, 1, 1);
  screen.DeleteLineInWindow(h);
  screen.RefreshScreen();
  ExpectScreen(console, 2, 2, {"  ", "22", "33", "  "});
  screen.LocateInWindow(h, 3, 1);
  screen.PrintInWindow(h, "99");
  screen.LocateInWindow(h, 4, 1);
  screen.PrintInWindow(h, "88");
  screen.LocateInWindow(h, 4, 1);
  screen.DeleteLineInWindow(h);  // on the last row only that row is blanked
  screen.InsertLineInWindow(h);
  screen.RefreshScreen();
  ExpectScreen(console, 2, 2, {"  ", "22", "99", "  "});
}

// ----- composition ------------------------------------------------------------------------------

TEST_F(ScreenTest, BorderedShadowedTitledWindowOverAnother) {
  // The background shows a pattern so the shadow's recolouring is visible.
  screen.SetWindowColor(0, 7, 1);
  screen.ClearWindow(0);
  // Each 80-character string fills one background row and wraps to the next, giving a dotted
  // pattern.
  for (int r = 0; r < 25; ++r) screen.PrintInWindow(0, std::string(80, '.'));

  // View rows 3..6, columns 4..20; style 1 puts the border one cell outside, rows 2..7 and columns
  // 3..21.
  const WindowHandle low = Open(3, 4, 6, 20);
  screen.SetWindowColor(low, 0, 7);
  screen.ClearWindow(low);
  screen.SetWindowBorder(low, 1, 0, 7);
  screen.PrintLineInWindow(low, "lower");

  // View rows 5..7, columns 10..25, border rows 4..8 and columns 9..26. The 20-character title is
  // cut to 16 - 2 = 14 and starts after one border cell. The shadow recolours column 27 from row 5
  // and row 9 from column 10, one cell right of and below the border.
  const WindowHandle high = Open(5, 10, 7, 25);
  screen.SetWindowColor(high, 15, 1);
  screen.ClearWindow(high);
  screen.SetWindowBorder(high, 2, 14, 1);
  screen.SetWindowTitle(high, " Main Menu and more ", 15, 4);
  screen.SetWindowShadow(high, "\xff", 8, 0);
  screen.PrintLineInWindow(high, "  1. Quick Build");
  screen.PrintInWindow(high, "  2. Manual");
  // The top window's cursor counts: after "  2. Manual" it sits at buffer (2,12), screen row 5 + 1
  // = 6 and column 10 + 11 = 21.
  screen.SetWindowCursor(high, 3);
  screen.RefreshScreen();

  ExpectScreen(console, 1, 1,
               {
                   "..............................",
                   "..┌─────────────────┐.........",
                   "..│lower            │.........",
                   "..│     ╔═ Main Menu and═╗....",
                   "..│     ║  1. Quick Build║....",
                   "..│     ║  2. Manual     ║....",
                   "..└─────║                ║....",
                   "........╚════════════════╝....",
                   "..............................",
                   "..............................",
               });
  // fg digit then bg digit per cell: background 71, lower window 07, high border E1, high text
  // F1, title F4, shadow 80 (the dots underneath keep their characters).
  ExpectAttributes(console, 4, 1,
                   {"71 71 07 07 07 07 07 07 E1 E1 F4 F4 F4 F4 F4 F4 F4 F4 F4 F4 F4 F4 F4 F4 E1 E1"
                    " 71 71 71 71",
                    "71 71 07 07 07 07 07 07 E1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 E1"
                    " 80 71 71 71"});
  ExpectAttributes(console, 8, 8,
                   {"71 E1 E1 E1 E1 E1 E1 E1 E1 E1 E1 E1 E1 E1 E1 E1 E1 E1 E1 80 71",
                    "71 71 80 80 80 80 80 80 80 80 80 80 80 80 80 80 80 80 80 80 71"});
  EXPECT_TRUE(console.cursor().visible);
  EXPECT_EQ(console.cursor().row, 5);  // 0-based: row 6, column 21
  EXPECT_EQ(console.cursor().col, 20);
  EXPECT_EQ(console.cursor().size, 3);
}

TEST_F(ScreenTest, TheWorkedExampleBoxAndShadow) {
  // View rows 12..16, columns 19..63, 45 wide: the 60-character title is cut to 45 - 2 = 43, and
  // the shadow fills column 65 from row 12 and row 18 from column 19 to 65, 47 cells, leaving
  // (18,18), (18,66) and (11,65) blank.
  const WindowHandle h = Open(12, 19, 16, 63);
  screen.SetWindowBorder(h, 2, 7, 0);
  screen.SetWindowShadow(h, "\xb1", 8, 0);
  screen.SetWindowTitle(h, std::string(60, 'T'), 15, 0);
  screen.RefreshScreen();
  ExpectScreen(console, 11, 18, {"╔═" + std::string(43, 'T') + "═╗"});
  ExpectScreen(console, 17, 18, {"╚"});
  ExpectScreen(console, 17, 64, {"╝▒"});
  ExpectScreen(console, 12, 64, {"║▒"});
  ExpectScreen(console, 18, 18, {" "});
  std::string shadowRow;
  for (int i = 0; i < 47; ++i) shadowRow += "▒";
  ExpectScreen(console, 18, 19, {shadowRow});
  ExpectScreen(console, 18, 66, {" "});
  ExpectScreen(console, 11, 65, {" "});
}

TEST_F(ScreenTest, BorderShadowAndTitleNeedRoom) {
  struct Case {
    const char* name;
    int top, left, bottom, right;
    bool border, shadow, title;
  };
  // A border needs a free screen cell beyond the view on every side, and a title needs the row
  // above the view. In these cases the shadow shows only with a border and only when there is a
  // row and column beyond it.
  const Case cases[] = {
      {"room for all", 5, 5, 8, 20, true, true, true},
      {"view in row 1", 1, 5, 4, 20, false, false, false},
      {"view in column 1", 5, 1, 8, 20, false, false, true},
      {"screen width minus view width of 2", 5, 2, 8, 79, true, false, true},
      {"screen height minus view height of 2", 2, 5, 24, 20, true, false, true},
      {"no room for a border", 5, 2, 8, 80, false, false, true},
  };
  for (const auto& c : cases) {
    MemoryConsole console;
    Screen screen(console);
    int err = 0;
    screen.CreateScreen(25, 80, err);
    WindowHandle h = 0;
    screen.CreateWindow(25, 80, c.top, c.left, c.bottom, c.right, h, err);
    ASSERT_EQ(err, 0) << c.name;
    screen.SetWindowBorder(h, 1, 7, 0);
    screen.SetWindowShadow(h, "S", 7, 0);
    screen.SetWindowTitle(h, "Title", 7, 0);
    screen.RefreshScreen();
    const Frame& f = console.frame();
    int bordered = 0, shadowed = 0, titled = 0;
    for (const Cell& cell : f.cells) {
      // The three border bytes of style 1 counted, plus the shadow character and the title's first
      // letter.
      bordered += cell.ch == 218 || cell.ch == 179 || cell.ch == 217;
      shadowed += cell.ch == 'S';
      titled += cell.ch == 'T';
    }
    EXPECT_EQ(bordered > 0, c.border) << c.name;
    EXPECT_EQ(shadowed > 0, c.shadow) << c.name;
    EXPECT_EQ(titled > 0, c.title) << c.name;
  }
}

TEST_F(ScreenTest, TitleWithoutBorderIsCutToTheViewWidthLessTwo) {
  const WindowHandle h = Open(5, 5, 6, 9);
  screen.SetWindowTitle(h, "abcdefgh", 7, 0);
  screen.RefreshScreen();
  // The 5-wide view gets a 3-character title, starting one cell in, on the row above the view; a
  // 2-wide view leaves no room at all.
  ExpectScreen(console, 4, 4, {"  abc  "});
  const WindowHandle narrow = Open(10, 5, 11, 6);  // width 2: no title at all
  screen.SetWindowTitle(narrow, "abcdefgh", 7, 0);
  screen.RefreshScreen();
  ExpectScreen(console, 9, 4, {"    "});
}

TEST_F(ScreenTest, HiddenWindowsAreSkippedAndTheCursorFollowsTheTopVisibleOne) {
  screen.SetWindowCursor(0, 2);
  screen.LocateInWindow(0, 20, 30);
  const WindowHandle a = Open(3, 3, 5, 10);
  screen.SetWindowCursor(a, 3);
  screen.LocateInWindow(a, 2, 2);
  screen.PrintInWindow(a, "A");
  const WindowHandle b = Open(3, 3, 5, 10);
  screen.SetWindowCursor(b, 0);
  screen.PrintInWindow(b, "B");
  screen.SetWindowHidden(b, 1);
  screen.RefreshScreen();
  ExpectScreen(console, 4, 4, {"A"});
  EXPECT_TRUE(console.cursor().visible);
  // Hidden b is skipped, so a draws and gives the cursor: buffer (2,3) at screen row 4, column 5,
  // 0-based (3,4).
  EXPECT_EQ(std::make_pair(console.cursor().row, console.cursor().col), std::make_pair(3, 4));
  EXPECT_EQ(console.cursor().size, 3);

  screen.SetWindowHidden(b, 0);
  screen.RefreshScreen();  // b is on top and has no cursor
  ExpectScreen(console, 3, 3, {"B"});
  EXPECT_FALSE(console.cursor().visible);

  screen.SetWindowHidden(a, 1);
  screen.SetWindowHidden(b, 1);
  screen.SetWindowHidden(0, 1);
  screen.RefreshScreen();  // nothing drawn: the background's cursor settings count
  EXPECT_TRUE(console.cursor().visible);
  // With every window hidden the background's cursor is used anyway: buffer (20,30) is 0-based
  // (19,29), size 2.
  EXPECT_EQ(std::make_pair(console.cursor().row, console.cursor().col), std::make_pair(19, 29));
  EXPECT_EQ(console.cursor().size, 2);
}

TEST_F(ScreenTest, CursorOutsideTheViewIsHidden) {
  const WindowHandle h = Open(3, 3, 5, 10, 10, 20);  // view 3 x 8
  screen.SetWindowCursor(h, 1);
  struct Case {
    int row, col;
    bool visible;
  };
  // The view shows buffer rows 1..3 and columns 1..8, so the cursor shows only on a buffer
  // position inside that range.
  const Case cases[] = {{1, 1, true}, {3, 8, true}, {4, 1, false}, {1, 9, false}};
  for (const auto& c : cases) {
    screen.LocateInWindow(h, c.row, c.col);
    screen.RefreshScreen();
    EXPECT_EQ(console.cursor().visible, c.visible) << c.row << "," << c.col;
  }
  // With the view at buffer (2,3), buffer (4,10) is view row 3, column 8: screen row 5, column 10,
  // 0-based (4,9).
  screen.SetWindowView(h, 2, 3);
  screen.LocateInWindow(h, 4, 10);
  screen.RefreshScreen();
  EXPECT_TRUE(console.cursor().visible);
  EXPECT_EQ(std::make_pair(console.cursor().row, console.cursor().col), std::make_pair(4, 9));
}

TEST_F(ScreenTest, ViewsOutsideTheScreenAreClipped) {
  // Views, borders and shadows running past the right and bottom edges, and a view larger than
  // its buffer: drawn as far as they fit, nothing written outside the composition.
  const WindowHandle wide = Open(20, 70, 30, 100, 40, 40);
  screen.SetWindowBorder(wide, 2, 7, 0);
  screen.SetWindowShadow(wide, "\xb0", 7, 0);
  screen.SetWindowTitle(wide, std::string(70, 'T'), 7, 0);
  screen.PrintInWindow(wide, "visible");
  const WindowHandle big = Open(2, 2, 3, 9, 2, 8);
  screen.SetWindowViewSize(big, 2, 8);
  screen.SetWindowView(big, 1, 1);
  const WindowHandle beyond = Open(200, 200, 255, 255, 255, 100);
  screen.SetWindowBorder(beyond, 1, 7, 0);
  screen.SetWindowShadow(beyond, "\xff", 7, 0);
  // A view grown after it was scrolled reaches past the buffer's last row and column.
  const WindowHandle grown = Open(2, 30, 5, 39, 10, 30);
  screen.SetWindowView(grown, 7, 21);
  screen.SetWindowViewSize(grown, 10, 30);
  screen.RefreshScreen();
  // The border starts at screen row 19, column 69; the title, cut to 29, shows only the 10 cells
  // left before column 80.
  ExpectScreen(console, 19, 69, {"╔═TTTTTTTTTT"});
  ExpectScreen(console, 20, 69, {"║visible    "});
  // The frame keeps exactly 25 x 80 cells, so nothing drawn past the edges grew it.
  EXPECT_EQ(console.frame().cells.size(), 25u * 80u);
}

TEST_F(ScreenTest, AViewLargerThanItsBufferShowsOnlyTheBuffer) {
  // Only a zero-sized buffer cannot be made; a view wider than its buffer comes from CreateWindow
  // itself, which does not compare the two.
  const WindowHandle h = Open(2, 2, 4, 12, 2, 4);
  screen.SetWindowColor(0, 7, 0);
  screen.PrintInWindow(h, "abcdefgh");
  screen.RefreshScreen();
  // A 2 x 4 buffer in a 3 x 11 view: "abcdefgh" wraps after four characters and the view cells
  // outside the buffer show blanks.
  ExpectScreen(console, 2, 2, {"abcd       ", "efgh       ", "           "});
}

}  // namespace
}  // namespace quorvane
