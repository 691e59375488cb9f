#include "support/traced_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace quorvane::test {
namespace {

// ptrace takes its data as a pointer.
void* Data(long value) {
  return reinterpret_cast<void*>(value);
}

int StatusOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

int Wait(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
  }
  return status;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartTraced(const char* program, char* const* argv, const char* workDir,
                              int devNull) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &byDefault, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int fd = 0; fd <= 2; ++fd) ::dup2(devNull, fd);
  if (::chdir(workDir) == 0 && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0) {
    ::raise(SIGSTOP);  // until the parent has set its options
    ::execv(program, argv);
  }
  ::_exit(127);
}

}  // namespace

TracedRun SignalAfterCall(const std::filesystem::path& program,
                          const std::vector<std::string>& args,
                          const std::filesystem::path& workDir, const CallMoment& moment, int sig) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devNull < 0) throw std::system_error(errno, std::generic_category(), "open /dev/null");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid == 0) StartTraced(program.c_str(), argv.data(), workDir.c_str(), devNull);
  ::close(devNull);

  int status = Wait(pid);  // stopped before exec
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
           Data(PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL));
  bool counts = false;  // the call in progress counts
  int seen = 0;
  for (int deliver = 0;;) {
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, Data(deliver));
    deliver = 0;
    status = Wait(pid);
    if (!WIFSTOPPED(status)) return {StatusOf(status), false};
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      // A signal for the program is passed on; the stop at exec is the tracer's own.
      if (status >> 16 == 0) deliver = WSTOPSIG(status);
      continue;
    }
    __ptrace_syscall_info info{};
    ::ptrace(PTRACE_GET_SYSCALL_INFO, pid, Data(sizeof info), &info);
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
      std::array<std::uint64_t, 6> callArgs;
      for (std::size_t i = 0; i < callArgs.size(); ++i) callArgs[i] = info.entry.args[i];
      counts = static_cast<long>(info.entry.nr) == moment.number &&
               (!moment.chosen || moment.chosen(callArgs));
    } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && counts && ++seen == moment.nth) {
      // The signal waits while the program is stopped here, and is the first thing it meets
      // once let go.
      ::kill(pid, sig);
      ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
      return {StatusOf(Wait(pid)), true};
    }
  }
}

}  // namespace quorvane::test
