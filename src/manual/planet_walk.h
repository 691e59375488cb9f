// The walk of the planet orders screen: record by record through the report, in a circle, showing
// a planet's lines and working out its credits until its ships section begins, where it stops for
// the player. No screen here; the screen draws each stop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "manual/purchase_state.h"
#include "report/planet_report.h"

namespace quorvane {

// What the InfoWindow shows of each line: its first 72 columns.
inline constexpr int kShownColumns = 72;

// One stop of the walk: the lines shown since the last stop and the credits as they stand.
struct PlanetStop {
  // The first 72 columns of each shown line, in report order: the PlanetLine, LocationLine, "Po"
  // and "Su" lines, and continuation lines with "gr" in columns 22-23 or "fl" in 63-64. A planet
  // without a ships section has no stop of its own, so its lines come before the next planet's.
  std::vector<std::string> shownLines;
  // The last CreditsLine's credits right-aligned in 4 characters, held to the planet figure less
  // one unless the planet has a starbase; and the same without leading blanks.
  std::string spendableCredits;
  std::string startingCredits;
  // The planet's PurchaseLine; nothing for a block that the report ends before its "Ex" line.
  std::optional<std::int64_t> purchaseLine;
  // The BuLine the walk stopped at.
  std::int64_t stopLine = 0;
};

// The credits a planet may spend as the walk works them out from the credits of its CreditsLine
// (columns 64-67, trailing blanks dropped): held to the planet figure less one when they reach it
// and the planet has no starbase.
ShownCredits SpendableCreditsOf(std::string_view creditsColumns, std::string_view planetFigure,
                                bool starbase);

// The credits the screen shows when it arrives at a planet: with a stored record in the planet's
// PurchaseLine (empty when it has none), the stored credits less those used; otherwise the
// spendable credits above.
ShownCredits ArrivalCreditsOf(std::string_view creditsColumns, std::string_view planetFigure,
                              bool starbase, std::string_view purchaseLine);

class PlanetWalk {
 public:
  explicit PlanetWalk(PlanetReport& report) : report_(report) {}

  // Walks on to the next BuLine, going round to record 1 after the last record. After a stop the
  // walk goes on behind the planet's "Ex" line. Nothing when one whole pass finds no BuLine.
  std::optional<PlanetStop> NextStop();

  // Up: 16 records back from the current planet's "Ex" line, then back to the nearest PlanetLine
  // at or before that record, where the next NextStop starts. From a short block this can reach
  // the planet before the previous one; from a block of more than 16 lines, the same planet.
  void StepBack();

  // Places the walk at record n as if it came there from the stop before: the next NextStop reads
  // on from n. The stop index gives each stop the record its walk starts from.
  void MoveTo(std::int64_t n);

 private:
  void TakeCredits(std::string_view creditsLine);

  PlanetReport& report_;
  std::int64_t next_ = 1;       // the record the walk reads next
  std::int64_t stoppedAt_ = 0;  // the "Ex" line (or the BuLine) of the last stop
  std::string planetFigure_;
  bool starbase_ = false;
  std::optional<std::int64_t> purchaseLine_;
  std::string spendableCredits_ = "    ";
  std::string startingCredits_;
};

}  // namespace quorvane
