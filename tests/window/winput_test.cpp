// The field editor: key scripts and the text, exit key and cursor they leave, the length limit,
// sideways scrolling, the cursor shape and the keyboard's Insert toggle.
#include "window/winput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "observing_keyboard.h"
#include "support/memory_console.h"
#include "support/screen_assertions.h"
#include "window/vwsq.h"

namespace quorvane {
namespace {

using test::ExpectScreen;
using test::MemoryConsole;
using test::ObservingKeyboard;

// Enter and Esc as exit keys; exitKeys holds one byte per key.
const std::string kEnterEsc = "\r\x1b";

// One window, handle h, on a 25 by 80 screen, plus readers for the window's cursor and view
// column.
struct Field {
  MemoryConsole console;
  Screen screen{console};
  WindowHandle h = 0;

  // A window with a 3 x cols buffer, its view at screen rows 3..5 and columns 11..10+viewWidth,
  // the field starting at row 2, column col.
  Field(int cols, int viewWidth, int col) {
    int err = 0;
    InitScreen(screen, 25, 80, err);
    // With cols 20 and viewWidth 20 the view covers screen columns 11 to 30, so the whole buffer
    // width is visible.
    OpenWindow(screen, 3, cols, 3, 11, 5, 10 + viewWidth, h, err);
    EXPECT_EQ(err, 0);
    // EditField starts editing at the window's cursor, so the cursor must be placed here first.
    screen.LocateInWindow(h, 2, col);
  }

  // A buffer column of the window, not a screen column.
  int cursorCol() {
    int row = 0, col = 0;
    screen.GetLocationInWindow(h, row, col);
    return col;
  }

  // The buffer column shown in the view's first column; it changes when the editor scrolls
  // sideways.
  int viewCol() {
    int row = 0, col = 0;
    screen.GetWindowView(h, row, col);
    return col;
  }
};

struct EditCase {
  const char* name;
  std::string text;  // initial text
  // Zero or negative means the limit is the room left in the buffer, as
  // LimitIsTheBufferLessTheStartColumn checks.
  int maxLen;
  bool insert;  // the keyboard's Insert toggle on entry
  // Empty accepts every typable code.
  std::string allowed;
  std::string exitKeys;
  // Second bytes of extended keys that end editing.
  std::string extExitKeys;
  std::vector<std::string> keys;
  std::string wantText;
  std::string wantExit;
  int wantCol;  // window cursor column afterwards; the field starts in column 3
};

TEST(EditField, KeyScripts) {
  // In overwrite replaces, the cursor starts on x, and A and B replace x and y, giving ABz with
  // the cursor at 3 plus 2, column 5. In Right, Ctrl-D, Left, Ctrl-S, the cursor goes to offsets
  // 1, 2, 3 and then back to 2 and 1, so X lands after a.
  const EditCase cases[] = {
      {"insert typing", "", 0, true, "", kEnterEsc, "", {"a", "b", "c", kEnter}, "abc", kEnter, 6},
      {"the cursor starts on the first character",
       "xyz",
       0,
       true,
       "",
       kEnterEsc,
       "",
       {"A", kEnter},
       "Axyz",
       kEnter,
       4},
      {"overwrite replaces",
       "xyz",
       0,
       false,
       "",
       kEnterEsc,
       "",
       {"A", "B", kEnter},
       "ABz",
       kEnter,
       5},
      {"overwrite appends at the end",
       "xy",
       0,
       false,
       "",
       kEnterEsc,
       "",
       {kEnd, "A", kEnter},
       "xyA",
       kEnter,
       6},
      {"maxLen limits typing",
       "",
       3,
       true,
       "",
       kEnterEsc,
       "",
       {"a", "b", "c", "d", kEnter},
       "abc",
       kEnter,
       6},
      {"a full field refuses overwrite typing",
       "abc",
       3,
       false,
       "",
       kEnterEsc,
       "",
       {"X", kEnter},
       "abc",
       kEnter,
       3},
      {"a too-long initial text is cut",
       "abcdefgh",
       4,
       true,
       "",
       kEnterEsc,
       "",
       {kEnter},
       "abcd",
       kEnter,
       3},
      {"Backspace at the start does nothing",
       "abc",
       0,
       true,
       "",
       kEnterEsc,
       "",
       {kBackspace, kEnter},
       "abc",
       kEnter,
       3},
      {"Backspace from the end",
       "abc",
       0,
       true,
       "",
       kEnterEsc,
       "",
       {kEnd, kBackspace, kBackspace, kEnter},
       "a",
       kEnter,
       4},
      {"Delete at the end does nothing",
       "abc",
       0,
       true,
       "",
       kEnterEsc,
       "",
       {kEnd, kDel, kEnter},
       "abc",
       kEnter,
       6},
      {"Delete and Ctrl-G at the cursor",
       "abcd",
       0,
       true,
       "",
       kEnterEsc,
       "",
       {kDel, kCtrlG, kEnter},
       "cd",
       kEnter,
       3},
      {"deleting in an empty text",
       "",
       0,
       true,
       "",
       kEnterEsc,
       "",
       {kDel, kBackspace, kEnter},
       "",
       kEnter,
       3},
      {"Right, Ctrl-D, Left, Ctrl-S",
       "abc",
       0,
       true,
       "",
       kEnterEsc,
       "",
       {kRight, kRight, kCtrlD, kLeft, kCtrlS, "X", kEnter},
       "aXbc",
       kEnter,
       5},
      {"no movement past either end",
       "ab",
       0,
       true,
       "",
       kEnterEsc,
       "",
       {kLeft, kCtrlS, kEnd, kRight, kCtrlD, "c", kEnter},
       "abc",
       kEnter,
       6},
      {"Home after End",
       "abc",
       0,
       true,
       "",
       kEnterEsc,
       "",
       {kEnd, kHome, "X", kEnter},
       "Xabc",
       kEnter,
       4},
      {"Ins switches to insert typing",
       "abc",
       0,
       false,
       "",
       kEnterEsc,
       "",
       {kIns, "X", kEnter},
       "Xabc",
       kEnter,
       4},
      {"Ctrl-V switches to overwrite typing",
       "abc",
       0,
       true,
       "",
       kEnterEsc,
       "",
       {kCtrlV, "X", kEnter},
       "Xbc",
       kEnter,
       4},
      {"Tab as an exit key", "ab", 0, true, "", "\r\t", "", {kRight, kTab}, "ab", kTab, 4},
      {"Tab ignored when it is not an exit key",
       "ab",
       0,
       true,
       "",
       "\r",
       "",
       {kTab, kEnter},
       "ab",
       kEnter,
       3},
      {"F1 as an extended exit key", "ab", 0, true, "", kEnterEsc, "\x3b", {kF1}, "ab", kF1, 3},
      {"extended keys not listed are ignored",
       "ab",
       0,
       true,
       "",
       kEnterEsc,
       "\x48",
       {kF1, kDown, kShiftTab, kUp},
       "ab",
       kUp,
       3},
      {"a printable exit key", "ab", 0, true, "", "\rP", "", {"P"}, "ab", "P", 3},
      {"Esc leaves the text as edited",
       "ab",
       0,
       true,
       "",
       kEnterEsc,
       "",
       {"c", kEsc},
       "cab",
       kEsc,
       4},
      {"only allowed characters",
       "",
       0,
       true,
       "0123456789",
       kEnterEsc,
       "",
       {"1", "a", "2", " ", kEnter},
       "12",
       kEnter,
       5},
      {"characters above 127 are typed too",
       "",
       0,
       true,
       "",
       kEnterEsc,
       "",
       {"\x82", "\xe1", kEnter},
       "\x82\xe1",
       kEnter,
       5},
      {"other control keys do nothing; 127 types like any code from 32 up",
       "ab",
       0,
       true,
       "",
       kEnterEsc,
       "",
       {"\x01", "\x1a", "\x7f", kEnter},
       "\x7f"
       "ab",
       kEnter,
       4},
  };
  // Each case gets a fresh window with a 20-column buffer and view, the field at column 3.
  for (const auto& c : cases) {
    Field f(20, 20, 3);
    test::ScriptedKeyboard keyboard;
    keyboard.setInsertMode(c.insert);
    for (const auto& k : c.keys) keyboard.press(k);
    std::string text = c.text;
    // Preset so a call that never sets the exit key shows up as a mismatch.
    std::string exitKey = "before";
    EditField(f.screen, keyboard, f.h, c.allowed, c.exitKeys, c.extExitKeys, c.maxLen, text,
              exitKey);
    EXPECT_EQ(text, c.wantText) << c.name;
    EXPECT_EQ(exitKey, c.wantExit) << c.name;
    EXPECT_EQ(f.cursorCol(), c.wantCol) << c.name;
    // Nothing may be left: the editor stops at the exit key and reads no further.
    EXPECT_EQ(keyboard.remaining(), 0u) << c.name;
    // Ins flips the keyboard toggle as it is read, so the editor must set the toggle back on
    // leaving.
    EXPECT_EQ(keyboard.insertMode(), c.insert) << c.name << ": Insert toggle not given back";
  }
}

TEST(EditField, LimitIsTheBufferLessTheStartColumn) {
  struct Case {
    int maxLen;
    std::size_t length;
  };
  // The buffer is 80 columns and the field starts in column 3, so at most 77 characters fit; a
  // limit above that, zero or negative falls back to 77, while 76 and 1 are kept.
  const Case cases[] = {{80, 77}, {0, 77}, {-4, 77}, {78, 77}, {77, 77}, {76, 76}, {1, 1}};
  for (const auto& c : cases) {
    Field f(80, 60, 3);
    test::ScriptedKeyboard keyboard;
    // Eighty characters, more than fit, so the ones past the limit are refused.
    keyboard.type(std::string(80, 'x')).press(kEnter);
    std::string text, exitKey;
    EditField(f.screen, keyboard, f.h, "", "\r", "", c.maxLen, text, exitKey);
    EXPECT_EQ(text.size(), c.length) << "maxLen " << c.maxLen;
    // The cursor ends just after the last character: column 3 plus the length, 80 for 77
    // characters.
    EXPECT_EQ(f.cursorCol(), 3 + static_cast<int>(c.length)) << "maxLen " << c.maxLen;
  }
}

TEST(EditField, AFieldInTheLastColumnReturnsAtOnce) {
  // The field starts in column 20 of a 20-column buffer, so the room left is 20 less 20, zero,
  // whatever maxLen says.
  Field f(20, 20, 20);
  test::ScriptedKeyboard keyboard;  // any key read would throw
  keyboard.setInsertMode(true);
  std::string text = "unchanged", exitKey = "as before";
  EditField(f.screen, keyboard, f.h, "", "\r", "", 5, text, exitKey);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(exitKey, "as before");
  EXPECT_TRUE(keyboard.insertMode());
  // Not even the field is drawn before returning.
  EXPECT_EQ(f.console.presents(), 0);
}

TEST(EditField, AWindowThatIsNotOpenIsLeftAlone) {
  Field f(20, 20, 3);
  test::ScriptedKeyboard keyboard;
  std::string text = "t", exitKey = "k";
  // Handle 9 was never opened; only handle 1 exists here.
  EditField(f.screen, keyboard, 9, "", "\r", "", 5, text, exitKey);
  EXPECT_EQ(text, "t");
  EXPECT_EQ(exitKey, "k");
}

TEST(EditField, RefreshesOncePerKey) {
  Field f(20, 20, 3);
  // F1 is not in the empty extended exit list, so it is ignored, yet it is still read.
  test::ScriptedKeyboard keyboard{"a", kLeft, kF1, kDel, kIns, kEnter};
  std::string text, exitKey;
  EditField(f.screen, keyboard, f.h, "", "\r", "", 0, text, exitKey);
  // One to show the field, one for each of the five keys, one as the editor leaves.
  EXPECT_EQ(f.console.presents(), 7);
}

TEST(EditField, ShowsTheTextAndClearsWhatADeletionFrees) {
  Field f(20, 20, 3);
  ObservingKeyboard keyboard(f.screen, f.console, f.h);
  // With abcd, End then Backspace drops d, and Home then Del drops a, leaving bc.
  keyboard.press(kEnd).press(kBackspace).press(kHome).press(kDel).press(kEnter);
  std::string text = "abcd", exitKey;
  EditField(f.screen, keyboard, f.h, "", "\r", "", 0, text, exitKey);
  EXPECT_EQ(text, "bc");
  // Window row 2 is screen row 4 and buffer column 1 is screen column 11, so the field's column 3
  // is screen column 13; the cells freed after bc show blanks, not leftover c and d.
  ExpectScreen(f.console, 4, 11, {"  bc    "});
  // The cursor sits on the field's first character at the start (screen row 4, column 13).
  EXPECT_EQ(keyboard.moments[0].cursor.row, 3);
  EXPECT_EQ(keyboard.moments[0].cursor.col, 12);
}

TEST(EditField, TheViewFollowsTheCursorSideways) {
  Field f(40, 10, 1);  // a 40-column field seen through 10 columns
  ObservingKeyboard keyboard(f.screen, f.console, f.h);
  // Fifteen characters in a 10-column view force scrolling; Home, End, Left and Home then move it
  // both ways.
  keyboard.type("abcdefghijklmno").press(kHome).press(kEnd).press(kLeft).press(kHome);
  keyboard.press(kEnter);
  std::string text, exitKey;
  EditField(f.screen, keyboard, f.h, "", "\r", "", 0, text, exitKey);
  EXPECT_EQ(text, "abcdefghijklmno");
  std::vector<int> viewCols;
  // Each moment is the state when a key was asked for. Before the eleventh character the cursor is
  // in column 11, so the view is at 2. After the fifteenth the cursor is in column 16 and the view
  // at 7. End returns the view to 7, and Left to column 15 stays within 7 to 16.
  for (const auto& m : keyboard.moments) viewCols.push_back(m.viewCol);
  // Typing the tenth character puts the cursor in column 11: the view moves one column per key.
  EXPECT_EQ(viewCols, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7,  //
                                        1, 7, 7, 1}));
  EXPECT_EQ(f.viewCol(), 1);  // Home brings the field's first column back to the view's first
  for (const auto& m : keyboard.moments) {
    EXPECT_TRUE(m.cursor.visible);
    // Zero-based columns 10 to 19 are the view's screen columns 11 to 20, so the cursor never
    // leaves the view.
    EXPECT_GE(m.cursor.col, 10);
    EXPECT_LE(m.cursor.col, 19);
  }
}

TEST(EditField, CursorShapeFollowsTheInsertToggleAndIsGivenBack) {
  Field f(20, 20, 3);
  // Size 0 hides the window cursor, so the test can see it given back.
  f.screen.SetWindowCursor(f.h, 0);
  ObservingKeyboard keyboard(f.screen, f.console, f.h);
  keyboard.press(kIns).press(kCtrlV).press(kIns).press(kEnter);
  std::string text, exitKey;
  EditField(f.screen, keyboard, f.h, "", "\r", "", 0, text, exitKey);
  std::vector<int> sizes;
  for (const auto& m : keyboard.moments) sizes.push_back(m.cursor.size);
  // Overwrite shows size 1 and insert size 3: the editor starts in overwrite with the toggle off,
  // Ins switches to insert, Ctrl-V back to overwrite, and Ins to insert again.
  EXPECT_EQ(sizes, (std::vector<int>{1, 3, 1, 3}));
  int size = -1;
  f.screen.GetWindowCursor(f.h, size);
  EXPECT_EQ(size, 0);
  EXPECT_FALSE(f.console.cursor().visible);
  // Ins was read twice, and the toggle is given back as it was on entry, off.
  EXPECT_FALSE(keyboard.insertMode());
}

TEST(EditField, BringsTheWindowToTheTop) {
  Field f(20, 20, 3);
  WindowHandle cover = 0;
  int err = 0;
  // A second window covering rows 2 to 10 and columns 2 to 40 lies over the field's view and is on
  // top when editing starts.
  OpenWindow(f.screen, 25, 80, 2, 2, 10, 40, cover, err);
  test::ScriptedKeyboard keyboard{"z", kEnter};
  std::string text, exitKey;
  EditField(f.screen, keyboard, f.h, "", "\r", "", 0, text, exitKey);
  WindowHandle top = 0;
  f.screen.GetTopWindow(top);
  EXPECT_EQ(top, f.h);
  // The typed z shows at the field's screen position, so the field's window is drawn above the
  // cover.
  ExpectScreen(f.console, 4, 13, {"z"});
}

}  // namespace
}  // namespace quorvane
