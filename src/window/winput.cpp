#include "window/winput.h"

#include <cstddef>

namespace quorvane {
namespace {

constexpr int kInsertCursor = 3;
constexpr int kOverwriteCursor = 1;

// The state of one EditField call and the steps its keys share.
class FieldEditor {
 public:
  FieldEditor(Screen& screen, Keyboard& keyboard, WindowHandle h, int row, int col, int viewWidth,
              std::string& text)
      : screen_(screen),
        keyboard_(keyboard),
        h_(h),
        row_(row),
        col_(col),
        viewWidth_(viewWidth),
        text_(text) {}

  int pos = 0;  // cursor offset in the text, 0..length

  void cursorToPos() { screen_.LocateInWindow(h_, row_, col_ + pos); }

  // Scrolls the view sideways so the cursor column is visible, shapes the cursor after the
  // keyboard's Insert toggle and shows the result.
  void updateView() {
    int viewRow = 0, viewCol = 0;
    screen_.GetWindowView(h_, viewRow, viewCol);
    const int x = col_ + pos;
    if (x < viewCol) {
      screen_.SetWindowView(h_, viewRow, x);
    } else if (x > viewCol + viewWidth_ - 1) {
      screen_.SetWindowView(h_, viewRow, x - viewWidth_ + 1);
    }
    screen_.SetWindowCursor(h_, keyboard_.insertMode() ? kInsertCursor : kOverwriteCursor);
    screen_.RefreshScreen();
  }

  void moveLeft() {
    if (pos > 0) {
      --pos;
      cursorToPos();
      updateView();
    }
  }

  void moveRight() {
    if (pos < static_cast<int>(text_.size())) {
      ++pos;
      cursorToPos();
      updateView();
    }
  }

  void deleteAtCursor() {
    if (text_.empty()) return;
    if (pos < static_cast<int>(text_.size())) text_.erase(static_cast<std::size_t>(pos), 1);
    screen_.LocateInWindow(h_, row_, col_);
    // The trailing blank clears the cell the text no longer reaches.
    screen_.PrintInWindow(h_, text_ + ' ');
    cursorToPos();
    updateView();
  }

  void reprint() {
    screen_.LocateInWindow(h_, row_, col_);
    screen_.PrintInWindow(h_, text_);
  }

 private:
  Screen& screen_;
  Keyboard& keyboard_;
  WindowHandle h_;
  int row_, col_, viewWidth_;
  std::string& text_;
};

}  // namespace

void EditField(Screen& screen, Keyboard& keyboard, WindowHandle h, const std::string& allowed,
               const std::string& exitKeys, const std::string& extExitKeys, int maxLen,
               std::string& text, std::string& exitKey) {
  const bool insertOnEntry = keyboard.insertMode();
  int cursorOnEntry = 0, row = 0, col = 0, viewRows = 0, viewCols = 0, rows = 0, cols = 0;
  screen.GetWindowCursor(h, cursorOnEntry);
  screen.GetLocationInWindow(h, row, col);
  screen.GetWindowViewSize(h, viewRows, viewCols);
  screen.GetWindowSize(h, rows, cols);

  // The field never reaches the buffer's last column.
  const int room = cols - col;
  const int limit = (room < maxLen || maxLen < 1) ? room : maxLen;
  if (limit <= 0) return;  // also a window that is not open: nothing to edit

  if (text.size() > static_cast<std::size_t>(limit)) text.resize(static_cast<std::size_t>(limit));
  exitKey.clear();
  WindowHandle top = 0;
  screen.GetTopWindow(top);
  if (top != h) screen.BringWindowToTop(h);

  FieldEditor editor(screen, keyboard, h, row, col, viewCols, text);
  screen.PrintInWindow(h, text);
  screen.LocateInWindow(h, row, col);
  editor.updateView();

  while (exitKey.empty()) {
    const std::string key = keyboard.readKey();
    if (key.empty() || key.size() > 2) continue;  // not a key this editor knows
    if ((key.size() == 1 && exitKeys.find(key[0]) != std::string::npos) ||
        (key.size() == 2 && extExitKeys.find(key[1]) != std::string::npos)) {
      exitKey = key;
      break;
    }

    const auto code = static_cast<unsigned char>(key.back());
    if (key.size() == 2) {
      switch (code) {
        case kScanHome:
          editor.pos = 0;
          editor.cursorToPos();
          editor.updateView();
          break;
        case kScanLeft:
          editor.moveLeft();
          break;
        case kScanRight:
          editor.moveRight();
          break;
        case kScanEnd:
          editor.pos = static_cast<int>(text.size());
          editor.cursorToPos();
          editor.updateView();
          break;
        case kScanIns:  // the keyboard has flipped its toggle already; the cursor follows it
          editor.updateView();
          break;
        case kScanDel:
          editor.deleteAtCursor();
          break;
        default:
          break;
      }
    } else if (code < 32) {
      switch (code) {
        case 4:  // Ctrl-D
          editor.moveRight();
          break;
        case 7:  // Ctrl-G
          editor.deleteAtCursor();
          break;
        case 8:  // Backspace
          if (editor.pos > 0) {
            --editor.pos;
            editor.cursorToPos();
            editor.deleteAtCursor();
          }
          break;
        case 19:  // Ctrl-S
          editor.moveLeft();
          break;
        case 22:  // Ctrl-V
          keyboard.setInsertMode(!keyboard.insertMode());
          editor.updateView();
          break;
        default:
          break;
      }
    } else {
      // A full field refuses typing in overwrite mode too.
      const bool full = text.size() >= static_cast<std::size_t>(limit);
      const bool refused = !allowed.empty() && allowed.find(key[0]) == std::string::npos;
      if (!full && !refused) {
        const auto at = static_cast<std::size_t>(editor.pos);
        if (keyboard.insertMode() || at == text.size()) {
          text.insert(at, 1, key[0]);
        } else {
          text[at] = key[0];
        }
        editor.reprint();
        ++editor.pos;
        editor.cursorToPos();
        editor.updateView();
      }
    }
    screen.RefreshScreen();
  }

  screen.SetWindowCursor(h, cursorOnEntry);
  screen.RefreshScreen();
  keyboard.setInsertMode(insertOnEntry);
}

}  // namespace quorvane
