// The program's command line: no arguments start the full-screen program; the subcommands quick,
// commission and orders do the same work for a script, without a screen, and planets lists the
// report's planets as a table.
#pragma once

#include <optional>

namespace quorvane {

// Runs what the command line asks for and returns the exit status; nothing when it asks for the
// full-screen program, which the caller then starts. With no arguments but no terminal on
// standard input or output, says so on standard error and returns the usage status.
std::optional<int> RunCommandLine(int argc, const char* const* argv);

}  // namespace quorvane
