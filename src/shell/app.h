// The one application context: the screen, keyboard and file slots every flow works with, and the
// program-wide strings and lists prepared once at start-up. Flows take it by reference.
#pragma once

#include <array>
#include <string>

#include "platform/file_slots.h"
#include "platform/keyboard.h"
#include "window/screen.h"

namespace quorvane {

struct App {
  App(Screen& s, Keyboard& k, FileSlots& f) : screen(s), keyboard(k), files(f) {}
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Screen& screen;
  Keyboard& keyboard;
  FileSlots& files;

  // Lists created empty at start-up and filled by the flows that use them.
  std::array<std::string, 12> PurchaseTable;       // purchases of a planet
  std::array<std::string, 10> UnitCatalogueLines;  // the unit lines of the purchase screens
  std::array<std::string, 5> MainMenuItems;        // filled at start-up
  std::array<std::string, 9> HelpLines;            // filled each time the help window opens

  // Line strings for rules and window titles (code page 437 bytes).
  std::string HorizontalRule;  // 78 single horizontal lines (196)
  std::string TitleFill12;     // 12 double horizontal lines (205)
  std::string TitleFill4;      // 4 double horizontal lines
  std::string TitleFill5;      // 5 double horizontal lines

  // What the last flow wrote, or which file failed and why, in the words of the command line; the
  // main menu shows it on the bottom row until the next key. Empty when the flow wrote nothing.
  struct RunNote {
    std::string text;
    bool failed = false;
  };
  RunNote LastRun;

  // The three windows of the main screen; 0 while not open.
  WindowHandle BackgroundWindow = 0;
  WindowHandle TitleWindow = 0;
  WindowHandle MenuWindow = 0;
};

}  // namespace quorvane
