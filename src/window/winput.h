// The one-line field editor: edits a text in place at a window's text cursor until the user
// presses one of the keys the caller names as exit keys.
#pragma once

#include <string>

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
// scrolls sideways to keep the cursor visible.
void EditField(Screen& screen, Keyboard& keyboard, WindowHandle h, const std::string& allowed,
               const std::string& exitKeys, const std::string& extExitKeys, int maxLen,
               std::string& text, std::string& exitKey);

}  // namespace quorvane
