// The real screen and keyboard: one object that owns the terminal (through ncursesw) for the life
// of the program and offers it as the PC-style Console and Keyboard.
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
//   table (line characters from the alternate character set when the locale is not UTF-8); only
//   cells that changed since the last frame are sent.
// - A terminal smaller than 80 x 25 shows "QUORVANE needs a terminal of at least 80 x 25" and
//   swallows keys until it is made larger; a resize redraws the last frame.
// - readKey blocks without using the processor.
// - SIGTERM, SIGINT, SIGHUP and SIGQUIT restore the terminal and end the program with 128 + the
//   signal number; SIGSEGV, SIGABRT, SIGBUS and SIGFPE restore it and then take their usual
//   course. Ctrl-Z (typed, or SIGTSTP from outside) suspends the program cleanly; it redraws when
//   continued. A closed terminal ends the program as SIGHUP would.
//
// Only one Terminal may exist at a time (signal handling is process-wide).
#pragma once

#include <memory>

#include "platform/console.h"
#include "platform/keyboard.h"

namespace quorvane {

class Terminal {
 public:
  // Sets the locale, puts the terminal into raw full-screen mode and installs the signal
  // handling. Throws std::runtime_error when standard input or output is not a terminal, the
  // terminal type is unknown, or another Terminal exists.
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
