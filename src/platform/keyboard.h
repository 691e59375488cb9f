// The keyboard as the PC BIOS offers it: keys as one-character strings (ordinary keys) or
// two-character strings (code 0 and the scan code, for arrows and function keys), and the
// keyboard's own Insert toggle.
#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// Builds the two-character string of an extended key from its scan code.
inline std::string ExtendedKey(unsigned char scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

// Ordinary keys.
inline const std::string kCtrlD{"\x04"};
inline const std::string kCtrlE{"\x05"};
inline const std::string kCtrlG{"\x07"};
inline const std::string kBackspace{"\x08"};
inline const std::string kTab{"\x09"};
inline const std::string kEnter{"\x0d"};
inline const std::string kCtrlS{"\x13"};
inline const std::string kCtrlV{"\x16"};
inline const std::string kCtrlX{"\x18"};
inline const std::string kEsc{"\x1b"};

// Extended keys, by scan code.
inline constexpr unsigned char kScanShiftTab = 15;
inline constexpr unsigned char kScanF1 = 59;
inline constexpr unsigned char kScanF2 = 60;
inline constexpr unsigned char kScanHome = 71;
inline constexpr unsigned char kScanUp = 72;
inline constexpr unsigned char kScanPgUp = 73;
inline constexpr unsigned char kScanLeft = 75;
inline constexpr unsigned char kScanRight = 77;
inline constexpr unsigned char kScanEnd = 79;
inline constexpr unsigned char kScanDown = 80;
inline constexpr unsigned char kScanPgDn = 81;
inline constexpr unsigned char kScanIns = 82;
inline constexpr unsigned char kScanDel = 83;

inline const std::string kShiftTab = ExtendedKey(kScanShiftTab);
inline const std::string kF1 = ExtendedKey(kScanF1);
inline const std::string kF2 = ExtendedKey(kScanF2);
inline const std::string kHome = ExtendedKey(kScanHome);
inline const std::string kUp = ExtendedKey(kScanUp);
inline const std::string kPgUp = ExtendedKey(kScanPgUp);
inline const std::string kLeft = ExtendedKey(kScanLeft);
inline const std::string kRight = ExtendedKey(kScanRight);
inline const std::string kEnd = ExtendedKey(kScanEnd);
inline const std::string kDown = ExtendedKey(kScanDown);
inline const std::string kPgDn = ExtendedKey(kScanPgDn);
inline const std::string kIns = ExtendedKey(kScanIns);
inline const std::string kDel = ExtendedKey(kScanDel);

// The keys a screen's key loop dispatches on, so a loop reads `switch (KeyOf(exitKey))`.
enum class Key {
  kOther,  // any key not named here, a typed character among them
  kEnter,
  kEsc,
  kTab,
  kBackspace,
  kCtrlD,
  kCtrlE,
  kCtrlG,
  kCtrlS,
  kCtrlV,
  kCtrlX,
  kShiftTab,
  kF1,
  kF2,
  kHome,
  kUp,
  kPgUp,
  kLeft,
  kRight,
  kEnd,
  kDown,
  kPgDn,
  kIns,
  kDel,
};

inline Key KeyOf(std::string_view key) {
  if (key.size() == 1) {
    switch (key[0]) {
      case '\x0d':
        return Key::kEnter;
      case '\x1b':
        return Key::kEsc;
      case '\x09':
        return Key::kTab;
      case '\x08':
        return Key::kBackspace;
      case '\x04':
        return Key::kCtrlD;
      case '\x05':
        return Key::kCtrlE;
      case '\x07':
        return Key::kCtrlG;
      case '\x13':
        return Key::kCtrlS;
      case '\x16':
        return Key::kCtrlV;
      case '\x18':
        return Key::kCtrlX;
      default:
        return Key::kOther;
    }
  }
  if (key.size() != 2 || key[0] != '\0') return Key::kOther;
  switch (static_cast<unsigned char>(key[1])) {
    case kScanShiftTab:
      return Key::kShiftTab;
    case kScanF1:
      return Key::kF1;
    case kScanF2:
      return Key::kF2;
    case kScanHome:
      return Key::kHome;
    case kScanUp:
      return Key::kUp;
    case kScanPgUp:
      return Key::kPgUp;
    case kScanLeft:
      return Key::kLeft;
    case kScanRight:
      return Key::kRight;
    case kScanEnd:
      return Key::kEnd;
    case kScanDown:
      return Key::kDown;
    case kScanPgDn:
      return Key::kPgDn;
    case kScanIns:
      return Key::kIns;
    case kScanDel:
      return Key::kDel;
    default:
      return Key::kOther;
  }
}

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Blocks until a key comes and returns it. The Ins key also flips the Insert toggle, as the PC
  // keyboard does, before it is returned.
  virtual std::string readKey() = 0;
  virtual bool insertMode() const = 0;
  virtual void setInsertMode(bool on) = 0;
  // Drops every key typed but not yet read, so keys pressed while a long run works are not acted
  // on afterwards. Keyboards that replay a script keep their keys.
  virtual void discardTypedKeys() {}
};

}  // namespace quorvane
