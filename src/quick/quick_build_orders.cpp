#include "quick/quick_build_orders.h"

#include <array>
#include <string_view>

#include "orders/order_entry.h"
#include "orders/run_outputs.h"
#include "quick/allocate_planet.h"
#include "report/number.h"
#include "report/report_line.h"

namespace quorvane {
namespace {

// Report columns are at most four characters wide, so every figure fits an int.
int Whole(std::string_view columns) {
  return static_cast<int>(WholeNumberOf(columns));
}

// The planet figure's columns of the record before the one in hand: a LocationLine takes its
// planet figure from there, and that record's view may be gone once the next one is read.
class PreviousFigure {
 public:
  void Keep(std::string_view line) {
    const std::string_view figure = PlanetFigure(line, PlanetFigureSpan::OrdersFile);
    length_ = figure.copy(columns_.data(), columns_.size());
  }
  int Value() const { return Whole({columns_.data(), length_}); }

 private:
  std::array<char, 3> columns_{};
  std::size_t length_ = 0;
};

bool IsLocationLine(ReportLine line) {
  return KindOf(line) == ReportLineKind::LocationLine;
}

class QuickBuildWalk {
 public:
  QuickBuildWalk(PlanetReport& report, OrdersFile& orders, const QuickBuildOptions& options)
      : report_(report), orders_(orders), options_(options) {}

  void Run(ProgressTicker& progress) {
    report_.Rewind();
    for (std::int64_t n = 1; !orders_.failed(); progress.At(n)) {
      // The next LocationLine, looked for through the records the reader holds from here on;
      // the record before it gives the planet figure.
      const std::string_view held = report_.ReadRecords(n);
      if (report_.AtEnd()) return;
      const std::size_t skipped = RecordsBefore(held, IsLocationLine);
      if (skipped > 0) previous_.Keep(RecordOf(held, skipped - 1));
      n += static_cast<std::int64_t>(skipped);
      if (skipped * kReportRecordLength == held.size()) continue;
      // The walk goes on with the SuLine three records on, which is examined like any record.
      if (!ProcessPlanet(n, RecordOf(held, skipped))) return;
      n += 3;
    }
  }

 private:
  // Reads the CreditsLine and the SuLine after the LocationLine at record n and appends the
  // planet's entry; the CreditsLine is then the record before the SuLine. False when the report
  // has ended first.
  bool ProcessPlanet(std::int64_t n, std::string_view locationLine) {
    const OrderLocation location =
        ConvertCoordinates(Coordinates(locationLine, CoordinatesSpan::OrdersFile));
    PlanetFigures planet{.planetFigure = previous_.Value(),
                         .locationFigure = Whole(LocationFigure(locationLine))};

    const std::string_view creditsLine = report_.ReadLine(n + 2);
    if (report_.AtEnd()) return false;
    planet.credits = static_cast<int>(AvailableCreditsNumber(creditsLine));
    previous_.Keep(creditsLine);

    const std::string_view suLine = report_.ReadLine(n + 3);
    const bool more = !report_.AtEnd();
    planet.starbase = StarbaseMarker(suLine, StarbaseRule::QuickBuild);
    planet.armies = static_cast<int>(ArmyCount(suLine));

    if (ComposeQuickEntry(AllocatePlanet(planet, options_), location.text(), entry_)) {
      orders_.Append(entry_.text());
    }
    return more;
  }

  PlanetReport& report_;
  OrdersFile& orders_;
  const QuickBuildOptions& options_;
  PreviousFigure previous_;
  OrderEntry entry_;
};

}  // namespace

OrdersFileResult WriteQuickBuildOrders(PlanetReport& report, OrdersFile& orders,
                                       const QuickBuildOptions& options,
                                       const WalkProgress& progress) {
  ProgressTicker ticker(progress, report.RecordCount());
  QuickBuildWalk(report, orders, options).Run(ticker);
  ticker.Done();
  OrdersFileResult result = orders.Complete();
  if (!result.error)
    result.error = CommitRun(report, orders.files(), {{orders.slot(), orders.name()}});
  orders.files().close(orders.slot());  // drops the new file of a failed run
  return result;
}

}  // namespace quorvane
