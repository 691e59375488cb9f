// Where the planet orders screen's walk stops, all of it at once: the record numbers of every stop
// of one round of the walk from record 1, found in one pass through the report's record runs, so
// that the screen can go to any planet at once and list them all. The walk itself stays the one
// that reads and shows a planet; this only says where each of its stops begins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/planet_report.h"

namespace quorvane {

struct StopRecords {
  // Where the walk reads on from to reach this stop from the stop before it (1 for the first):
  // the record after the stop before it ended, so that it shows the same lines as Down there.
  std::int64_t from = 0;
  // The BuLine it stops at.
  std::int64_t stopLine = 0;
  // The last PlanetLine the walk reads before it; 0 when there is none.
  std::int64_t planetLine = 0;
};

class StopIndex {
 public:
  // One pass over the report. The stops are those of PlanetWalk::NextStop from record 1: the
  // records of a kind the walk looks at never change while the screen is open (a stored
  // PurchaseRecord begins with blanks or a unit cost), with the one exception the screen
  // watches for (see PlanetOrders::Purchase).
  static StopIndex Build(PlanetReport& report);

  std::size_t size() const { return stops_.size(); }
  bool empty() const { return stops_.empty(); }
  const StopRecords& operator[](std::size_t i) const { return stops_[i]; }

  // The first stop whose BuLine is at or after record n; size() when there is none.
  std::size_t FirstAtOrAfter(std::int64_t n) const;

  // The name of the planet of stop i (PlanetName), code page 437 as it stands.
  std::string_view Name(std::size_t i) const;
  // The first stop whose name begins with `prefix`, letters compared without regard to case.
  std::optional<std::size_t> FirstNameBeginningWith(std::string_view prefix) const;

 private:
  std::vector<StopRecords> stops_;
  // Every stop's name, one after the other; the name of stop i ends at nameEnds_[i].
  std::string names_;
  std::vector<std::size_t> nameEnds_;
};

}  // namespace quorvane
