#include "manual/planet_walk.h"

#include <algorithm>

#include "report/number.h"
#include "report/report_line.h"

namespace quorvane {
namespace {

constexpr std::int64_t kUpStep = 16;

bool IsShownKind(ReportLineKind kind) {
  return kind == ReportLineKind::PlanetLine || kind == ReportLineKind::LocationLine ||
         kind == ReportLineKind::PoLine || kind == ReportLineKind::SuLine;
}

}  // namespace

ShownCredits SpendableCreditsOf(std::string_view creditsColumns, std::string_view planetFigure,
                                bool starbase) {
  const std::string_view credits =
      creditsColumns.substr(0, creditsColumns.find_last_not_of(' ') + 1);
  const std::int64_t figure = WholeNumberOf(planetFigure);
  if (WholeNumberOf(credits) >= figure && !starbase) return ShownCredits(figure - 1);
  return ShownCredits(credits);
}

ShownCredits ArrivalCreditsOf(std::string_view creditsColumns, std::string_view planetFigure,
                              bool starbase, std::string_view purchaseLine) {
  if (HasPurchaseRecord(purchaseLine)) return StoredSpendableCredits(purchaseLine);
  return SpendableCreditsOf(creditsColumns, planetFigure, starbase);
}

std::optional<PlanetStop> PlanetWalk::NextStop() {
  PlanetStop stop;
  // A pass is every record and the read past the last one.
  const std::int64_t pass = report_.RecordCount() + 1;
  for (std::int64_t read = 0; read < pass; ++read) {
    const std::int64_t n = next_++;
    std::string_view line = report_.ReadLine(n);
    if (report_.AtEnd()) {
      next_ = 1;
      report_.Rewind();
      purchaseLine_.reset();  // it belongs to a planet of the last round
      continue;
    }
    const ReportLineKind kind = KindOf(line);
    if (IsShownKind(kind) || (kind == ReportLineKind::ContinuationLine && HasDisplayMark(line))) {
      // Copied before the scans below read other records.
      std::string shown(Field(line, 1, kShownColumns));
      if (kind == ReportLineKind::PlanetLine) {
        planetFigure_ = PlanetFigure(line, PlanetFigureSpan::OrdersScreen);
        starbase_ = ScanForStarbase(report_, n);
        purchaseLine_ = FindPurchaseLine(report_, n);
      }
      if (HasCreditsLabel(shown)) TakeCredits(shown);
      stop.shownLines.push_back(std::move(shown));
    } else if (kind == ReportLineKind::BuLine) {
      // Only a PurchaseLine at or after this BuLine is its planet's; without one the walk goes
      // on behind the BuLine, so a stray BuLine can never hold the walk in one place.
      if (purchaseLine_ && *purchaseLine_ >= n) stop.purchaseLine = purchaseLine_;
      stoppedAt_ = stop.purchaseLine ? *stop.purchaseLine + 1 : n;
      next_ = stoppedAt_ + 1;
      stop.stopLine = n;
      stop.spendableCredits = spendableCredits_;
      stop.startingCredits = startingCredits_;
      return stop;
    }
  }
  return std::nullopt;
}

void PlanetWalk::StepBack() {
  const std::int64_t back = std::max<std::int64_t>(stoppedAt_ - kUpStep, 1);
  next_ = FindPlanetLineBackward(report_, back);
}

void PlanetWalk::MoveTo(std::int64_t n) {
  next_ = n;
  // As on the way from the stop before: the PurchaseLine found there lies behind the walk.
  purchaseLine_.reset();
}

void PlanetWalk::TakeCredits(std::string_view creditsLine) {
  spendableCredits_ =
      std::string(SpendableCreditsOf(Field(creditsLine, 64, 4), planetFigure_, starbase_).Text());
  const std::size_t first = spendableCredits_.find_first_not_of(' ');
  startingCredits_ = first == std::string::npos ? "" : spendableCredits_.substr(first);
}

}  // namespace quorvane
