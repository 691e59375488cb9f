// The keyboard as the PC BIOS offers it: keys as one-character strings (ordinary keys) or
// two-character strings (code 0 and the scan code, for arrows and function keys), and the
// keyboard's own Insert toggle.
#pragma once

#include <string>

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
inline constexpr unsigned char kScanHome = 71;
inline constexpr unsigned char kScanUp = 72;
inline constexpr unsigned char kScanLeft = 75;
inline constexpr unsigned char kScanRight = 77;
inline constexpr unsigned char kScanEnd = 79;
inline constexpr unsigned char kScanDown = 80;
inline constexpr unsigned char kScanIns = 82;
inline constexpr unsigned char kScanDel = 83;

inline const std::string kShiftTab = ExtendedKey(kScanShiftTab);
inline const std::string kF1 = ExtendedKey(kScanF1);
inline const std::string kHome = ExtendedKey(kScanHome);
inline const std::string kUp = ExtendedKey(kScanUp);
inline const std::string kLeft = ExtendedKey(kScanLeft);
inline const std::string kRight = ExtendedKey(kScanRight);
inline const std::string kEnd = ExtendedKey(kScanEnd);
inline const std::string kDown = ExtendedKey(kScanDown);
inline const std::string kIns = ExtendedKey(kScanIns);
inline const std::string kDel = ExtendedKey(kScanDel);

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Blocks until a key comes and returns it. The Ins key also flips the Insert toggle, as the PC
  // keyboard does, before it is returned.
  virtual std::string readKey() = 0;
  virtual bool insertMode() const = 0;
  virtual void setInsertMode(bool on) = 0;
};

}  // namespace quorvane
