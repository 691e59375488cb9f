#include "manual/stop_index.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/cp437.h"
#include "report/record_cursor.h"
#include "report/report_line.h"

namespace quorvane {
namespace {

constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
// The walk looks for a planet's "Ex" line from this many records after its PlanetLine on.
constexpr std::int64_t kExSearchFrom = 6;

// The records of a planet block up to its BuLine: PlanetLine, LocationLine, third line,
// CreditsLine, SuLine and BuLine.
constexpr std::int64_t kFewestStopRecords = 6;

// The kinds of line the walk's stops depend on.
bool IsPlanetExOrBuLine(ReportLine line) {
  return IsKind(line, ReportLineKind::PlanetLine) || IsKind(line, ReportLineKind::ExLine) ||
         IsKind(line, ReportLineKind::BuLine);
}

// One round of the walk from record 1, through the records of the kinds it depends on. It keeps
// what the walk keeps between records: the last PlanetLine read, and where that planet's
// PurchaseLine is, which the walk finds with a scan ahead as soon as it reads the PlanetLine and
// this pass finds on the way or, when a BuLine comes first, with the same scan then.
class StopFinder {
 public:
  StopFinder(PlanetReport& report, std::vector<StopRecords>& stops, std::string& names,
             std::vector<std::size_t>& nameEnds)
      : report_(report), stops_(stops), names_(names), nameEnds_(nameEnds) {}

  void Run() {
    report_.Rewind();
    Reserve();
    for (RecordCursor records(report_); records.SkipTo(IsPlanetExOrBuLine);) {
      const ReportLine line = records.Line();
      const std::int64_t n = records.Number();
      if (IsKind(line, ReportLineKind::PlanetLine)) {
        TakePlanet(n, line);
        records.Next();
      } else if (IsKind(line, ReportLineKind::ExLine)) {
        if (planet_ != 0 && ex_ == 0 && n >= planet_ + kExSearchFrom) ex_ = n;
        records.Next();
      } else {
        // The walk goes on behind the stop.
        records.MoveTo(Stop(records) + 1);
      }
    }
    report_.Rewind();
  }

 private:
  // The PlanetLine's name field is copied as it stands, a copy of known size; the stop takes the
  // blanks around the name off.
  void TakePlanet(std::int64_t n, ReportLine line) {
    planet_ = n;
    ex_ = 0;
    std::copy_n(line.begin() + (kPlanetNameColumn - 1), nameField_.size(), nameField_.begin());
  }

  // The stop at the BuLine in hand; returns the record the stop ends with (its "Ex" line, or the
  // BuLine when the planet has no PurchaseLine at or after it). Moves the cursor.
  std::int64_t Stop(RecordCursor& records) {
    const std::int64_t n = records.Number();
    if (planet_ != 0 && ex_ == 0) ex_ = FindEx(records, std::max(n + 1, planet_ + kExSearchFrom));
    // Only a PurchaseLine at or after the BuLine is its planet's: an "Ex" line after it.
    const std::int64_t end = planet_ != 0 && ex_ != kNone && ex_ > n ? ex_ : n;
    stops_.push_back({from_, n, planet_});
    if (planet_ != 0) names_ += WithoutBlanksAround({nameField_.data(), nameField_.size()});
    nameEnds_.push_back(names_.size());
    from_ = end + 1;
    return end;
  }

  // Room for as many stops as a report of whole planet blocks can hold, so that the lists do not
  // move while they grow: moving them cost more than the walk itself. Room that stays unused is
  // never touched, so it takes no memory; an odd report grows the lists as usual.
  void Reserve() {
    const auto most = static_cast<std::size_t>(report_.RecordCount() / kFewestStopRecords + 1);
    stops_.reserve(most);
    nameEnds_.reserve(most);
    names_.reserve(most * kPlanetNameLength);
  }

  // The first "Ex" line at or after record `from`; kNone when the report ends first.
  std::int64_t FindEx(RecordCursor& records, std::int64_t from) {
    if (from >= noExFrom_) return kNone;
    records.MoveTo(from);
    if (records.SkipTo(ReportLineKind::ExLine)) return records.Number();
    noExFrom_ = from;  // so that no later scan goes through the rest of the report again
    return kNone;
  }

  PlanetReport& report_;
  std::vector<StopRecords>& stops_;
  std::string& names_;
  std::vector<std::size_t>& nameEnds_;
  std::int64_t from_ = 1;
  std::int64_t planet_ = 0;                          // the last PlanetLine read; 0 before the first
  std::array<char, kPlanetNameLength> nameField_{};  // its name field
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
