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

std::int64_t PlanetRow::PlanetFigureNumber() const {
  return WholeNumberOf(planetFigure.View());
}

PlanetRows::PlanetRows(PlanetReport& report) : report_(report) {
  report_.Rewind();
}

bool PlanetRows::Next(PlanetRow& row) {
  // The next PlanetLine, looked for through the records the reader holds.
  for (;;) {
    if (next_ == 0) return false;
    const std::string_view held = report_.ReadRecords(next_);
    if (report_.AtEnd()) {
      report_.Rewind();
      next_ = 0;
      return false;
    }
    const std::size_t skipped = RecordsBefore(held, IsPlanetLine);
    next_ += static_cast<std::int64_t>(skipped);
    if (skipped * kReportRecordLength < held.size()) {
      Begin(next_, RecordOf(held, skipped), row);
      break;
    }
  }
  // Its block, record by record.
  for (std::int64_t n = next_ + 1;;) {
    const std::string_view held = report_.ReadRecords(n);
    if (report_.AtEnd()) {
      CommitShips(row);
      report_.Rewind();
      next_ = 0;
      return true;
    }
    const std::size_t count = held.size() / kReportRecordLength;
    for (std::size_t i = 0; i < count; ++i, ++n) {
      switch (Take(n, RecordOf(held, i), row)) {
        case Taken::kMore:
          break;
        case Taken::kNextPlanet:
          CommitShips(row);
          next_ = n;
          return true;
        case Taken::kClosed: {
          // The record before is the PurchaseLine; the reader holds it unless this run began
          // with the "Ex" line.
          const ReportLine purchaseLine = i > 0 ? RecordOf(held, i - 1) : report_.ReadLine(n - 1);
          row.purchaseLine.Take(purchaseLine);
          row.hasPurchaseLine = true;
          pending_ = false;  // its ships were no ships
          next_ = n + 1;
          return true;
        }
      }
    }
  }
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
  suLine_ = ships_ = buildingOpen_ = dockedOpen_ = pending_ = false;
}

PlanetRows::Taken PlanetRows::Take(std::int64_t n, ReportLine line, PlanetRow& row) {
  const ReportLineKind kind = KindOf(line);
  if (kind == ReportLineKind::PlanetLine) return Taken::kNextPlanet;
  const std::int64_t k = n - row.planetLine;
  if (k == 1) {
    row.location.Take(WithoutBlanksAround(LocationKey(line)));
    row.locationFigure = WholeNumberOf(LocationFigure(line));
  } else if (k == 2) {
    row.thirdLineFigure = WholeNumberOf(ThirdLineFigure(line));
  } else if (k == 3) {
    row.credits.Take(Field(line, 64, 4));
    row.availableCredits = AvailableCreditsNumber(line);
  }
  if (kind == ReportLineKind::SuLine && !suLine_) {
    suLine_ = true;
    row.armies = ArmyCount(line);
    row.starbase = StarbaseMarker(line, StarbaseRule::OrdersScreen);
  }
  if (kind == ReportLineKind::ExLine && k >= kExSearchFrom) return Taken::kClosed;
  if (ships_) {
    CommitShips(row);
    Pend(line);
  } else if (kind == ReportLineKind::BuLine) {
    ships_ = true;
    buildingOpen_ = !ListsNoShips(line, kBuildingColumns);
    dockedOpen_ = !ListsNoShips(line, kDockedColumns);
    Pend(line);
  }
  return Taken::kMore;
}

void PlanetRows::Pend(ReportLine line) {
  pending_ = true;
  pendingBuilding_ = buildingOpen_ ? ShipEntryOf(line, kBuildingColumns) : std::nullopt;
  pendingDocked_ = dockedOpen_ ? ShipEntryOf(line, kDockedColumns) : std::nullopt;
}

void PlanetRows::CommitShips(PlanetRow& row) {
  if (!pending_) return;
  pending_ = false;
  // A line without an entry ends its column, whatever follows.
  if (buildingOpen_) {
    if (pendingBuilding_) {
      row.building.push_back(*pendingBuilding_);
    } else {
      buildingOpen_ = false;
    }
  }
  if (dockedOpen_) {
    if (pendingDocked_) {
      row.docked.push_back(*pendingDocked_);
    } else {
      dockedOpen_ = false;
    }
  }
}

}  // namespace quorvane
