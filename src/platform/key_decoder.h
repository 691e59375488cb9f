// Turns the bytes a terminal sends into the keys of the PC keyboard: one-character strings for
// ordinary keys, code 0 and the scan code for extended keys.
//
// A key that sends a sequence (arrows, function keys) is known by the bytes the terminal's
// description gives for it. A character typed or pasted is always a character: only the control
// keys themselves (Enter, Tab, Backspace, Esc, Ctrl-letter) give the one-byte control keys, never
// a glyph such as ♪ that shares its code page 437 byte with one. ESC followed at once by another
// key is that key with Alt, which nothing here uses: both are dropped.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The bytes one key sends, and the PC key it is; an empty key is known but dropped.
struct KeySequence {
  std::string bytes;
  std::string key;
};

// The key sequences of a terminal: first those its description names (`capability` gives the
// string of a terminfo key capability such as "kcuu1", empty when the terminal has none), then
// the common forms of the same keys that terminals send without saying so (arrows outside keypad
// mode, Home and End as tmux sends them, ...). Where two give the same bytes, the first counts.
std::vector<KeySequence> KeySequencesOf(
    const std::function<std::string(const char* capability)>& capability);

// A typed character as a PC key: ASCII as itself (Enter as 13, DEL and Ctrl-H as Backspace 8,
// NUL as the extended key 3), other characters as their code page 437 byte. Empty (dropped) when
// code page 437 lacks the character, and for glyphs whose byte is a control code (1-31).
std::string KeyOfCharacter(char32_t ch);

class KeyDecoder {
 public:
  // `utf8`: the terminal sends UTF-8; otherwise each byte is one character (Latin-1).
  KeyDecoder(std::vector<KeySequence> sequences, bool utf8);

  // Bytes as they came from the terminal.
  void feed(std::string_view bytes);
  // The next key from what was fed, or nothing while no key is complete.
  std::optional<std::string> next();
  // Whether bytes are held that may yet become a longer key (a lone ESC, part of a sequence or
  // of a UTF-8 character): wait the ESC delay for more, then call timeOut().
  bool waitingForMore() const { return !pending_.empty(); }
  // No more bytes came in time: what is held is taken as it stands (a lone ESC is the Esc key).
  void timeOut() { timedOut_ = true; }
  // Drops everything held.
  void discard();

 private:
  enum class Step { kKey, kDropped, kWait };
  Step decodeOne(std::string& key);
  Step skipUnknownSequence();

  std::vector<KeySequence> sequences_;
  bool utf8_;
  std::string pending_;
  bool timedOut_ = false;
  bool dropNextKey_ = false;  // the key after an Alt's ESC
};

}  // namespace quorvane
