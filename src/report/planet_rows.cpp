#include "report/planet_rows.h"

#include "report/number.h"

namespace quorvane {
namespace {

// The search for a planet's "Ex" line starts this many records after its PlanetLine.
constexpr std::int64_t kExSearchFrom = 6;

bool IsPlanetLine(ReportLine line) {
  return KindOf(line) == ReportLineKind::PlanetLine;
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
  // Its block, record by record through each run the reader holds: one call into the reader per
  // run, not per record.
  ++n;
  ++i;
  for (;;) {
    const std::size_t count = held.size() / kReportRecordLength;
    for (; i < count; ++i, ++n) {
      const ReportLine line = RecordOf(held, i);
      const ReportLineKind kind = KindOf(line);
      if (kind == ReportLineKind::PlanetLine) {
        next_ = n;
        return true;
      }
      const std::int64_t k = n - row.planetLine;
      if (k <= 3) TakePlaced(k, line, row);
      if (kind == ReportLineKind::SuLine && !suLine_) TakeSuLine(line, row);
      if (kind == ReportLineKind::ExLine && k >= kExSearchFrom) {
        // The record before is the PurchaseLine; the reader holds it unless this run began with
        // the "Ex" line. Its entries were no ships.
        DropLastShips(row);
        row.purchaseLine.Take(i > 0 ? RecordOf(held, i - 1) : report_.ReadLine(n - 1));
        row.hasPurchaseLine = true;
        next_ = n + 1;
        return true;
      }
      if (ships_) {
        TakeShips(line, row);
      } else if (kind == ReportLineKind::BuLine) {
        ships_ = true;
        buildingOpen_ = !ListsNoShips(line, kBuildingColumns);
        dockedOpen_ = !ListsNoShips(line, kDockedColumns);
        TakeShips(line, row);
      }
    }
    held = report_.ReadRecords(n);
    i = 0;
    if (report_.AtEnd()) return Ended(true);
  }
}

bool PlanetRows::Ended(bool found) {
  report_.Rewind();
  next_ = 0;
  return found;
}

void PlanetRows::Begin(std::int64_t n, ReportLine planetLine, PlanetRow& row) {
  row.planetLine = n;
  row.name.Take(PlanetName(planetLine));
  row.planetFigure.Take(PlanetFigure(planetLine, PlanetFigureSpan::OrdersScreen));
  row.location.Clear();
  row.credits.Clear();
  row.locationFigure = row.thirdLineFigure = row.availableCredits = row.armies = 0;
  row.starbase = false;
  row.building.clear();
  row.docked.clear();
  row.hasPurchaseLine = false;
  row.purchaseLine.Clear();
  suLine_ = ships_ = buildingOpen_ = dockedOpen_ = tookBuilding_ = tookDocked_ = false;
}

void PlanetRows::TakePlaced(std::int64_t k, ReportLine line, PlanetRow& row) {
  if (k == 1) {
    row.location.Take(WithoutBlanksAround(LocationKey(line)));
    row.locationFigure = WholeNumberOf(LocationFigure(line));
  } else if (k == 2) {
    row.thirdLineFigure = WholeNumberOf(ThirdLineFigure(line));
  } else {
    row.credits.Take(Field(line, 64, 4));
    row.availableCredits = AvailableCreditsNumber(line);
  }
}

void PlanetRows::TakeSuLine(ReportLine line, PlanetRow& row) {
  suLine_ = true;
  row.armies = ArmyCount(line);
  row.starbase = StarbaseMarker(line, StarbaseRule::OrdersScreen);
}

void PlanetRows::TakeShips(ReportLine line, PlanetRow& row) {
  // A line without an entry ends its column, whatever follows.
  tookBuilding_ = tookDocked_ = false;
  if (buildingOpen_) {
    if (const std::optional<ShipEntry> entry = ShipEntryOf(line, kBuildingColumns)) {
      row.building.push_back(*entry);
      tookBuilding_ = true;
    } else {
      buildingOpen_ = false;
    }
  }
  if (dockedOpen_) {
    if (const std::optional<ShipEntry> entry = ShipEntryOf(line, kDockedColumns)) {
      row.docked.push_back(*entry);
      tookDocked_ = true;
    } else {
      dockedOpen_ = false;
    }
  }
}

void PlanetRows::DropLastShips(PlanetRow& row) {
  // The columns it may have ended are left ended: the block ends with it.
  if (tookBuilding_) row.building.pop_back();
  if (tookDocked_) row.docked.pop_back();
}

}  // namespace quorvane
