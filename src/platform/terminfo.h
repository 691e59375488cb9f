// What the terminal's description (its terminfo entry) says about how to drive it, read once at
// the start: the codes for painting, the bytes its keys send, and how to enter and leave
// full-screen mode.
#pragma once

#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/screen_painter.h"

namespace quorvane {

struct TerminalDescription {
  TerminalCodes codes;
  std::vector<KeySequence> keys;
  std::string enter;  // into full-screen mode: alternate screen, keypad keys, no wrapping
  std::string leave;  // back out of it, the cursor as the shell had it
  std::string bell;
  int rows = 24;  // the size the description gives, for when the terminal cannot be asked
  int cols = 80;
};

// Reads the description of the terminal type named by TERM for the terminal on `fd`. `utf8`:
// the locale's encoding is UTF-8, so characters are sent as such; otherwise line characters
// come from the terminal's alternate character set. `colour`: colours are wanted; without, the
// terminal gets the colourless look (bold, blink and reverse only), as one that has no colours.
// Throws std::runtime_error ("cannot use the terminal type ...") when the type is unknown or
// cannot place the cursor (dumb, hard-copy).
TerminalDescription DescribeTerminal(int fd, bool utf8, bool colour = true);

}  // namespace quorvane
