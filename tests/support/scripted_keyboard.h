// A Keyboard that replays a fixed list of keys. Ins flips the Insert toggle as the PC keyboard
// does. When the list runs out readKey throws, so a modal loop waiting for one more key ends the
// test with a clear failure instead of hanging it.
#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

namespace quorvane::test {

class ScriptedKeyboard : public Keyboard {
 public:
  ScriptedKeyboard() = default;
  ScriptedKeyboard(std::initializer_list<std::string> keys) : keys_(keys) {}

  // Appends one key (one character, or code 0 and a scan code from ExtendedKey).
  ScriptedKeyboard& press(const std::string& key);
  // Appends every character of text as an ordinary key, e.g. type("Planets").
  ScriptedKeyboard& type(std::string_view text);

  // Next key of the script; throws std::runtime_error when there is none.
  std::string readKey() override;
  bool insertMode() const override { return insert_; }
  void setInsertMode(bool on) override { insert_ = on; }

  // Keys not yet read, and keys read so far.
  std::size_t remaining() const { return keys_.size(); }
  std::size_t consumed() const { return consumed_; }

 private:
  std::deque<std::string> keys_;
  std::size_t consumed_ = 0;
  bool insert_ = false;
};

}  // namespace quorvane::test
