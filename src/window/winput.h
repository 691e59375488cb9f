// The one-line field editor: edits a text in place at a window's text cursor until the user
// presses one of the keys the caller names as exit keys.
#pragma once

#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "window/screen.h"

namespace quorvane {

// Edits text at the cursor (row R, column C) of window h.
//  allowed      characters that may be typed; empty = every character from code 32 up
//  exitKeys     ordinary keys (one character each) that end editing, e.g. "\r\x1b"
//  extExitKeys  scan codes (one character each) of extended keys that end editing
//  maxLen       length limit; below 1, or beyond the buffer: up to the buffer's last column but one
// On return text is the edited text and exitKey the key that ended editing, exactly as read.
// When the field has no room at all (C is the buffer's last column) nothing changes, exitKey
// included. Home, End, Left/Ctrl-S, Right/Ctrl-D, Del/Ctrl-G and Backspace edit; Ctrl-V and Ins
// switch between insert and overwrite typing (a 3-line and a 1-line cursor). The keyboard's
// Insert toggle is given back as it was on entry. The window is brought to the top, and its view
// scrolls sideways to keep the cursor visible. The screen is refreshed once per key.
void EditField(Screen& screen, Keyboard& keyboard, WindowHandle h, const std::string& allowed,
               const std::string& exitKeys, const std::string& extExitKeys, int maxLen,
               std::string& text, std::string& exitKey);

// The editor's core, free of the screen and the keyboard, so its state can be checked key by key.

// What stays fixed during one edit: where the field starts in the window's buffer, how much it
// may hold, what may be typed into it and the view that shows it.
struct FieldShape {
  int row = 1, col = 1;      // buffer position of the field's first character, 1-based
  int limit = 1;             // most characters the text may hold
  int viewRow = 1;           // buffer row shown in the view's top row; editing never moves it
  int viewWidth = 1;         // columns of the window's view
  std::string_view allowed;  // characters that may be typed; empty = every code from 32 up
};

// The field as the keys leave it. After every key the text holds at most limit characters, pos
// lies in 0..text.size() and the cursor's buffer column col + pos lies in the view.
struct FieldState {
  std::string text;
  int pos = 0;          // the cursor's offset in the text
  int viewCol = 1;      // buffer column shown in the view's first column
  bool insert = false;  // the keyboard's Insert toggle: typing inserts, else overwrites
};

// What a key changed, so drawing the field prints no more than the key needs.
enum class FieldChange {
  kCursor,    // the cursor, the view or the insert flag
  kText,      // the text: it is printed again
  kDeletion,  // Delete or Backspace on a text: printed again with the cell after it blanked
};

// Applies one key that is not an exit key. field.insert is the toggle as the key arrived: the
// keyboard has flipped it already for Ins.
FieldChange ApplyFieldKey(FieldState& field, const FieldShape& shape, std::string_view key);

}  // namespace quorvane
