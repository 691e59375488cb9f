// The key table: curses codes and typed characters to PC keys. The curses codes are written as
// numbers, the values ncurses uses, so the test states what arrives from the terminal.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace quorvane {
namespace {

TEST(KeyDecoder, CursesCodesBecomeScanCodes) {
  struct Case {
    int code;
    std::string key;
  };
  const Case cases[] = {
      {259, kUp},
      {258, kDown},
      {260, kLeft},
      {261, kRight},
      {262, kHome},
      {360, kEnd},
      {331, kIns},
      {330, kDel},
      {265, kF1},
      {353, kShiftTab},
      {263, kBackspace},
      {343, kEnter},
      {266, ExtendedKey(60)},  // F2
      {274, ExtendedKey(68)},  // F10
      {339, ExtendedKey(73)},  // Page Up
      {338, ExtendedKey(81)},  // Page Down
  };
  for (const auto& c : cases) EXPECT_EQ(KeyFromCursesCode(c.code), c.key) << c.code;
}

TEST(KeyDecoder, CursesCodesWithoutAPcKeyAreDropped) {
  for (int code : {410 /* resize */, 409 /* mouse */, 277 /* F13 */, 0}) {
    EXPECT_EQ(KeyFromCursesCode(code), "") << code;
  }
}

TEST(KeyDecoder, TypedCharacters) {
  struct Case {
    char32_t ch;
    std::string key;
  };
  const Case cases[] = {
      {13, kEnter},
      {127, kBackspace},
      {8, kBackspace},
      {27, kEsc},
      {9, kTab},
      {19, kCtrlS},
      {26, "\x1a"},  // Ctrl-Z in raw mode is a key, not a
                     // suspension
      {'a', "a"},
      {'~', "~"},
      {0, ExtendedKey(3)},
      {U'\u00E9', "\x82"},  // é
      {U'\u00A3', "\x9C"},  // £
      {U'\u2591', "\xB0"},  // light shade
      {U'\u20AC', ""},      // euro sign: not in code page 437
      {U'\u0085', ""},      // a C1 control
      {U'\u4E2D', ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyFromCharacter(c.ch), c.key) << static_cast<unsigned>(c.ch);
  }
}

}  // namespace
}  // namespace quorvane
