#include "quick/quick_build_orders.h"

#include <array>
#include <string>
#include <string_view>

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
  void keep(std::string_view line) {
    const std::string_view figure = PlanetFigure(line, PlanetFigureSpan::OrdersFile);
    length_ = figure.copy(columns_.data(), columns_.size());
  }
  int value() const { return Whole({columns_.data(), length_}); }

 private:
  std::array<char, 3> columns_{};
  std::size_t length_ = 0;
};

// "x y" from the LocationLine's coordinates, each the last two digits of its number.
std::string OrderLocation(std::string_view locationLine) {
  const CoordinatePair xy =
      ParseCoordinates(Coordinates(locationLine, CoordinatesSpan::OrdersFile));
  auto lastTwo = [](std::int64_t value) {
    const std::string text = " " + DecimalText(value);
    const std::string_view kept = std::string_view(text).substr(text.size() - 2);
    return std::string(kept.substr(kept.find_first_not_of(' ')));
  };
  return lastTwo(xy.x) + " " + lastTwo(xy.y);
}

class QuickBuildWalk {
 public:
  QuickBuildWalk(PlanetReport& report, FileSlots& files, int outSlot,
                 const QuickBuildOptions& options)
      : report_(report), files_(files), outSlot_(outSlot), options_(options) {}

  QuickBuildResult Run() {
    report_.Rewind();
    std::int64_t n = 1;
    std::string_view line = report_.ReadLine(n);
    while (ok_ && !report_.AtEnd()) {
      if (KindOf(line) == ReportLineKind::LocationLine) {
        // The walk goes on with the SuLine three records on, which is examined like any record.
        line = ProcessPlanet(n, line);
        n += 3;
      } else {
        previous_.keep(line);
        line = report_.ReadLine(++n);
      }
    }
    if (ok_ && !files_.flush(outSlot_)) Fail();
    result_.written = ok_;
    return result_;
  }

 private:
  // Reads the CreditsLine and the SuLine after the LocationLine at record n, writes the planet's
  // entry and returns the SuLine (empty when the report has ended).
  std::string_view ProcessPlanet(std::int64_t n, std::string_view locationLine) {
    const std::string location = OrderLocation(locationLine);
    PlanetFigures planet{.planetFigure = previous_.value(),
                         .locationFigure = Whole(LocationFigure(locationLine))};

    const std::string_view creditsLine = report_.ReadLine(n + 2);
    if (report_.AtEnd()) return {};
    planet.credits = static_cast<int>(AvailableCreditsNumber(creditsLine));
    previous_.keep(creditsLine);

    const std::string_view suLine = report_.ReadLine(n + 3);
    planet.starbase = StarbaseMarker(suLine, StarbaseRule::QuickBuild);
    planet.armies = static_cast<int>(ArmyCount(suLine));

    entry_.clear();
    AppendOrderEntry(entry_, location, AllocatePlanet(planet, options_));
    if (!entry_.empty()) Write();
    return suLine;
  }

  void Write() {
    entry_ += "\r\n";
    if (!files_.write(outSlot_, entry_)) {
      Fail();
      return;
    }
    ++result_.entries;
  }

  void Fail() {
    ok_ = false;
    result_.error = files_.lastError();
  }

  PlanetReport& report_;
  FileSlots& files_;
  int outSlot_;
  const QuickBuildOptions& options_;
  PreviousFigure previous_;
  std::string entry_;  // reused for every entry, so writing allocates nothing once it has grown
  bool ok_ = true;
  QuickBuildResult result_;
};

}  // namespace

QuickBuildResult WriteQuickBuildOrders(PlanetReport& report, FileSlots& files, int outSlot,
                                       const QuickBuildOptions& options) {
  return QuickBuildWalk(report, files, outSlot, options).Run();
}

}  // namespace quorvane
