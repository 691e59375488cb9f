// The batch commands: quick build, commissioning and the orders stored in the report, each run on
// the files it is given through the same cores and the same opening checks as the screens, and
// ended by one line that says what was written or why nothing was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commission/commission_orders.h"
#include "platform/file_slots.h"
#include "quick/quick_build_options.h"

namespace quorvane {

// Exit statuses of the program.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFileFailed = 1;  // a file could not be read or written
inline constexpr int kExitUsage = 2;

// The files a command reads and writes, named as the screens name them: code page 437 text,
// found regardless of letter case.
struct BatchFiles {
  std::string report;
  std::string out;
};

struct QuickCommand {
  BatchFiles files;
  QuickBuildOptions options;
};

struct CommissionCommand {
  BatchFiles files;
  CommissionMode mode = CommissionMode::Docked;
};

// The build orders of the purchases stored in the report, with their permanent items kept in
// taldrex.cfg.
struct OrdersCommand {
  BatchFiles files;
};

// How a command ended: the exit status and its one line, for standard output on success and for
// standard error otherwise. A command that is refused changes no file.
struct BatchOutcome {
  int status = kExitSuccess;
  std::string line;
};

// Opens the planet report `name` read only in slot 1 with the checks of the report prompts; the
// refusal when it cannot be used. For commands that only read the report.
std::optional<BatchOutcome> OpenReportForCommand(FileSlots& files, std::string_view name);

BatchOutcome RunBatchCommand(FileSlots& files, const QuickCommand& command);
BatchOutcome RunBatchCommand(FileSlots& files, const CommissionCommand& command);
BatchOutcome RunBatchCommand(FileSlots& files, const OrdersCommand& command);

}  // namespace quorvane
