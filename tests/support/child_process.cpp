/*
 * Starts a program with posix_spawn, with its standard streams bound to /dev/null, pipes, a
 * pseudo-terminal or unnamed files, and collects its output and exit status. RunChild reads
 * standard output and standard error while the child runs, polling both until each reaches its end
 * or the time limit passes. RunningChild leaves the child running, keeps a pidfd that tells when
 * it ends, and reads the unnamed files only after reaping it. Descriptors are opened
 * close-on-exec, so the child keeps only what the file actions place on 0, 1 and 2.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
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
  // The slave is opened by the name the master reports, once grantpt and unlockpt have allowed it.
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
  // One terminal serves both sides when both are asked for; input and output then each get their
  // own duplicate of the slave.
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
  // posix_spawn takes char* but only reads the argument strings.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    // posix_spawn returns its error instead of setting errno, so it is copied there for Fail.
    errno = spawned;
    Fail("posix_spawn");
  }
  // Only the child holds its ends now, so the reads below end when it does.
  inChild.reset();
  outChild.reset();
  errChild.reset();
  slave.reset();

  ChildRun run;
  // With a terminal, output is read from the master, which this side keeps open until the end.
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
    // The deadline is checked on each pass, so the limit covers the whole run, not each wait.
    if (left.count() <= 0) {
      run.timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    // An interrupted poll just goes round again with the time that is left.
    if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) Fail("poll");
    for (int i = 0; i < 2; ++i) {
      if (sources[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(sources[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sources[i].into->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {  // the end; a terminal says EIO once its slave closes
        // A source at its end is skipped from then on; once both are, the loop stops.
        sources[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Exit code 3 becomes 3; death by SIGKILL (9) becomes -9.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return run;
}

namespace {

// An unnamed file for what a child writes.
int UnnamedFile() {
  // O_TMPFILE on the temporary folder gives a file with no name, which is gone once its last
  // descriptor closes.
  const int fd =
      ::open(std::filesystem::temp_directory_path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) Fail("open unnamed file");
  return fd;
}

std::string ReadFrom(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  // pread from offset 0 ignores the file position that the child's writes moved through the shared
  // descriptor.
  for (off_t at = 0; (n = ::pread(fd, buffer, sizeof buffer, at)) > 0; at += n) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace

RunningChild::RunningChild(const std::filesystem::path& program,
                           const std::vector<std::string>& args,
                           const std::filesystem::path& workDir) {
  Fd in(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) Fail("open /dev/null");
  outFd_ = UnnamedFile();
  errFd_ = UnnamedFile();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.get(), 0);
  posix_spawn_file_actions_adddup2(&actions, outFd_, 1);
  posix_spawn_file_actions_adddup2(&actions, errFd_, 2);
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  // A test runner started in the background may ignore SIGINT or SIGHUP; the child must not
  // inherit that.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  // The default actions and the empty mask take effect only with the two flags set below.
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int spawned =
      ::posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    ::close(outFd_);
    ::close(errFd_);
    errno = spawned;
    Fail("posix_spawn");
  }
  // pidfd_open is reached through syscall; the descriptor polls readable once the child ends,
  // which wait relies on.
  pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  if (pidFd_ < 0) {
    ::kill(pid_, SIGKILL);
    // Reaping before throwing leaves no zombie behind a failed start.
    reap(0);
    Fail("pidfd_open");
  }
}

RunningChild::~RunningChild() {
  if (!reaped_) {
    ::kill(pid_, SIGKILL);
    reap(0);
  }
  ::close(pidFd_);
  ::close(outFd_);
  ::close(errFd_);
}

bool RunningChild::reap(int options) {
  if (reaped_) return true;
  int status = 0;
  pid_t got;
  // With WNOHANG, waitpid returns 0 for a child still running, which fails the check below and
  // leaves it unreaped.
  while ((got = ::waitpid(pid_, &status, options)) < 0 && errno == EINTR) {
  }
  if (got != pid_) return false;
  reaped_ = true;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return true;
}

bool RunningChild::ended() {
  return reap(WNOHANG);
}

bool RunningChild::catches(int sig) {
  if (reaped_) return false;
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("SigCgt:")) {
      // SigCgt is a hexadecimal mask in which bit sig-1 stands for signal sig: for SIGINT (2), bit
      // 1.
      const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
      return (caught >> (sig - 1) & 1) != 0;
    }
  }
  return false;
}

void RunningChild::signal(int sig) {
  // Until it is reaped the process id stays the child's, even after it has ended.
  if (!reaped_) ::kill(pid_, sig);
}

ChildRun RunningChild::wait(std::chrono::seconds limit) {
  ChildRun run;
  pollfd ended{pidFd_, POLLIN, 0};
  int ready;
  // The limit is turned into milliseconds for poll; an interrupted poll waits the full limit
  // again.
  while ((ready = ::poll(&ended, 1, static_cast<int>(limit.count() * 1000))) < 0 &&
         errno == EINTR) {
  }
  if (ready == 0 && !reaped_) {
    run.timedOut = true;
    ::kill(pid_, SIGKILL);
  }
  // This reap blocks; after the kill it returns once the child has died.
  reap(0);
  run.status = status_;
  // The files are read only now that the child has ended, so nothing it wrote is missed.
  run.out = ReadFrom(outFd_);
  run.err = ReadFrom(errFd_);
  return run;
}

}  // namespace quorvane::test
