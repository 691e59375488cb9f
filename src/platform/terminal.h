// The real screen and keyboard: one object that owns the terminal for the life of the program
// and offers it as the PC-style Console and Keyboard.
//
// Use from main:
//
//   quorvane::Terminal terminal;            // takes the terminal over; throws when it cannot
//   quorvane::Screen screen(terminal.console());
//   quorvane::FileSlots files;
//   quorvane::App app(screen, terminal.keyboard(), files);
//   ... run the main menu until it asks for the hand-over ...
//   files.closeAll();
//   terminal.restore();                     // normal terminal, cursor reset, screen cleared
//   std::string why = quorvane::ReplaceProcessWith("taldrex.exe");
//   std::fprintf(stderr, "%s\n", why.c_str());  // reached only when the launch failed
//   return 1;
//
// What it does for the program:
// - Frames are drawn at the top-left of the terminal, every byte through the code page 437 glyph
//   table (line characters from the terminal's line-drawing set when the locale is not UTF-8),
//   every cell in its own colours, never the terminal's defaults. Only cells that changed since
//   the last frame are sent, together with the cursor placement that follows the frame: one write
//   per refresh.
// - A terminal smaller than 80 x 24 shows "QUORVANE needs a terminal of at least 80 x 24" and
//   swallows keys until it is made larger; on 80 x 24 the frame's row 25, which no window uses,
//   is left out. A resize redraws the last frame.
// - readKey blocks without using the processor. Keys are decoded by what the terminal's
//   description says they send; typed glyphs never become control keys, and Alt+key is ignored.
// - Signals: see signals.h. Ctrl-C and Ctrl-\ are SIGINT and SIGQUIT (the terminal restored,
//   status 130 and 131); Ctrl-Z (typed, or SIGTSTP from outside) suspends the program cleanly and
//   it redraws when continued. A closed terminal ends the program as SIGHUP would.
// - A terminal type that is unknown or cannot place the cursor (dumb) is refused.
//
// Only one Terminal may exist at a time (signal handling is process-wide).
#pragma once

#include <memory>

#include "platform/console.h"
#include "platform/keyboard.h"

namespace quorvane {

class Terminal {
 public:
  // Sets the locale, puts the terminal into full-screen program mode and installs the signal
  // handling. Throws std::runtime_error when standard input or output is not a terminal, the
  // terminal type is unknown or unusable, or another Terminal exists.
  Terminal();
  // Restores the terminal (without clearing it) unless restore() was called.
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  Console& console();
  Keyboard& keyboard();

  // Gives the terminal back: leaves full-screen mode, resets the cursor shape and clears the
  // screen. Called once, before the hand-over; console and keyboard must not be used afterwards.
  void restore();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorvane
