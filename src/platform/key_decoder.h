// Turns what curses reads from the terminal into the keys of the PC keyboard: one-character
// strings for ordinary keys, code 0 and the scan code for extended keys.
#pragma once

#include <string>

namespace quorvane {

// A curses function-key code (KEY_UP, KEY_F(1), ...) as a PC key; an empty string for keys the
// PC keyboard has no counterpart for, which are dropped.
std::string KeyFromCursesCode(int code);

// A typed character as a PC key: ASCII as itself (Enter as 13, DEL and Ctrl-H as Backspace 8),
// other characters as their code page 437 byte; an empty string when code page 437 lacks the
// character, which is then dropped.
std::string KeyFromCharacter(char32_t ch);

}  // namespace quorvane
