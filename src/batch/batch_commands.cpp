#include "batch/batch_commands.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "manual/manual_orders.h"
#include "orders/config_file.h"
#include "orders/orders_file.h"
#include "platform/cp437.h"
#include "platform/file_refusal.h"
#include "quick/quick_build_orders.h"
#include "report/planet_report.h"
#include "report/report_opening.h"
#include "shell/run_note.h"

namespace quorvane {
namespace {

constexpr int kReportSlot = PlanetReport::kSlot;

// A name as the person typed it, for the messages.
std::string Quoted(std::string_view name) {
  return "\"" + Cp437ToUtf8(name) + "\"";
}

BatchOutcome Refused(const std::string& why) {
  return {kExitFileFailed, "quorvane: " + why};
}

BatchOutcome WriteFailed(std::string_view name, std::error_code error) {
  return Refused("cannot write " + Quoted(name) + ": " + error.message());
}

// Opens the planet report read only with the checks of the report prompts; the refusal when it
// cannot be used.
std::optional<BatchOutcome> OpenReport(FileSlots& files, std::string_view name) {
  const ReportOpened opened = OpenPlanetReport(files, kReportSlot, name, RecordAccess::kRead);
  switch (opened.opening) {
    case ReportOpening::kOpened:
      return std::nullopt;
    case ReportOpening::kNotAvailable:
      return Refused("cannot read " + Quoted(name) + ": " + opened.error.message());
    case ReportOpening::kEmpty:
      return Refused("cannot read " + Quoted(name) + ": the file is empty");
    case ReportOpening::kNotAReport:
      return Refused(Quoted(name) + " is not a planet report: its lines do not end in CR LF");
  }
  return std::nullopt;
}

// Opens the output file in the first free slot, as the output prompts do: a new file that
// replaces the old one only when the command has written it whole. The refusal when it cannot be
// opened: taldrex.cfg under any name, and a file the command has open already (the report), are
// refused before anything changes.
std::optional<BatchOutcome> OpenOutput(FileSlots& files, std::string_view name, int& slot) {
  if (files.namesSameFile(name, kTaldrexConfigName)) {
    return WriteFailed(name, FileRefusal::kIsTaldrexCfg);
  }
  slot = files.firstFreeSlot();
  if (files.openOutputFile(slot, name)) return std::nullopt;
  const std::error_code error = files.lastError();
  if (files.isSameFile(kReportSlot, name)) return WriteFailed(name, FileRefusal::kIsTheReport);
  return WriteFailed(name, error);
}

// The report and then the output file, in the order of the screens' questions.
std::optional<BatchOutcome> OpenReportAndOutput(FileSlots& files, const BatchFiles& names,
                                                int& slot) {
  if (auto refusal = OpenReport(files, names.report)) return refusal;
  return OpenOutput(files, names.out, slot);
}

// What a core wrote: how many orders or lines, or the file it failed on.
struct Wrote {
  std::int64_t count = 0;
  Written what = Written::kOrders;
  FileError failure;
};

// Closes every file and says how the command ended, as the screens say it on their bottom row:
// what it wrote, or the file that failed, the report (which was not read whole) or an output
// (which was not written).
BatchOutcome Ended(FileSlots& files, const BatchFiles& names, const Wrote& wrote,
                   std::string_view more = {}) {
  files.closeAll();
  if (wrote.failure) return Refused(Cp437ToUtf8(FailureNote(wrote.failure, names.report)));
  return {kExitSuccess,
          Cp437ToUtf8(WrittenNote(names.out, wrote.count, wrote.what)) + std::string(more)};
}

}  // namespace

std::optional<BatchOutcome> OpenReportForCommand(FileSlots& files, std::string_view name) {
  return OpenReport(files, name);
}

BatchOutcome RunBatchCommand(FileSlots& files, const QuickCommand& command) {
  int slot = 0;
  if (auto refusal = OpenReportAndOutput(files, command.files, slot)) return *refusal;
  PlanetReport report(files, kReportSlot, command.files.report);
  OrdersFile orders(files, slot, command.files.out);
  const OrdersFileResult result = WriteQuickBuildOrders(report, orders, command.options);
  return Ended(files, command.files, {result.entries, Written::kOrders, result.error});
}

BatchOutcome RunBatchCommand(FileSlots& files, const CommissionCommand& command) {
  int slot = 0;
  if (auto refusal = OpenReportAndOutput(files, command.files, slot)) return *refusal;
  PlanetReport report(files, kReportSlot, command.files.report);
  const CommissionResult result =
      WriteCommissionOrders(report, files, slot, command.files.out, command.mode);
  return Ended(files, command.files, {result.linesWritten, Written::kLines, result.error});
}

BatchOutcome RunBatchCommand(FileSlots& files, const OrdersCommand& command) {
  const BatchFiles& names = command.files;
  int slot = 0;
  if (auto refusal = OpenReport(files, names.report)) return *refusal;
  // taldrex.cfg is locked and read before the orders file is opened; nothing is written to
  // either until both are complete.
  ConfigFile config(files);
  if (!config.Open()) {
    files.closeAll();
    return WriteFailed(config.error().file, config.error().code);
  }
  if (auto refusal = OpenOutput(files, names.out, slot)) {
    files.closeAll();
    return *refusal;
  }
  PlanetReport report(files, kReportSlot, names.report);
  OrdersFile orders(files, slot, names.out);
  const ManualOrdersResult result = WriteManualOrders(report, orders, config);
  return Ended(files, names, {result.orders.entries, Written::kOrders, result.error},
               ", permanent items in " + std::string(ConfigFile::kName));
}

}  // namespace quorvane
