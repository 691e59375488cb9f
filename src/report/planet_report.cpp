#include "report/planet_report.h"

#include <algorithm>

namespace quorvane {

PlanetReport::PlanetReport(FileSlots& files, int slot) : files_(files), slot_(slot) {
  record_.reserve(kReportRecordLength);
  line_.reserve(kReportRecordLength);
}

const ReportLine& PlanetReport::ReadLine(std::int64_t n) {
  if (n < 1 || !files_.readRecord(slot_, n, record_)) {
    atEnd_ = true;
    line_.clear();
    return line_;
  }
  atEnd_ = false;
  line_.assign(record_, 0, kReportLineLength);
  if (line_.size() < kReportLineLength) line_.resize(kReportLineLength, ' ');
  return line_;
}

void PlanetReport::Rewind() {
  atEnd_ = false;
  files_.clearEnd(slot_);
}

bool PlanetReport::WriteLine(std::int64_t n, std::string_view text) {
  if (n < 1) return false;
  text = text.substr(0, std::min<std::size_t>(text.size(), kReportLineLength));
  const std::int64_t length = files_.length(slot_);
  const std::int64_t start = (n - 1) * kReportRecordLength;
  if (length < 0 || start + static_cast<std::int64_t>(text.size()) > length) return false;
  return files_.writeRecord(slot_, n, text);
}

std::int64_t PlanetReport::RecordCount() const {
  return files_.recordCount(slot_);
}

std::optional<std::int64_t> FindPurchaseLine(PlanetReport& report, std::int64_t planetRecord) {
  for (std::int64_t r = planetRecord + 6;; ++r) {
    const ReportLine& line = report.ReadLine(r);
    if (report.AtEnd()) {
      report.Rewind();
      return std::nullopt;
    }
    if (KindOf(line) == ReportLineKind::ExLine) return r - 1;
  }
}

bool ScanForStarbase(PlanetReport& report, std::int64_t planetRecord) {
  for (std::int64_t r = planetRecord + 1;; ++r) {
    const ReportLine& line = report.ReadLine(r);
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
