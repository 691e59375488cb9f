#include "quick/quick_build_orders.h"

#include <array>
#include <string>
#include <string_view>

#include "build/order_entry.h"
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
// planet figure from there, and that record's view is gone once the next one is read.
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

class QuickBuildWalk {
 public:
  QuickBuildWalk(PlanetReport& report, OrdersFile& orders, const QuickBuildOptions& options)
      : report_(report), orders_(orders), options_(options) {}

  void Run() {
    report_.Rewind();
    std::int64_t n = 1;
    std::string_view line = report_.ReadLine(n);
    while (!report_.AtEnd() && !orders_.failed()) {
      if (KindOf(line) == ReportLineKind::LocationLine) {
        // The walk goes on with the SuLine three records on, which is examined like any record.
        line = ProcessPlanet(n, line);
        n += 3;
      } else {
        previous_.Keep(line);
        line = report_.ReadLine(++n);
      }
    }
  }

 private:
  // Reads the CreditsLine and the SuLine after the LocationLine at record n, appends the planet's
  // entry and returns the SuLine (empty when the report has ended before it).
  std::string_view ProcessPlanet(std::int64_t n, std::string_view locationLine) {
    const OrderLocation location =
        ConvertCoordinates(Coordinates(locationLine, CoordinatesSpan::OrdersFile));
    PlanetFigures planet{.planetFigure = previous_.Value(),
                         .locationFigure = Whole(LocationFigure(locationLine))};

    const std::string_view creditsLine = report_.ReadLine(n + 2);
    if (report_.AtEnd()) return {};
    planet.credits = static_cast<int>(AvailableCreditsNumber(creditsLine));
    previous_.Keep(creditsLine);

    const std::string_view suLine = report_.ReadLine(n + 3);
    planet.starbase = StarbaseMarker(suLine, StarbaseRule::QuickBuild);
    planet.armies = static_cast<int>(ArmyCount(suLine));

    if (ComposeQuickEntry(AllocatePlanet(planet, options_), location.text(), entry_)) {
      orders_.Append(entry_);
    }
    return suLine;
  }

  PlanetReport& report_;
  OrdersFile& orders_;
  const QuickBuildOptions& options_;
  PreviousFigure previous_;
  std::string entry_;  // reused for every entry, so composing allocates nothing once it has grown
};

}  // namespace

OrdersFileResult WriteQuickBuildOrders(PlanetReport& report, OrdersFile& orders,
                                       const QuickBuildOptions& options) {
  QuickBuildWalk(report, orders, options).Run();
  return orders.Finish();
}

}  // namespace quorvane
