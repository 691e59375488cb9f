// A signal at one exact moment of a run: the program runs under ptrace(2) until a chosen system
// call has returned, gets the signal right then, and is let go. A signal sent after a random delay
// hits the few instructions between two steps of the program (a file created and not yet listed,
// one file renamed and the next not yet) only by luck; this hits them every time.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::test {

struct CallMoment {
  long number = 0;  // the system call (SYS_renameat2, ...)
  // Which calls count, by their arguments; every call when empty.
  std::function<bool(const std::array<std::uint64_t, 6>& args)> chosen;
  int nth = 1;  // the signal follows the nth call that counts
};

struct TracedRun {
  int status = -1;       // the exit status; -signal when a signal ended it
  bool reached = false;  // the moment came (otherwise the program ran to its end untouched)
};

// Runs `program` with `args` (argument 0 is the program's file name) in `workDir`, with every
// signal at its default action and standard input and output on /dev/null, and sends it `sig`
// when the moment comes. Throws when it cannot be started.
TracedRun SignalAfterCall(const std::filesystem::path& program,
                          const std::vector<std::string>& args,
                          const std::filesystem::path& workDir, const CallMoment& moment, int sig);

}  // namespace quorvane::test
