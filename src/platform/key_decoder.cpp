// The key table from curses codes to PC scan codes.
#include "platform/key_decoder.h"

#include <curses.h>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace quorvane {

std::string KeyFromCursesCode(int code) {
  switch (code) {
    case KEY_UP:
      return kUp;
    case KEY_DOWN:
      return kDown;
    case KEY_LEFT:
      return kLeft;
    case KEY_RIGHT:
      return kRight;
    case KEY_HOME:
      return kHome;
    case KEY_A1:
      return kHome;  // keypad 7 without Num Lock
    case KEY_END:
      return kEnd;
    case KEY_C1:
      return kEnd;  // keypad 1
    case KEY_IC:
      return kIns;
    case KEY_DC:
      return kDel;
    case KEY_BTAB:
      return kShiftTab;
    case KEY_PPAGE:
      return ExtendedKey(73);
    case KEY_A3:
      return ExtendedKey(73);  // keypad 9
    case KEY_NPAGE:
      return ExtendedKey(81);
    case KEY_C3:
      return ExtendedKey(81);  // keypad 3
    case KEY_B2:
      return ExtendedKey(76);  // keypad 5
    case KEY_F(11):
      return ExtendedKey(133);
    case KEY_F(12):
      return ExtendedKey(134);
    case KEY_BACKSPACE:
      return kBackspace;
    case KEY_ENTER:
      return kEnter;
    default:
      break;
  }
  // F1 to F10 have the scan codes 59 to 68.
  if (code >= KEY_F(1) && code <= KEY_F(10)) {
    return ExtendedKey(static_cast<unsigned char>(kScanF1 + (code - KEY_F(1))));
  }
  return {};
}

std::string KeyFromCharacter(char32_t ch) {
  switch (ch) {
    case 0:
      return ExtendedKey(3);  // Ctrl-@, which the PC reports as an extended key
    case 8:
    case 127:
      return kBackspace;
    case 13:
      return kEnter;
    default:
      break;
  }
  if (ch < 0x80) return std::string(1, static_cast<char>(ch));
  int byte = UnicodeToCp437(ch);
  if (byte < 0) return {};
  return std::string(1, static_cast<char>(byte));
}

}  // namespace quorvane
