// Signals while the program holds the terminal. Every signal whose default action would end the
// program first gives the terminal back (leaves full-screen mode, puts back the shell's modes):
// - faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) then take their usual
//   course, through whatever handled them before (the default action or a sanitizer's report);
// - every other one (SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGPIPE, SIGALRM, the real-time
//   signals, ...) ends the program with status 128 + the signal number. One that is ignored or
//   handled by someone else when the program starts keeps that;
// - SIGWINCH, SIGTSTP and SIGCONT are passed on to the key loop through a pipe, since the work
//   they ask for cannot be done inside a handler (only for the full-screen program).
// Before the program ends on a signal, the files listed with RemoveOnEndingSignal are removed: the
// new files being written beside the files they are to replace, so that an interrupted run leaves
// the old files and nothing else.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace quorvane {

// The signals for the key loop that arrived since it last looked.
struct LoopSignals {
  bool resized = false;    // SIGWINCH
  bool stopped = false;    // SIGTSTP: suspend
  bool continued = false;  // SIGCONT: stopped from outside and continued since
};

// Which signals a SignalHandling takes.
enum class SignalScope {
  kFullScreen,  // all of the above
  kBatch,       // only those that end the program: job control and resizing keep their defaults
};

// Lists `path` among the files removed when a signal ends the program; at most kRemovedFiles at a
// time (further ones are not listed). Safe to call whether or not a SignalHandling exists.
void RemoveOnEndingSignal(const char* path);
// Takes `path` off that list again.
void KeepOnEndingSignal(const char* path);
// Removes every file on the list now, as an ending signal does. Async-signal-safe.
void RemoveListedFiles();
inline constexpr int kRemovedFiles = 16;

// Holds back the signals that end the program while it lives: a step that must not be cut in two
// (a new file made and listed for removal; the new files swapped in for the old) runs whole, and
// a signal that came meanwhile takes effect when the object goes.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

class SignalHandling {
 public:
  // Installs the handlers. Only one may exist. Throws std::system_error when the pipe cannot be
  // made.
  explicit SignalHandling(SignalScope scope = SignalScope::kFullScreen);
  // Puts back what handled each signal before.
  ~SignalHandling();
  SignalHandling(const SignalHandling&) = delete;
  SignalHandling& operator=(const SignalHandling&) = delete;

  // Whether one exists.
  static bool active();

  // Readable when a signal for the key loop has arrived: poll it together with the input.
  int wakeFd() const { return wake_[0]; }
  LoopSignals takeLoopSignals();

  // What gives the terminal back: the bytes that leave full-screen mode and the shell's terminal
  // modes. Set outside program mode.
  void setLeaving(std::string_view bytes, const termios& shellModes);
  // The terminal is now in program mode: a fatal signal must give it back.
  void enteredProgramMode();
  // Gives the terminal back now, as a fatal signal would; does nothing outside program mode.
  void leaveProgramMode();

 private:
  int wake_[2] = {-1, -1};
};

}  // namespace quorvane
