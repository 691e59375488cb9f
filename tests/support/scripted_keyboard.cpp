/*
 * Replays queued keys in order: press and type append to the back, and readKey takes from the
 * front, counts each key it hands out and flips the Insert toggle on kIns.
 */
#include "support/scripted_keyboard.h"

#include <stdexcept>

namespace quorvane::test {

ScriptedKeyboard& ScriptedKeyboard::press(const std::string& key) {
  keys_.push_back(key);
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::type(std::string_view text) {
  for (char c : text) keys_.emplace_back(1, c);
  return *this;
}

std::string ScriptedKeyboard::readKey() {
  if (keys_.empty()) {
    throw std::runtime_error("ScriptedKeyboard: the script ran out after " +
                             std::to_string(consumed_) + " keys");
  }
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  ++consumed_;
  // The toggle flips before the key is returned, so insertMode() already shows the new state when
  // the caller sees Ins.
  if (key == kIns) insert_ = !insert_;
  return key;
}

}  // namespace quorvane::test
