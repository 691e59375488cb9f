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

  std::int64_t PlanetFigureNumber() const;
};

class PlanetRows {
 public:
  // Starts at record 1: the report is rewound.
  explicit PlanetRows(PlanetReport& report);

  // Fills `row` with the next planet of the report; false when there is none. The report is
  // rewound when it ends.
  bool Next(PlanetRow& row);

 private:
  void Begin(std::int64_t n, ReportLine planetLine, PlanetRow& row);
  // Takes record n of the block, after the PlanetLine, and says whether the block goes on, is
  // closed by it (n is its "Ex" line) or has ended before it (n is the next PlanetLine).
  enum class Taken { kMore, kClosed, kNextPlanet };
  Taken Take(std::int64_t n, ReportLine line, PlanetRow& row);
  // The ships of a line of the ships section, kept until the next line shows what it is.
  void Pend(ReportLine line);
  // The entries of the last ship line read, now that it is known not to be the PurchaseLine.
  void CommitShips(PlanetRow& row);

  PlanetReport& report_;
  std::int64_t next_ = 1;  // where the search for the next PlanetLine starts; 0 after the end
  // The block being read: whether its SuLine and BuLine have been met, whether each column still
  // lists ships, and the entries of the last ship line read, which may yet be the PurchaseLine.
  bool suLine_ = false;
  bool ships_ = false;
  bool buildingOpen_ = false;
  bool dockedOpen_ = false;
  bool pending_ = false;
  std::optional<ShipEntry> pendingBuilding_;
  std::optional<ShipEntry> pendingDocked_;
};

}  // namespace quorvane
