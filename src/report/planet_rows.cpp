#include "report/planet_rows.h"

#include "report/number.h"

namespace quorvane {
namespace {

// The search for a planet's "Ex" line starts this many records after its PlanetLine.
constexpr std::int64_t kExSearchFrom = 6;

// Columns 1-2 of the kinds of line the walk looks for, as one number each.
constexpr unsigned kPlanetLine = KindCode(ReportLineKind::PlanetLine);
constexpr unsigned kSuLine = KindCode(ReportLineKind::SuLine);
constexpr unsigned kBuLine = KindCode(ReportLineKind::BuLine);
constexpr unsigned kExLine = KindCode(ReportLineKind::ExLine);

bool IsPlanetLine(ReportLine line) {
  return KindOf(line) == ReportLineKind::PlanetLine;
}

// The planet orders screen's StarbaseMarker: "star" in the line from column 63 on. Looked for a
// word at a time, as a SuLine's last columns seldom hold an "s".
bool HasStarFrom63(ReportLine line) {
  if (line.size() != kReportLineLength) return StarbaseMarker(line, StarbaseRule::OrdersScreen);
  constexpr std::size_t kFirst = 62;                    // column 63, from 0
  constexpr std::size_t kLast = kReportLineLength - 4;  // the last place "star" fits
  for (std::size_t base = kFirst; base <= kLast; base += 8) {
    std::uint64_t marks = row_detail::BytesEqual(row_detail::WordAt(line.data() + base), 's');
    if (kLast - base < 7) marks &= (std::uint64_t{1} << (8 * (kLast - base + 1))) - 1;
    for (; marks != 0; marks &= marks - 1) {
      const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
      if (line.substr(at, 4) == "star") return true;
    }
  }
  return false;
}

}  // namespace

PlanetRows::PlanetRows(PlanetReport& report) : report_(report) {
  report_.Rewind();
}

bool PlanetRows::Next(PlanetRow& row) {
  if (next_ == 0) return false;
  // The next PlanetLine, looked for through the records the reader holds.
  std::int64_t n = next_;
  std::string_view held = report_.ReadRecords(n);
  std::size_t i = 0;
  for (;;) {
    if (report_.AtEnd()) return Ended(false);
    i = RecordsBefore(held, IsPlanetLine);
    if (i * kReportRecordLength < held.size()) break;
    n += static_cast<std::int64_t>(i);
    held = report_.ReadRecords(n);
  }
  n += static_cast<std::int64_t>(i);
  Begin(n, RecordOf(held, i), row);
  Block block;
  // Its block, record by record through each run the reader holds: one call into the reader per
  // run, not per record.
  ++n;
  ++i;
  for (;;) {
    const std::size_t count = held.size() / kReportRecordLength;
    for (; i < count; ++i, ++n) {
      const ReportLine line = RecordOf(held, i);
      const unsigned kind = TwoCharacters(line[0], line[1]);
      if (kind == kPlanetLine) {
        next_ = n;
        return true;
      }
      const std::int64_t k = n - row.planetLine;
      if (k <= 3) TakePlaced(k, line, row);
      if (kind == kSuLine && !block.suLine) {
        block.suLine = true;
        TakeSuLine(line, row);
      }
      if (kind == kExLine && k >= kExSearchFrom) {
        // The record before is the PurchaseLine; the reader holds it unless this run began with
        // the "Ex" line. Its entries were no ships.
        DropLastShips(block, row);
        row.purchaseLine.Take(i > 0 ? RecordOf(held, i - 1) : report_.ReadLine(n - 1));
        row.hasPurchaseLine = true;
        next_ = n + 1;
        return true;
      }
      if (block.ships) {
        TakeShips(block, line, row);
      } else if (kind == kBuLine) {
        block.ships = true;
        block.buildingOpen = !ListsNoShips(line, kBuildingColumns);
        block.dockedOpen = !ListsNoShips(line, kDockedColumns);
        TakeShips(block, line, row);
      }
    }
    held = report_.ReadRecords(n);
    i = 0;
    if (report_.AtEnd()) return Ended(true);
  }
}

// The steps of Next below are inlined into it: each is taken for every planet, record or ship
// line, and a call with the registers it saves costs about as much as the step.

bool PlanetRows::Ended(bool found) {
  report_.Rewind();
  next_ = 0;
  return found;
}

[[gnu::always_inline]] inline void PlanetRows::Begin(std::int64_t n, ReportLine planetLine,
                                                     PlanetRow& row) {
  row.planetLine = n;
  row.name.TakeTrimmed(Field(planetLine, kPlanetNameColumn, kPlanetNameLength));
  row.planetFigure.Take(PlanetFigure(planetLine, PlanetFigureSpan::OrdersScreen));
  row.planetFigureNumber = WholeNumberOfWidth<4>(row.planetFigure.View());
  row.location.Clear();
  row.credits.Clear();
  row.locationFigure = row.thirdLineFigure = row.availableCredits = row.armies = 0;
  row.starbase = false;
  row.building.clear();
  row.docked.clear();
  row.hasPurchaseLine = false;
  row.purchaseLine.Clear();
}

[[gnu::always_inline]] inline void PlanetRows::TakePlaced(std::int64_t k, ReportLine line,
                                                          PlanetRow& row) {
  if (k == 1) {
    row.location.TakeTrimmed(LocationKey(line));
    row.locationFigure = WholeNumberOfWidth<3>(LocationFigure(line));
  } else if (k == 2) {
    row.thirdLineFigure = WholeNumberOfWidth<3>(ThirdLineFigure(line));
  } else {
    row.credits.Take(Field(line, 64, 4));
    row.availableCredits = WholeNumberOfWidth<4>(row.credits.View());
  }
}

[[gnu::always_inline]] inline void PlanetRows::TakeSuLine(ReportLine line, PlanetRow& row) {
  // As ArmyCount and the planet orders screen's StarbaseMarker read them.
  row.armies = Field(line, 22, 1) == "a" ? WholeNumberOfWidth<4>(Field(line, 17, 4)) : 0;
  row.starbase = HasStarFrom63(line);
}

[[gnu::always_inline]] inline void PlanetRows::TakeShips(Block& block, ReportLine line,
                                                         PlanetRow& row) {
  block.buildingOpen = block.buildingOpen && TakeEntry(line, kBuildingColumns, row.building);
  block.dockedOpen = block.dockedOpen && TakeEntry(line, kDockedColumns, row.docked);
}

[[gnu::always_inline]] inline bool PlanetRows::TakeEntry(ReportLine line, ShipColumns columns,
                                                         std::vector<ShipEntry>& ships) {
  // As ShipEntryOf reads it.
  const std::optional<UnitCode> unit = UnitOfTypeCode(Field(line, columns.typeColumn, 2));
  if (!unit) return false;
  ships.push_back({*unit, WholeNumberOfWidth<3>(Field(line, columns.typeColumn - 3, 3))});
  return true;
}

void PlanetRows::DropLastShips(const Block& block, PlanetRow& row) {
  // A column still open took an entry from the last line, which was a ship line when the ships
  // section has begun. The block ends with it, so the columns are left as they are.
  if (!block.ships) return;
  if (block.buildingOpen) row.building.pop_back();
  if (block.dockedOpen) row.docked.pop_back();
}

}  // namespace quorvane
