#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace quorvane::test {
namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// A descriptor closed when the object goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Opens a pseudo-terminal: `master` for this side, `slave` for the child.
void OpenTerminal(Fd& master, Fd& slave) {
  master.reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (master.get() < 0 || ::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0) {
    Fail("posix_openpt");
  }
  slave.reset(::open(::ptsname(master.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (slave.get() < 0) Fail("open pseudo-terminal");
}

void OpenPipe(Fd& read, Fd& write) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) Fail("pipe2");
  read.reset(ends[0]);
  write.reset(ends[1]);
}

}  // namespace

ChildRun RunChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                  const ChildOptions& options) {
  Fd inChild, outOurs, outChild, errOurs, errChild, master, slave;
  if (options.terminalIn || options.terminalOut) OpenTerminal(master, slave);
  if (options.terminalIn) {
    inChild.reset(::dup(slave.get()));
  } else {
    inChild.reset(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  }
  if (options.terminalOut) {
    outChild.reset(::dup(slave.get()));
  } else {
    OpenPipe(outOurs, outChild);
  }
  OpenPipe(errOurs, errChild);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inChild.get(), 0);
  posix_spawn_file_actions_adddup2(&actions, outChild.get(), 1);
  posix_spawn_file_actions_adddup2(&actions, errChild.get(), 2);
  posix_spawn_file_actions_addchdir_np(&actions, options.workDir.c_str());
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    errno = spawned;
    Fail("posix_spawn");
  }
  // Only the child holds its ends now, so the reads below end when it does.
  inChild.reset();
  outChild.reset();
  errChild.reset();
  slave.reset();

  ChildRun run;
  const int outFd = options.terminalOut ? master.get() : outOurs.get();
  struct Source {
    int fd;
    std::string* into;
  } sources[] = {{outFd, &run.out}, {errOurs.get(), &run.err}};
  const auto deadline = std::chrono::steady_clock::now() + options.limit;
  for (int open = 2; open > 0;) {
    pollfd fds[2];
    for (int i = 0; i < 2; ++i) fds[i] = {sources[i].fd, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) Fail("poll");
    for (int i = 0; i < 2; ++i) {
      if (sources[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(sources[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sources[i].into->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {  // the end; a terminal says EIO once its slave closes
        sources[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return run;
}

}  // namespace quorvane::test
