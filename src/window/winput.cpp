// The field editor: one handler per key on the field's state, and the one function that draws it.
#include "window/winput.h"

#include <cstddef>
#include <utility>

namespace quorvane {
namespace {

constexpr int kInsertCursor = 3;
constexpr int kOverwriteCursor = 1;

bool IsExitKey(std::string_view key, std::string_view exitKeys, std::string_view extExitKeys) {
  return (key.size() == 1 && exitKeys.find(key[0]) != std::string_view::npos) ||
         (key.size() == 2 && extExitKeys.find(key[1]) != std::string_view::npos);
}

int Length(const FieldState& field) {
  return static_cast<int>(field.text.size());
}

// Scrolls the view sideways just far enough to show the cursor's column.
void KeepCursorInView(FieldState& field, const FieldShape& shape) {
  const int x = shape.col + field.pos;
  if (x < field.viewCol) {
    field.viewCol = x;
  } else if (x > field.viewCol + shape.viewWidth - 1) {
    field.viewCol = x - shape.viewWidth + 1;
  }
}

// ----- one handler per key ----------------------------------------------------------------------

void Home(FieldState& field) {
  field.pos = 0;
}

void End(FieldState& field) {
  field.pos = Length(field);
}

void MoveLeft(FieldState& field) {
  if (field.pos > 0) --field.pos;
}

void MoveRight(FieldState& field) {
  if (field.pos < Length(field)) ++field.pos;
}

void FlipInsert(FieldState& field) {
  field.insert = !field.insert;
}

FieldChange DeleteAtCursor(FieldState& field) {
  if (field.text.empty()) return FieldChange::kCursor;
  if (field.pos < Length(field)) field.text.erase(static_cast<std::size_t>(field.pos), 1);
  return FieldChange::kDeletion;
}

FieldChange DeleteBeforeCursor(FieldState& field) {
  if (field.pos == 0) return FieldChange::kCursor;
  --field.pos;
  return DeleteAtCursor(field);
}

// A full field refuses typing in overwrite mode too.
FieldChange Type(FieldState& field, const FieldShape& shape, char ch) {
  if (Length(field) >= shape.limit) return FieldChange::kCursor;
  if (!shape.allowed.empty() && shape.allowed.find(ch) == std::string_view::npos) {
    return FieldChange::kCursor;
  }
  const auto at = static_cast<std::size_t>(field.pos);
  if (field.insert || at == field.text.size()) {
    field.text.insert(at, 1, ch);
  } else {
    field.text[at] = ch;
  }
  ++field.pos;
  return FieldChange::kText;
}

FieldChange Dispatch(FieldState& field, const FieldShape& shape, std::string_view key) {
  switch (KeyOf(key)) {
    case Key::kHome:
      Home(field);
      break;
    case Key::kEnd:
      End(field);
      break;
    case Key::kLeft:
    case Key::kCtrlS:
      MoveLeft(field);
      break;
    case Key::kRight:
    case Key::kCtrlD:
      MoveRight(field);
      break;
    case Key::kCtrlV:
      FlipInsert(field);
      break;
    case Key::kDel:
    case Key::kCtrlG:
      return DeleteAtCursor(field);
    case Key::kBackspace:
      return DeleteBeforeCursor(field);
    case Key::kOther:
      if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32) {
        return Type(field, shape, key[0]);
      }
      break;
    default:  // Ins (the keyboard keeps the toggle) and keys the field has no use for
      break;
  }
  return FieldChange::kCursor;
}

// Shows the field in one refresh: the text when a key changed it, the cursor on pos, the view at
// viewCol and the cursor shaped after the insert flag.
void DrawField(Screen& screen, WindowHandle h, const FieldShape& shape, const FieldState& field,
               FieldChange change) {
  if (change != FieldChange::kCursor) {
    screen.LocateInWindow(h, shape.row, shape.col);
    // After a deletion the trailing blank clears the cell the text no longer reaches.
    screen.PrintInWindow(h, change == FieldChange::kDeletion ? field.text + ' ' : field.text);
  }
  screen.LocateInWindow(h, shape.row, shape.col + field.pos);
  screen.SetWindowView(h, shape.viewRow, field.viewCol);
  screen.SetWindowCursor(h, field.insert ? kInsertCursor : kOverwriteCursor);
  screen.RefreshScreen();
}

}  // namespace

FieldChange ApplyFieldKey(FieldState& field, const FieldShape& shape, std::string_view key) {
  const FieldChange change = Dispatch(field, shape, key);
  KeepCursorInView(field, shape);
  return change;
}

void EditField(Screen& screen, Keyboard& keyboard, WindowHandle h, const std::string& allowed,
               const std::string& exitKeys, const std::string& extExitKeys, int maxLen,
               std::string& text, std::string& exitKey) {
  const bool insertOnEntry = keyboard.insertMode();
  int cursorOnEntry = 0, row = 0, col = 0, viewRows = 0, viewCols = 0, rows = 0, cols = 0;
  int viewRow = 0, viewCol = 0;
  screen.GetWindowCursor(h, cursorOnEntry);
  screen.GetLocationInWindow(h, row, col);
  screen.GetWindowViewSize(h, viewRows, viewCols);
  screen.GetWindowSize(h, rows, cols);
  screen.GetWindowView(h, viewRow, viewCol);

  // The field never reaches the buffer's last column.
  const int room = cols - col;
  const int limit = (room < maxLen || maxLen < 1) ? room : maxLen;
  if (limit <= 0) return;  // also a window that is not open: nothing to edit

  const FieldShape shape{.row = row,
                         .col = col,
                         .limit = limit,
                         .viewRow = viewRow,
                         .viewWidth = viewCols,
                         .allowed = allowed};
  FieldState field{.text = text.substr(0, static_cast<std::size_t>(limit)),
                   .viewCol = viewCol,
                   .insert = insertOnEntry};
  exitKey.clear();
  WindowHandle top = 0;
  screen.GetTopWindow(top);
  if (top != h) screen.BringWindowToTop(h);

  KeepCursorInView(field, shape);
  DrawField(screen, h, shape, field, FieldChange::kText);
  for (;;) {
    std::string key = keyboard.readKey();
    if (IsExitKey(key, exitKeys, extExitKeys)) {
      exitKey = std::move(key);
      break;
    }
    field.insert = keyboard.insertMode();  // Ins has flipped the keyboard's toggle already
    const FieldChange change = ApplyFieldKey(field, shape, key);
    keyboard.setInsertMode(field.insert);  // and Ctrl-V flips it here
    DrawField(screen, h, shape, field, change);
  }
  text = std::move(field.text);

  screen.SetWindowCursor(h, cursorOnEntry);
  screen.RefreshScreen();
  keyboard.setInsertMode(insertOnEntry);
}

}  // namespace quorvane
