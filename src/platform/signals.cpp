// The list of signals the program handles, and the handlers. Handlers can reach no object, so
// what they need is the program's one piece of process-wide state, filled while a
// SignalHandling exists.
#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/write_all.h"

namespace quorvane {
namespace {

enum class Role {
  kEnd,    // ends the program with 128 + the signal number
  kFault,  // a fault: give the terminal back, then let it take its usual course
  kLoop,   // passed on to the key loop
};

struct HandledSignal {
  int number;
  Role role;
};

// Every signal with a default action of ending the program, and the three the key loop acts on.
// The real-time signals, whose numbers are known only at run time, are added by
// ForEachHandledSignal.
constexpr HandledSignal kSignals[] = {
    {SIGHUP, Role::kEnd},    {SIGINT, Role::kEnd},    {SIGQUIT, Role::kEnd},
    {SIGTERM, Role::kEnd},   {SIGUSR1, Role::kEnd},   {SIGUSR2, Role::kEnd},
    {SIGPIPE, Role::kEnd},   {SIGALRM, Role::kEnd},   {SIGVTALRM, Role::kEnd},
    {SIGPROF, Role::kEnd},   {SIGXCPU, Role::kEnd},   {SIGXFSZ, Role::kEnd},
#ifdef SIGIO
    {SIGIO, Role::kEnd},
#endif
#ifdef SIGPWR
    {SIGPWR, Role::kEnd},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, Role::kEnd},
#endif
    {SIGSEGV, Role::kFault}, {SIGBUS, Role::kFault},  {SIGFPE, Role::kFault},
    {SIGILL, Role::kFault},  {SIGABRT, Role::kFault}, {SIGTRAP, Role::kFault},
    {SIGSYS, Role::kFault},  {SIGWINCH, Role::kLoop}, {SIGTSTP, Role::kLoop},
    {SIGCONT, Role::kLoop},
};

template <typename Visit>
void ForEachHandledSignal(Visit visit) {
  for (const HandledSignal& s : kSignals) visit(s);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) visit(HandledSignal{sig, Role::kEnd});
}

struct Shared {
  bool exists = false;
  int wakeFd = -1;
  volatile sig_atomic_t programMode = 0;  // the terminal is in full-screen raw mode
  char leave[4096] = {};                  // the bytes that take it out of full-screen mode
  std::size_t leaveLength = 0;
  termios shellModes{};
  bool haveShellModes = false;
  struct sigaction previous[NSIG] = {};  // by signal number
  bool installed[NSIG] = {};
  // The files an ending signal removes. A place is filled before it is marked listed and marked
  // unlisted before it is reused, so a handler only ever sees whole names.
  struct ListedFile {
    volatile sig_atomic_t listed = 0;
    char path[PATH_MAX] = {};
  };
  ListedFile removed[kRemovedFiles];
};
Shared gShared;

// Async-signal-safe.
void LeaveProgramMode() {
  if (!gShared.programMode) return;
  gShared.programMode = 0;
  WriteAll(STDOUT_FILENO, {gShared.leave, gShared.leaveLength});
  if (gShared.haveShellModes) ::tcsetattr(STDOUT_FILENO, TCSANOW, &gShared.shellModes);
}

void OnEndSignal(int sig) {
  LeaveProgramMode();
  RemoveListedFiles();
  ::_exit(128 + sig);
}

void OnFault(int sig) {
  LeaveProgramMode();
  RemoveListedFiles();
  // Hand the fault to whoever handled it before (the default action, or a sanitizer's report).
  ::sigaction(sig, &gShared.previous[sig], nullptr);
  (void)::raise(sig);
}

void OnLoopSignal(int sig) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(sig);
  if (gShared.wakeFd >= 0) (void)!::write(gShared.wakeFd, &byte, 1);
  errno = saved;
}

bool LeftAsItWas(const struct sigaction& current) {
  // Ignored (nohup, a shell's background job) or handled by someone else (a profiler): not ours.
  return (current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL;
}

void Install(const HandledSignal& s, SignalScope scope) {
  if (s.role == Role::kLoop && scope == SignalScope::kBatch) return;
  struct sigaction current {};
  if (::sigaction(s.number, nullptr, &current) != 0) return;
  if (s.role == Role::kEnd && LeftAsItWas(current)) return;
  struct sigaction mine {};
  switch (s.role) {
    case Role::kEnd:
      mine.sa_handler = OnEndSignal;
      sigfillset(&mine.sa_mask);
      break;
    case Role::kFault:
      mine.sa_handler = OnFault;
      sigfillset(&mine.sa_mask);
      mine.sa_flags = SA_NODEFER;
      break;
    case Role::kLoop:
      mine.sa_handler = OnLoopSignal;
      sigemptyset(&mine.sa_mask);
      mine.sa_flags = SA_RESTART;
      break;
  }
  gShared.previous[s.number] = current;
  gShared.installed[s.number] = ::sigaction(s.number, &mine, nullptr) == 0;
}

}  // namespace

void RemoveOnEndingSignal(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= PATH_MAX) return;
  for (Shared::ListedFile& file : gShared.removed) {
    if (file.listed) continue;
    std::memcpy(file.path, path, length + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    file.listed = 1;
    return;
  }
}

void KeepOnEndingSignal(const char* path) {
  for (Shared::ListedFile& file : gShared.removed) {
    if (file.listed && std::strcmp(file.path, path) == 0) {
      file.listed = 0;
      std::atomic_signal_fence(std::memory_order_seq_cst);
      return;
    }
  }
}

void RemoveListedFiles() {
  for (Shared::ListedFile& file : gShared.removed) {
    if (file.listed) ::unlink(file.path);
  }
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  ForEachHandledSignal([&](const HandledSignal& s) {
    if (s.role == Role::kEnd) sigaddset(&ending, s.number);
  });
  ::pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

SignalHandling::SignalHandling(SignalScope scope) {
  if (gShared.exists) throw std::logic_error("signal handling is set up already");
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe");
  }
  gShared.exists = true;
  gShared.wakeFd = wake_[1];
  ForEachHandledSignal([scope](const HandledSignal& s) { Install(s, scope); });
}

SignalHandling::~SignalHandling() {
  ForEachHandledSignal([](const HandledSignal& s) {
    if (!gShared.installed[s.number]) return;
    ::sigaction(s.number, &gShared.previous[s.number], nullptr);
    gShared.installed[s.number] = false;
  });
  gShared.programMode = 0;
  gShared.wakeFd = -1;
  gShared.exists = false;
  ::close(wake_[0]);
  ::close(wake_[1]);
}

bool SignalHandling::active() {
  return gShared.exists;
}

LoopSignals SignalHandling::takeLoopSignals() {
  LoopSignals arrived;
  unsigned char bytes[64];
  ssize_t n;
  while ((n = ::read(wake_[0], bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      arrived.resized |= bytes[i] == SIGWINCH;
      arrived.stopped |= bytes[i] == SIGTSTP;
      arrived.continued |= bytes[i] == SIGCONT;
    }
  }
  return arrived;
}

void SignalHandling::setLeaving(std::string_view bytes, const termios& shellModes) {
  gShared.programMode = 0;  // so no handler reads the bytes while they change
  gShared.leaveLength = std::min(bytes.size(), sizeof gShared.leave);
  std::memcpy(gShared.leave, bytes.data(), gShared.leaveLength);
  gShared.shellModes = shellModes;
  gShared.haveShellModes = true;
}

void SignalHandling::enteredProgramMode() {
  gShared.programMode = 1;
}

void SignalHandling::leaveProgramMode() {
  LeaveProgramMode();
}

}  // namespace quorvane
