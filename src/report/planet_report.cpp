#include "report/planet_report.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace quorvane {

namespace {

// Record n + k, held at the largest record number instead of overflowing: a record that far on
// reads as past the end.
std::int64_t RecordAfter(std::int64_t n, std::int64_t k) {
  constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max();
  return n > kLast - k ? kLast : n + k;
}

}  // namespace

PlanetReport::PlanetReport(FileSlots& files, int slot, std::string name)
    : files_(files), slot_(slot), name_(std::move(name)) {}

void PlanetReport::Rewind() {
  atEnd_ = false;
  files_.clearEnd(slot_);
}

bool PlanetReport::WriteLine(std::int64_t n, std::string_view text) {
  // The file slot refuses a record number outside the file, however large, before it works out a
  // byte offset from it, and a write that would reach past the end of the file.
  return files_.writeRecord(slot_, n, text.substr(0, kReportLineLength));
}

std::int64_t PlanetReport::RecordCount() const {
  return files_.recordCount(slot_);
}

std::optional<std::int64_t> FindPurchaseLine(PlanetReport& report, std::int64_t planetRecord) {
  for (std::int64_t r = RecordAfter(planetRecord, 6);; ++r) {
    const ReportLine line = report.ReadLine(r);
    if (report.AtEnd()) {
      report.Rewind();
      return std::nullopt;
    }
    if (KindOf(line) == ReportLineKind::ExLine) return r - 1;
  }
}

bool ScanForStarbase(PlanetReport& report, std::int64_t planetRecord) {
  for (std::int64_t r = RecordAfter(planetRecord, 1);; ++r) {
    const ReportLine line = report.ReadLine(r);
    if (report.AtEnd()) {
      report.Rewind();
      return false;
    }
    if (KindOf(line) == ReportLineKind::SuLine) {
      return StarbaseMarker(line, StarbaseRule::OrdersScreen);
    }
  }
}

std::int64_t FindPlanetLineBackward(PlanetReport& report, std::int64_t record) {
  std::int64_t n = std::min(record, report.RecordCount());
  for (; n > 1; --n) {
    if (KindOf(report.ReadLine(n)) == ReportLineKind::PlanetLine) return n;
  }
  return 1;
}

}  // namespace quorvane
