// Runs a program as a child process in a given folder and collects what it writes to standard
// output and standard error and how it ends. Standard input is /dev/null or, like standard output,
// a pseudo-terminal, so a test can show the program a terminal on either side. RunningChild
// starts one in the background instead, for a test that signals it while it runs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::test {

struct ChildOptions {
  std::filesystem::path workDir;
  bool terminalIn = false;   // standard input a pseudo-terminal instead of /dev/null
  bool terminalOut = false;  // standard output a pseudo-terminal instead of a pipe
  // A guard against a child that hangs: it is killed after this long and the run fails.
  std::chrono::seconds limit{60};
};

struct ChildRun {
  int status = -1;  // the exit status; -signal when a signal ended it
  std::string out;  // standard output (what reached the terminal, when it is one)
  std::string err;
  bool timedOut = false;
};

// Runs `program` with `args` (argument 0 is the program's file name); throws when it cannot be
// started.
ChildRun RunChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                  const ChildOptions& options);

// A program started in the background, as a shell starts it: every signal at its default action
// and none blocked, standard input /dev/null. What it writes to standard output and standard error
// is kept in unnamed files and read when it has ended, so it never waits for a reader.
class RunningChild {
 public:
  // Throws when it cannot be started.
  RunningChild(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& workDir);
  // A child still running is killed and reaped.
  ~RunningChild();
  RunningChild(const RunningChild&) = delete;
  RunningChild& operator=(const RunningChild&) = delete;

  // Whether it has ended; does not wait.
  bool ended();
  // Whether it has set a handler of its own for `sig` (as /proc/PID/status shows); false once it
  // has ended.
  bool catches(int sig);
  // Sends it `sig`; nothing once it has ended.
  void signal(int sig);
  // Waits for the end, as RunChild does; a child still running after `limit` is killed and the
  // run marked timed out.
  ChildRun wait(std::chrono::seconds limit = std::chrono::seconds{60});

 private:
  bool reap(int options);

  pid_t pid_ = -1;
  int pidFd_ = -1;  // readable once the child has ended
  int outFd_ = -1;
  int errFd_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

}  // namespace quorvane::test
