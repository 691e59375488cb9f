// Runs the real program in a pseudo-terminal and mirrors everything it writes into a libvterm
// screen, so tests can press keys the way a terminal sends them and read back what a person sees.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace qv_e2e {

using namespace std::chrono_literals;

// The bytes an xterm in keypad-transmit mode sends for each key. Send each in one write.
namespace keys {
inline constexpr std::string_view kUp = "\x1bOA";
inline constexpr std::string_view kDown = "\x1bOB";
inline constexpr std::string_view kRight = "\x1bOC";
inline constexpr std::string_view kLeft = "\x1bOD";
inline constexpr std::string_view kHome = "\x1bOH";
inline constexpr std::string_view kEnd = "\x1bOF";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF2 = "\x1bOQ";
inline constexpr std::string_view kPgUp = "\x1b[5~";
inline constexpr std::string_view kPgDn = "\x1b[6~";
inline constexpr std::string_view kShiftTab = "\x1b[Z";
inline constexpr std::string_view kIns = "\x1b[2~";
inline constexpr std::string_view kDel = "\x1b[3~";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kBackspace = "\x7f";
// A lone ESC only counts as the Esc key after the program's ESC delay: use
// TerminalSession::pressEsc.
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kCtrlC = "\x03";
inline constexpr std::string_view kCtrlBackslash = "\x1c";
inline constexpr std::string_view kCtrlZ = "\x1a";
}  // namespace keys

// How to start the program.
struct SessionOptions {
  std::filesystem::path workDir;  // the folder the program runs in (must exist)
  int rows = 25;
  int cols = 80;
  std::string term = "xterm-256color";
  std::string lang = "C.UTF-8";
  // Further variables, applied last (so they can override the ones above).
  std::vector<std::pair<std::string, std::string>> env;
  std::string binary = QUORVANE_BINARY;
};

// One cell as the emulator holds it. Colours are terminal colour indices (0 black, 1 red, 2 green,
// 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, 8-15 the bright ones); a bold base colour counts
// as its bright form, as 8-colour terminals show it; -1 is the terminal's default colour.
struct CellView {
  std::string text;  // UTF-8; " " for an erased cell
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

class TerminalSession {
 public:
  explicit TerminalSession(SessionOptions options);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Writes bytes to the program in one write().
  void send(std::string_view bytes);
  // Sends a key, in one write as a terminal does. It does not wait: a test checks the key's
  // effect with waitUntil or one of the waiting checks below, so a slow (loaded or sanitized) run
  // still sees it. Keys sent one after the other are taken in order.
  void press(std::string_view key);
  // Sends a lone ESC. It is the Esc key once the program's ESC delay has passed with nothing after
  // it, so a test waits for its effect before sending anything else.
  void pressEsc();

  // Reads output until `text` shows anywhere on the screen; false at the timeout.
  bool waitForText(std::string_view text, std::chrono::milliseconds timeout = kPatience);
  // Reads output until `done()` holds for the screen; false at the timeout.
  bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kPatience);
  // Generous, so that a machine under load still passes; a passing check returns at once.
  static constexpr std::chrono::milliseconds kPatience = 15s;

  // Screen contents, rows and columns counted from 1.
  CellView cell(int row, int col) const;
  std::string text(int row, int col, int length) const;
  std::string rowText(int row) const;
  bool screenContains(std::string_view text) const;
  std::string dump() const;  // the whole screen, one line per row, for failure messages
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  bool altScreen() const { return altScreen_; }
  // How many times the program has left the alternate screen.
  int altScreenExits() const { return altScreenExits_; }
  // Whether the terminal is in the line mode a shell expects (line editing and echo).
  bool inLineMode() const;
  bool cursorVisible() const { return cursorVisible_; }
  std::pair<int, int> cursor() const;  // 1-based row and column

  // Total bytes the program has written so far.
  std::size_t bytesReceived() const { return bytesReceived_; }

  // Changes the terminal size, as a window manager does: the program gets SIGWINCH.
  void resize(int rows, int cols);
  // Blanks the emulator's screen, as another program drawing over it would, so that a test can
  // see the program draw everything again.
  void scribble();
  void signal(int sig);
  // Waits for the program to end, reading its output meanwhile. Returns its exit code, -signal
  // when a signal killed it, or kTimedOut.
  int waitExit(std::chrono::milliseconds timeout = kPatience);
  bool exited() const { return exited_; }
  pid_t pid() const { return pid_; }

  static constexpr int kTimedOut = -1000;

 private:
  // Reads what is there within `wait`; returns the number of bytes read (0 on silence or end).
  std::size_t pump(std::chrono::milliseconds wait);
  friend struct SessionCallbacks;

  int rows_;
  int cols_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  bool eof_ = false;
  int exitStatus_ = kTimedOut;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool altScreen_ = false;
  int altScreenExits_ = 0;
  bool cursorVisible_ = true;
  std::size_t bytesReceived_ = 0;
};

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes a file inside the folder; `executable` sets the execute bits.
  std::filesystem::path write(const std::string& name, std::string_view contents,
                              bool executable = false) const;

 private:
  std::filesystem::path path_;
};

// Starts the program in `dir` (options.workDir is set to it) and waits until the main screen is
// complete, down to its bottom border.
std::unique_ptr<TerminalSession> StartAtMainMenu(const ScratchDir& dir,
                                                 SessionOptions options = {});

// The colour indices of the PC colours 0-15 (PC blue is terminal blue 4, PC brown is yellow 3...).
int TerminalColourOf(int pcColour);

// Checks a cell's colours, given as PC colours, as the screen is now.
::testing::AssertionResult HasColours(const TerminalSession& s, int row, int col, int pcFg,
                                      int pcBg);

// Checks that wait for the program to show what they check; on failure they say what shows.
::testing::AssertionResult ShowsText(TerminalSession& s, int row, int col, std::string_view text);
::testing::AssertionResult ShowsColours(TerminalSession& s, int row, int col, int pcFg, int pcBg);
::testing::AssertionResult ShowsCursorAt(TerminalSession& s, int row, int col);
::testing::AssertionResult ShowsNoMore(TerminalSession& s, std::string_view text);

}  // namespace qv_e2e
