// Runs a program as a child process in a given folder and collects what it writes to standard
// output and standard error and how it ends. Standard input is /dev/null or, like standard output,
// a pseudo-terminal, so a test can show the program a terminal on either side.
#pragma once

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

}  // namespace quorvane::test
