#include "manual/stop_index.h"

#include <algorithm>
#include <limits>

#include "platform/cp437.h"
#include "report/report_line.h"

namespace quorvane {
namespace {

constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
// The walk looks for a planet's "Ex" line from this many records after its PlanetLine on.
constexpr std::int64_t kExSearchFrom = 6;

// One round of the walk from record 1, record by record through the runs the reader holds. It
// keeps what the walk keeps between records: the last PlanetLine read, and where that planet's
// PurchaseLine is, which the walk finds with a scan ahead as soon as it reads the PlanetLine and
// this pass finds on the way or, when a BuLine comes first, with the same scan then.
class StopFinder {
 public:
  StopFinder(PlanetReport& report, std::vector<StopRecords>& stops, std::string& names,
             std::vector<std::size_t>& nameEnds)
      : report_(report), stops_(stops), names_(names), nameEnds_(nameEnds) {}

  void Run() {
    report_.Rewind();
    for (std::int64_t n = 1;;) {
      const std::string_view held = report_.ReadRecords(n);
      if (report_.AtEnd()) break;
      const std::size_t count = held.size() / kReportRecordLength;
      std::size_t i = 0;
      for (; i < count; ++i, ++n) {
        const ReportLine line = RecordOf(held, i);
        const ReportLineKind kind = KindOf(line);
        if (kind == ReportLineKind::PlanetLine) {
          TakePlanet(n, line);
        } else if (kind == ReportLineKind::ExLine) {
          if (planet_ != 0 && ex_ == 0 && n >= planet_ + kExSearchFrom) ex_ = n;
        } else if (kind == ReportLineKind::BuLine) {
          n = Stop(n) + 1;  // the walk goes on behind the stop, where the reader may hold nothing
          break;
        }
      }
    }
    report_.Rewind();
  }

 private:
  void TakePlanet(std::int64_t n, ReportLine line) {
    planet_ = n;
    ex_ = 0;
    const std::string_view name = PlanetName(line);
    planetName_.assign(name.begin(), name.end());
  }

  // The stop at the BuLine n; returns the record the stop ends with (its "Ex" line, or the BuLine
  // when the planet has no PurchaseLine at or after it).
  std::int64_t Stop(std::int64_t n) {
    if (planet_ != 0 && ex_ == 0) ex_ = FindEx(std::max(n + 1, planet_ + kExSearchFrom));
    // Only a PurchaseLine at or after the BuLine is its planet's: an "Ex" line after it.
    const std::int64_t end = planet_ != 0 && ex_ != kNone && ex_ > n ? ex_ : n;
    stops_.push_back({from_, n, planet_});
    names_ += planet_ != 0 ? planetName_ : std::string_view{};
    nameEnds_.push_back(names_.size());
    from_ = end + 1;
    return end;
  }

  // The first "Ex" line at or after record `from`; kNone when the report ends first.
  std::int64_t FindEx(std::int64_t from) {
    if (from >= noExFrom_) return kNone;
    for (std::int64_t n = from;;) {
      const std::string_view held = report_.ReadRecords(n);
      if (report_.AtEnd()) break;
      const std::size_t skipped = RecordsBefore(
          held, [](ReportLine line) { return KindOf(line) == ReportLineKind::ExLine; });
      n += static_cast<std::int64_t>(skipped);
      if (skipped * kReportRecordLength < held.size()) return n;
    }
    noExFrom_ = from;  // so that no later scan goes through the rest of the report again
    return kNone;
  }

  PlanetReport& report_;
  std::vector<StopRecords>& stops_;
  std::string& names_;
  std::vector<std::size_t>& nameEnds_;
  std::int64_t from_ = 1;
  std::int64_t planet_ = 0;        // the last PlanetLine read; 0 before the first
  std::string planetName_;         // its name
  std::int64_t ex_ = 0;            // its "Ex" line when known: kNone for none, 0 not yet known
  std::int64_t noExFrom_ = kNone;  // no "Ex" line at or after this record
};

}  // namespace

StopIndex StopIndex::Build(PlanetReport& report) {
  StopIndex index;
  StopFinder(report, index.stops_, index.names_, index.nameEnds_).Run();
  return index;
}

std::size_t StopIndex::FirstAtOrAfter(std::int64_t n) const {
  const auto found = std::lower_bound(
      stops_.begin(), stops_.end(), n,
      [](const StopRecords& stop, std::int64_t record) { return stop.stopLine < record; });
  return static_cast<std::size_t>(found - stops_.begin());
}

std::string_view StopIndex::Name(std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : nameEnds_[i - 1];
  return std::string_view(names_).substr(begin, nameEnds_[i] - begin);
}

std::optional<std::size_t> StopIndex::FirstNameBeginningWith(std::string_view prefix) const {
  const auto same = [](char a, char b) {
    return Cp437LowerCase(static_cast<std::uint8_t>(a)) ==
           Cp437LowerCase(static_cast<std::uint8_t>(b));
  };
  for (std::size_t i = 0; i < stops_.size(); ++i) {
    const std::string_view name = Name(i);
    if (name.size() >= prefix.size() &&
        std::equal(prefix.begin(), prefix.end(), name.begin(), same)) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace quorvane
