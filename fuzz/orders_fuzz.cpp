// The manual-build writer over any report and any taldrex.cfg (or none): the orders file and
// taldrex.cfg are byte for byte what the record-by-record writer makes of the same files, and
// whatever the writer does, Taldrex's records 1 and 2 and columns 89-120 of the records that were
// there keep their bytes, taldrex.cfg only grows, by whole records, and the report never changes.
#include <cstdint>
#include <filesystem>
#include <string>

#include "manual/manual_orders.h"
#include "manual/reference_orders.h"
#include "orders/config_file.h"
#include "orders/orders_file.h"
#include "platform/file_slots.h"
#include "report/planet_report.h"
#include "support/fuzz_input.h"

namespace quorvane::fuzz {
namespace {

constexpr std::size_t kRecord = ConfigFile::kRecordLength;
constexpr std::size_t kTaldrexColumns = 88;  // columns 89-120 are Taldrex's

// What the writer may change in taldrex.cfg.
void CheckConfigGrowth(const std::string& before, const std::string& after) {
  Check(after.size() >= before.size(), "taldrex.cfg never shrinks");
  Check(after.size() == before.size() || after.size() % kRecord == 0,
        "taldrex.cfg grows by whole records");
  const std::size_t taldrex = std::min(before.size(), 2 * kRecord);
  Check(after.compare(0, taldrex, before, 0, taldrex) == 0, "records 1 and 2 never change");
  if (before.empty())
    Check(after.compare(0, 2 * kRecord, std::string(2 * kRecord, ' ')) == 0,
          "a new taldrex.cfg starts with two blank records");
  // A record taken anew for a planet starts as the last record the search read: zero bytes past
  // the end of the file, or the incomplete record the file ends in. Any record free before or
  // freed on the way may be taken, and by a planet of a damaged report too, whose key need not
  // begin with "(".
  std::string lastRead(before.substr(before.size() / kRecord * kRecord));
  lastRead.resize(kRecord, '\0');
  const std::string_view lastTail = std::string_view(lastRead).substr(kTaldrexColumns);
  // A file shorter than three records is given a blank record 3 as it is opened, over whatever
  // part of one it holds.
  const std::size_t firstKept = before.size() < 3 * kRecord ? 3 * kRecord : 2 * kRecord;
  for (std::size_t at = firstKept; at + kTaldrexColumns < before.size(); at += kRecord) {
    const std::string_view old =
        std::string_view(before).substr(at + kTaldrexColumns, kRecord - kTaldrexColumns);
    const std::string_view now = std::string_view(after).substr(at + kTaldrexColumns, old.size());
    const bool takenAnew = now == lastTail.substr(0, now.size());
    Check(now == old || takenAnew, "columns 89-120 of a record keep their bytes");
  }
}

}  // namespace

void FuzzOne(FuzzInput& in) {
  const bool noConfig = in.flag();
  std::string config(in.bytes(static_cast<std::size_t>(in.intIn(0, 4095))));
  if (noConfig) config.clear();  // no file: as empty as a new one
  const std::string report(in.rest());
  const std::filesystem::path folder = ScratchFolder();
  WriteFileBytes(folder / "Planets", report);
  std::filesystem::remove(folder / "taldrex.cfg");
  if (!noConfig) WriteFileBytes(folder / "taldrex.cfg", config);

  {
    FileSlots files(folder);
    Check(files.openRecordFile(PlanetReport::kSlot, "Planets", kReportRecordLength,
                               RecordAccess::kReadWrite) &&
              files.openOutputFile(2, "build"),
          "the report and the orders file open");
    ConfigFile cfg(files);
    Check(cfg.Open(), "taldrex.cfg opens");
    OrdersFile orders(files, 2, "build");
    PlanetReport planets(files);
    const ManualOrdersResult result = WriteManualOrders(planets, orders, cfg);
    Check(files.closeAll() && result.ok(), "the orders and taldrex.cfg are written");
    Check(std::filesystem::file_size(folder / "build") ==
              static_cast<std::uintmax_t>(result.orders.bytes),
          "the orders file is as long as the writer says");
  }
  Check(ReadFileBytes(folder / "Planets") == report, "the report never changes");
  const std::string configAfter = ReadFileBytes(folder / "taldrex.cfg");
  CheckConfigGrowth(config, configAfter);

  FileSlots files(folder);
  files.openRecordFile(PlanetReport::kSlot, "Planets", kReportRecordLength, RecordAccess::kRead);
  PlanetReport planets(files);
  const test::ReferenceOrders reference = test::ReferenceManualOrders(planets, config);
  Check(ReadFileBytes(folder / "build") == reference.orders,
        "the orders are those of the record-by-record writer");
  Check(configAfter == reference.config, "taldrex.cfg is what the record-by-record writer leaves");
}

}  // namespace quorvane::fuzz
