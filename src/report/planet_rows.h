// Every planet of the report with the fields a list of the planets shows, one planet after the
// other in one pass through the reader's record runs. The fields are read in place and kept in a
// row that is filled anew for each planet, so a walk over a report of any size allocates nothing
// per planet.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "report/number.h"
#include "report/planet_report.h"
#include "report/report_line.h"
#include "report/ship_entry.h"

namespace quorvane {

// One planet block: from its PlanetLine (record P) up to the next PlanetLine or the end of the
// report. The lines at P + 1 to P + 3 are the LocationLine, the third line and the CreditsLine
// as the block's layout has them; the SuLine is the first "Su" line after P; the ships section
// runs from the first BuLine to the PurchaseLine, the record before the first "Ex" line at or
// after P + 6. What a short or odd block lacks reads blank.
struct PlanetRow {
  std::int64_t planetLine = 0;
  KeptText<kPlanetNameLength> name;  // PlanetName
  KeptText<7> location;              // LocationKey without the blanks around it
  // As the planet orders screen reads them, for the credits it works out.
  KeptText<4> planetFigure;  // columns 64-67 of the PlanetLine
  KeptText<4> credits;       // columns 64-67 of the CreditsLine
  std::int64_t locationFigure = 0;
  std::int64_t thirdLineFigure = 0;
  std::int64_t availableCredits = 0;
  std::int64_t armies = 0;  // ArmyCount of the SuLine
  bool starbase = false;    // the planet orders screen's StarbaseMarker of the SuLine
  // Each column's ship entries in the order of the lines, up to the first line without one
  // (none when the BuLine says "No" for the column).
  std::vector<ShipEntry> building;
  std::vector<ShipEntry> docked;
  bool hasPurchaseLine = false;
  KeptText<kReportLineLength> purchaseLine;

  std::int64_t PlanetFigureNumber() const { return WholeNumberOf(planetFigure.View()); }
};

class PlanetRows {
 public:
  // Starts at record 1: the report is rewound.
  explicit PlanetRows(PlanetReport& report);

  // Fills `row` with the next planet of the report; false when there is none. The report is
  // rewound when it ends.
  bool Next(PlanetRow& row);

 private:
  // The report has ended: it is rewound and the walk is over. Returns `found`.
  bool Ended(bool found);
  void Begin(std::int64_t n, ReportLine planetLine, PlanetRow& row);
  // The fields of the line k records after the PlanetLine (k from 1 to 3).
  void TakePlaced(std::int64_t k, ReportLine line, PlanetRow& row);
  void TakeSuLine(ReportLine line, PlanetRow& row);
  // The entries of a line of the ships section, added to the columns still open. The last line
  // may yet prove to be the PurchaseLine: DropLastShips then takes its entries back.
  void TakeShips(ReportLine line, PlanetRow& row);
  void DropLastShips(PlanetRow& row);

  PlanetReport& report_;
  std::int64_t next_ = 1;  // where the search for the next PlanetLine starts; 0 after the end
  // The block being read: whether its SuLine and BuLine have been met, whether each column still
  // lists ships, and whether the last ship line read added an entry to each.
  bool suLine_ = false;
  bool ships_ = false;
  bool buildingOpen_ = false;
  bool dockedOpen_ = false;
  bool tookBuilding_ = false;
  bool tookDocked_ = false;
};

}  // namespace quorvane
