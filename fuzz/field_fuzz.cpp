// The field editor under any window, limit, initial text and key sequence: key by key on the
// editor's core, the text never holds more than the limit, the cursor stays in the text and in
// the view, and only allowed characters are typed; the whole EditField on the in-memory screen
// ends as the core does, shows the text where the field is, gives back the Insert toggle and the
// cursor size, and writes nothing outside the field's window (its border and shadow included).
#include <string>
#include <vector>

#include "platform/console.h"
#include "support/fuzz_input.h"
#include "support/scripted_keyboard.h"
#include "window/vwsq.h"
#include "window/winput.h"

namespace quorvane::fuzz {
namespace {

class NullConsole : public Console {
 public:
  void present(const Frame&) override {}
  void setCursor(int, int, bool, int) override {}
  void bell() override {}
};

struct Rect {
  int top, left, bottom, right;  // screen rows and columns, 1-based, inclusive
  bool holds(int row, int col) const {
    return row >= top && row <= bottom && col >= left && col <= right;
  }
};

// Keys from the input: code 0 starts an extended key whose scan code is the next byte; any
// other byte is an ordinary key.
std::vector<std::string> KeysOf(std::string_view bytes) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\0' && i + 1 < bytes.size()) {
      keys.push_back(ExtendedKey(static_cast<unsigned char>(bytes[++i])));
    } else {
      keys.emplace_back(1, bytes[i]);
    }
  }
  return keys;
}

bool IsExit(const std::string& key, std::string_view exitKeys, std::string_view extExitKeys) {
  return (key.size() == 1 && exitKeys.find(key[0]) != std::string_view::npos) ||
         (key.size() == 2 && extExitKeys.find(key[1]) != std::string_view::npos);
}

bool Printable(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 32) return false;
  }
  return true;
}

// Replays the keys before the exit key on the core, checking each step; returns the end state.
FieldState ReplayOnCore(const std::vector<std::string>& keys, std::size_t exitAt,
                        const FieldShape& shape, FieldState field) {
  // A key the field has no use for only brings the cursor into view, as editing starts.
  ApplyFieldKey(field, shape, ExtendedKey(0xFF));
  for (std::size_t i = 0; i < exitAt; ++i) {
    const std::string& key = keys[i];
    if (key == kIns) field.insert = !field.insert;  // the keyboard flips its toggle itself
    const std::string before = field.text;
    const FieldChange change = ApplyFieldKey(field, shape, key);
    const auto size = static_cast<int>(field.text.size());
    Check(size <= shape.limit, "the text never holds more than the limit");
    Check(field.pos >= 0 && field.pos <= size, "the cursor stays within the text");
    const int x = shape.col + field.pos;
    Check(x >= field.viewCol && x < field.viewCol + shape.viewWidth, "the cursor stays in view");
    if (change == FieldChange::kCursor) Check(field.text == before, "a cursor key keeps the text");
    if (field.text.size() > before.size() ||
        (change == FieldChange::kText && field.text != before)) {
      Check(key.size() == 1 && field.text[static_cast<std::size_t>(field.pos) - 1] == key[0],
            "only a typed character goes into the text, just before the cursor");
      Check(shape.allowed.empty() || shape.allowed.find(key[0]) != std::string_view::npos,
            "only allowed characters are typed");
    }
  }
  return field;
}

}  // namespace

void FuzzOne(FuzzInput& in) {
  NullConsole console;
  Screen screen(console);
  int err = 0;
  InitScreen(screen, 25, 80, err);
  screen.SetWindowColor(0, 7, 1);
  screen.ClearWindow(0);
  screen.PrintInWindow(0, std::string(25 * 80, '#'));

  // The field's window, with a border and a shadow when the input asks for them, under a second
  // window that overlaps it, so that editing has to bring it to the top.
  const int vrows = in.intIn(1, 30), vcols = in.intIn(1, 260);
  const Rect view{in.intIn(1, 26), in.intIn(1, 81), 0, 0};
  const int bottom = view.top + in.intIn(0, 25), right = view.left + in.intIn(0, 80);
  WindowHandle h = 0;
  OpenWindow(screen, vrows, vcols, view.top, view.left, bottom, right, h, err);
  const bool fieldWindowOpen = err == 0;
  if (!fieldWindowOpen) h = 14;  // a handle never opened here: editing must change nothing
  if (in.flag()) screen.SetWindowBorder(h, 2, 0, 7);
  if (in.flag()) screen.SetWindowShadow(h, kRecolourShadow, 8, 0);
  screen.SetWindowView(h, in.intIn(1, 30), in.intIn(1, 260));
  screen.LocateInWindow(h, in.intIn(1, 31), in.intIn(1, 261));
  screen.SetWindowCursor(h, in.intIn(0, 4));
  WindowHandle over = 0;
  OpenWindow(screen, 5, 20, in.intIn(1, 24), in.intIn(1, 70), 0, 0, over, err);
  screen.PrintInWindow(over, std::string(100, '*'));

  const int maxLen = in.intIn(-2, 300);
  const std::string allowed(in.sizedText(10));
  const std::string exitKeys = std::string(in.sizedText(4)) + kEnter;  // the script ends in Enter
  const std::string extExitKeys(in.sizedText(3));
  const std::string initial(in.sizedText(255));
  const bool insertOnEntry = in.flag();
  std::vector<std::string> keys = KeysOf(in.rest());
  keys.push_back(kEnter);

  int row = 0, col = 0, vr = 0, vc = 0, viewRows = 0, viewCols = 0, rows = 0, cols = 0;
  int cursorOnEntry = -1;  // stays so for a window that is not open
  screen.GetLocationInWindow(h, row, col);
  screen.GetWindowView(h, vr, vc);
  screen.GetWindowViewSize(h, viewRows, viewCols);
  screen.GetWindowSize(h, rows, cols);
  screen.GetWindowCursor(h, cursorOnEntry);
  screen.RefreshScreen();
  const Frame before = screen.composition();

  test::ScriptedKeyboard keyboard;
  for (const std::string& key : keys) keyboard.press(key);
  keyboard.setInsertMode(insertOnEntry);
  std::string text = initial;
  std::string exitKey = "unchanged";
  EditField(screen, keyboard, h, allowed, exitKeys, extExitKeys, maxLen, text, exitKey);
  screen.RefreshScreen();
  const Frame& after = screen.composition();

  Check(keyboard.insertMode() == insertOnEntry, "the Insert toggle is given back");
  int cursorAfter = -1;
  screen.GetWindowCursor(h, cursorAfter);
  Check(cursorAfter == cursorOnEntry, "the cursor size is given back");

  // Nothing outside the field's window, border and shadow, changes on screen.
  const Rect area{view.top - 1, view.left - 1, bottom + 2, right + 2};
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (fieldWindowOpen && area.holds(r, c)) continue;
      Check(after.at(r - 1, c - 1) == before.at(r - 1, c - 1),
            "nothing changes outside the window");
    }
  }

  const int room = cols - col;
  const int limit = (room < maxLen || maxLen < 1) ? room : maxLen;
  if (limit <= 0) {
    Check(text == initial && exitKey == "unchanged", "a field without room changes nothing");
    Check(keyboard.consumed() == 0, "a field without room reads no key");
    return;
  }

  std::size_t exitAt = 0;
  while (!IsExit(keys[exitAt], exitKeys, extExitKeys)) ++exitAt;
  Check(exitKey == keys[exitAt], "the first exit key ends editing and is handed back");
  Check(keyboard.consumed() == exitAt + 1, "no key after the exit key is read");

  const FieldShape shape{.row = row,
                         .col = col,
                         .limit = limit,
                         .viewRow = vr,
                         .viewWidth = viewCols,
                         .allowed = allowed};
  const FieldState end =
      ReplayOnCore(keys, exitAt, shape,
                   FieldState{.text = initial.substr(0, static_cast<std::size_t>(limit)),
                              .viewCol = vc,
                              .insert = insertOnEntry});
  Check(text == end.text, "EditField leaves the text the keys make");
  int cursorRow = 0, cursorCol = 0, viewRowAfter = 0, viewColAfter = 0;
  screen.GetLocationInWindow(h, cursorRow, cursorCol);
  screen.GetWindowView(h, viewRowAfter, viewColAfter);
  Check(cursorRow == row && cursorCol == col + end.pos, "the cursor is left after the text's pos");
  // The library moves no view that is larger than its buffer; any other view scrolls with the
  // cursor.
  const bool viewFits = viewRows <= rows && viewCols <= cols;
  Check(viewRowAfter == vr && viewColAfter == (viewFits ? end.viewCol : vc),
        "the view is left where it scrolled");

  // The field shows its text, then blanks, wherever its row is in view and on screen.
  if (!Printable(initial)) return;  // control characters move the print position
  const int screenRow = view.top + row - vr;
  if (row < vr || row >= vr + viewRows || screenRow > 25) return;
  for (int c = std::max(col, viewColAfter); c < viewColAfter + viewCols && c <= cols; ++c) {
    const int screenCol = view.left + c - viewColAfter;
    if (screenCol > 80) break;
    const auto i = static_cast<std::size_t>(c - col);
    const char shown = i < text.size() ? text[i] : ' ';
    Check(after.at(screenRow - 1, screenCol - 1).ch == static_cast<std::uint8_t>(shown),
          "the field shows its text");
  }
}

}  // namespace quorvane::fuzz
