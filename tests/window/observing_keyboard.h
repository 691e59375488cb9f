// A scripted keyboard that notes, at each key request, what the window library shows at that
// moment: the view origin of one window and the hardware cursor. Lets a test see the state of a
// modal loop between keys.
#pragma once

#include <vector>

#include "support/memory_console.h"
#include "support/scripted_keyboard.h"
#include "window/screen.h"

namespace quorvane::test {

class ObservingKeyboard : public ScriptedKeyboard {
 public:
  struct Moment {
    int viewRow, viewCol;
    MemoryConsole::CursorState cursor;
  };

  ObservingKeyboard(const Screen& screen, const MemoryConsole& console, WindowHandle h)
      : screen_(screen), console_(console), h_(h) {}

  std::string readKey() override {
    Moment m{0, 0, console_.cursor()};
    screen_.GetWindowView(h_, m.viewRow, m.viewCol);
    moments.push_back(m);
    return ScriptedKeyboard::readKey();
  }

  std::vector<Moment> moments;  // one per key request, the last one before the script ran out

 private:
  const Screen& screen_;
  const MemoryConsole& console_;
  WindowHandle h_;
};

}  // namespace quorvane::test
