#include "batch/batch_commands.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "manual/manual_orders.h"
#include "orders/config_file.h"
#include "orders/orders_file.h"
#include "platform/cp437.h"
#include "quick/quick_build_orders.h"
#include "report/planet_report.h"
#include "report/report_opening.h"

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

std::string Written(std::string_view name, std::int64_t orders) {
  return Cp437ToUtf8(name) + ": " + std::to_string(orders) + (orders == 1 ? " order" : " orders");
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

// Creates or empties the output file in the first free slot, as the output prompts do; the
// refusal when it cannot be opened. The file slots refuse a file the command has open already
// (the report, taldrex.cfg) before anything changes.
std::optional<BatchOutcome> OpenOutput(FileSlots& files, std::string_view name, int& slot) {
  slot = files.firstFreeSlot();
  if (files.openOutputFile(slot, name)) return std::nullopt;
  const std::error_code error = files.lastError();
  if (files.isSameFile(kReportSlot, name)) {
    return Refused("cannot write " + Quoted(name) + ": it is the planet report");
  }
  if (error == std::errc::device_or_resource_busy) {
    return Refused("cannot write " + Quoted(name) + ": the command writes it already");
  }
  return WriteFailed(name, error);
}

// The report and then the output file, in the order of the screens' questions.
std::optional<BatchOutcome> OpenReportAndOutput(FileSlots& files, const BatchFiles& names,
                                                int& slot) {
  if (auto refusal = OpenReport(files, names.report)) return refusal;
  return OpenOutput(files, names.out, slot);
}

// What a core wrote: how many orders, or the file it failed on.
struct Wrote {
  std::int64_t orders = 0;
  FileError failure;
};

// Closes every file and says how the command ended.
BatchOutcome Ended(FileSlots& files, std::string_view out, const Wrote& wrote,
                   std::string_view more = {}) {
  files.closeAll();
  if (wrote.failure) return WriteFailed(wrote.failure.file, wrote.failure.code);
  return {kExitSuccess, Written(out, wrote.orders) + std::string(more)};
}

}  // namespace

std::optional<BatchOutcome> OpenReportForCommand(FileSlots& files, std::string_view name) {
  return OpenReport(files, name);
}

BatchOutcome RunBatchCommand(FileSlots& files, const QuickCommand& command) {
  int slot = 0;
  if (auto refusal = OpenReportAndOutput(files, command.files, slot)) return *refusal;
  PlanetReport report(files, kReportSlot);
  OrdersFile orders(files, slot, command.files.out);
  const OrdersFileResult result = WriteQuickBuildOrders(report, orders, command.options);
  return Ended(files, command.files.out, {result.entries, result.error});
}

BatchOutcome RunBatchCommand(FileSlots& files, const CommissionCommand& command) {
  int slot = 0;
  if (auto refusal = OpenReportAndOutput(files, command.files, slot)) return *refusal;
  PlanetReport report(files, kReportSlot);
  const CommissionResult result = WriteCommissionOrders(report, files, slot, command.mode);
  const FileError failure{command.files.out, result.written ? std::error_code{} : result.error};
  return Ended(files, command.files.out, {result.linesWritten, failure});
}

BatchOutcome RunBatchCommand(FileSlots& files, const OrdersCommand& command) {
  const BatchFiles& names = command.files;
  int slot = 0;
  if (auto refusal = OpenReport(files, names.report)) return *refusal;
  // taldrex.cfg is opened before the orders file, so that the orders cannot be written over it;
  // an empty file that opening it created goes again when the command is refused.
  std::error_code ec;
  const bool configExisted =
      std::filesystem::symlink_status(files.resolve(ConfigFile::kName), ec).type() !=
      std::filesystem::file_type::not_found;
  ConfigFile config(files);
  std::optional<BatchOutcome> refusal = config.Open()
                                            ? OpenOutput(files, names.out, slot)
                                            : WriteFailed(config.error().file, config.error().code);
  if (refusal) {
    files.closeAll();
    if (!configExisted) files.removeEmptyFile(ConfigFile::kName);
    return *refusal;
  }
  PlanetReport report(files, kReportSlot);
  OrdersFile orders(files, slot, names.out);
  const ManualOrdersResult result = WriteManualOrders(report, orders, config);
  const FileError& failure = result.orders.error ? result.orders.error : result.config;
  return Ended(files, names.out, {result.orders.entries, failure},
               ", permanent items in " + std::string(ConfigFile::kName));
}

}  // namespace quorvane
