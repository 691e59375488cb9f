#include "quick/quick_build_orders.h"

#include <string_view>

#include "orders/order_entry.h"
#include "orders/run_outputs.h"
#include "quick/allocate_planet.h"
#include "report/record_cursor.h"
#include "report/report_line.h"

namespace quorvane {
namespace {

class QuickBuildWalk {
 public:
  QuickBuildWalk(PlanetReport& report, OrdersFile& orders, const QuickBuildOptions& options)
      : report_(report), orders_(orders), options_(options) {}

  void Run(ProgressTicker& progress) {
    report_.Rewind();
    for (RecordCursor records(report_);
         !orders_.failed() && records.SkipTo(ReportLineKind::LocationLine);) {
      TakePlanet(records);
      progress.At(records.Number());
    }
  }

 private:
  // Entered at a LocationLine (record n): takes the planet figure of record n - 1, the CreditsLine
  // n + 2 and the SuLine n + 3, and appends the planet's entry. Leaves the cursor at the SuLine,
  // which the walk goes on to examine like any record, or at the end of the report; a planet whose
  // CreditsLine the report ends before gets no entry.
  void TakePlanet(RecordCursor& records) {
    const ReportLine locationLine = records.Line();
    const OrderLocation location =
        ConvertCoordinates(Coordinates(locationLine, CoordinatesSpan::OrdersFile));
    PlanetFigures planet{.planetFigure = static_cast<int>(FigureNumber(records.Previous())),
                         .locationFigure = static_cast<int>(FigureNumber(locationLine))};

    records.Next();
    records.Next();
    if (records.AtEnd()) return;
    planet.credits = static_cast<int>(AvailableCreditsNumber(records.Line()));

    records.Next();
    if (!records.AtEnd()) {
      const ReportLine suLine = records.Line();
      planet.starbase = StarbaseMarker(suLine, StarbaseRule::QuickBuild);
      planet.armies = static_cast<int>(ArmyCount(suLine));
    }

    if (ComposeQuickEntry(AllocatePlanet(planet, options_), location.text(), entry_)) {
      orders_.Append(entry_.text());
    }
  }

  PlanetReport& report_;
  OrdersFile& orders_;
  const QuickBuildOptions& options_;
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
