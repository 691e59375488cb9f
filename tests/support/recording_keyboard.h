// A scripted keyboard that keeps a copy of the screen and the cursor as they stood each time a
// key was asked for, so a test can look at a message window or a repeated question, not only at
// the last screen.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "support/memory_console.h"
#include "support/scripted_keyboard.h"

namespace quorvane::test {

class RecordingKeyboard : public Keyboard {
 public:
  explicit RecordingKeyboard(const MemoryConsole& console,
                             std::initializer_list<std::string> script = {})
      : keys(script), console_(console) {}

  std::string readKey() override {
    seen.push_back(console_.frame());
    cursors.push_back(console_.cursor());
    return keys.readKey();
  }
  bool insertMode() const override { return keys.insertMode(); }
  void setInsertMode(bool on) override { keys.setInsertMode(on); }

  ScriptedKeyboard keys;                            // the script; add keys with press and type
  std::vector<Frame> seen;                          // seen[i]: the screen when key i was read
  std::vector<MemoryConsole::CursorState> cursors;  // and the cursor then

 private:
  const MemoryConsole& console_;
};

// Keys typed while a run works: when the program drops typed keys, every key still in the script
// goes (it was typed ahead), and the keys in `afterDiscard` are the ones that come next.
class TypeAheadKeyboard : public RecordingKeyboard {
 public:
  using RecordingKeyboard::RecordingKeyboard;
  void discardTypedKeys() override {
    ++discards;
    dropped += keys.remaining();
    keys = ScriptedKeyboard{};
    for (const std::string& key : afterDiscard) keys.press(key);
  }
  std::vector<std::string> afterDiscard;
  int discards = 0;
  std::size_t dropped = 0;
};

}  // namespace quorvane::test
