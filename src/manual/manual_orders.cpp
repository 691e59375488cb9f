#include "manual/manual_orders.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "orders/order_entry.h"
#include "orders/run_outputs.h"
#include "report/number.h"
#include "report/purchase_record.h"
#include "report/report_line.h"

namespace quorvane {
namespace {

constexpr std::size_t kPurchaseColumns = std::size_t{kPurchaseFieldCount} * kPurchaseFieldWidth;
// The PurchaseLine is the line before the first "Ex" line at or after this many records after
// the LocationLine.
constexpr std::int64_t kExSearchFrom = 5;

// The number of a text; blanks alone read 0 without scanning.
double ValueOf(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos ? 0.0 : NumberOf(text);
}

// Characters 3-6 of a unit's field, the quantity, without leading blanks.
std::string_view QuantityOf(std::string_view field) {
  std::string_view quantity = Field(field, 3, 4);
  quantity.remove_prefix(std::min(quantity.find_first_not_of(' '), quantity.size()));
  return quantity;
}

// Fixed-size copies of report columns, for what must outlive the line it was read from.
template <std::size_t N>
struct Kept {
  std::array<char, N> text;

  Kept() { text.fill(' '); }
  void Take(std::string_view from) {
    const std::size_t n = std::min(from.size(), N);
    std::copy_n(from.begin(), n, text.begin());
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(n), text.end(), ' ');
  }
  std::string_view view() const { return {text.data(), N}; }
};

// A planet whose LocationLine has been read and whose PurchaseLine has not been found yet.
struct PendingPlanet {
  std::int64_t record = 0;  // the LocationLine
  OrderLocation location;
  Kept<7> key;
  Kept<3> planetFigure;
  Kept<3> thirdLineFigure;
};

class ManualOrdersWalk {
 public:
  ManualOrdersWalk(PlanetReport& report, OrdersFile& orders, ConfigFile& config)
      : report_(report), orders_(orders), config_(config) {}

  // One pass over the report. The planets whose LocationLine has been read wait in pending_
  // until the "Ex" line that closes their block, whose previous record (kept in previous_) is
  // their PurchaseLine.
  void Run(ProgressTicker& progress) {
    report_.Rewind();
    for (std::int64_t r = 1; !orders_.failed(); progress.At(++r)) {
      const std::string_view line = report_.ReadLine(r);
      if (report_.AtEnd()) break;
      if (waiting() && pending_.back().record == r - 1) {
        pending_.back().thirdLineFigure.Take(ThirdLineFigure(line));
      }
      const ReportLineKind kind = KindOf(line);
      if (kind == ReportLineKind::ExLine) {
        ComposeClosedBy(r);
      } else if (kind == ReportLineKind::LocationLine) {
        Wait(r, line);
      }
      previous_.Take(line);
    }
    report_.Rewind();
    // No "Ex" line closes the remaining blocks: their PurchaseLine counts as blank.
    const Kept<kPurchaseColumns> blank;
    for (; waiting() && !orders_.failed(); ++next_) Compose(pending_[next_], blank.view());
  }

 private:
  bool waiting() const { return next_ < pending_.size(); }

  void Wait(std::int64_t r, std::string_view locationLine) {
    PendingPlanet& planet = pending_.emplace_back();
    planet.record = r;
    planet.location = ConvertCoordinates(Coordinates(locationLine, CoordinatesSpan::OrdersFile));
    planet.key.Take(LocationKey(locationLine));
    if (r > 1) {  // the PlanetLine is the record before
      planet.planetFigure.Take(PlanetFigure(previous_.view(), PlanetFigureSpan::OrdersFile));
    }
  }

  // The "Ex" line at record r closes the blocks whose search starts at r or before.
  void ComposeClosedBy(std::int64_t r) {
    for (; waiting() && pending_[next_].record + kExSearchFrom <= r; ++next_) {
      Compose(pending_[next_], previous_.view());
    }
    if (!waiting()) {
      pending_.clear();
      next_ = 0;
    }
  }

  void Compose(const PendingPlanet& pending, std::string_view purchaseLine) {
    const ManualPlanet planet{pending.location.text(), pending.key.view(),
                              pending.planetFigure.view(), pending.thirdLineFigure.view()};
    if (ComposeManualEntry(purchaseLine, planet, config_, entry_)) orders_.Append(entry_.text());
  }

  PlanetReport& report_;
  OrdersFile& orders_;
  ConfigFile& config_;
  std::vector<PendingPlanet> pending_;
  std::size_t next_ = 0;             // pending_[next_] is the first still waiting
  Kept<kPurchaseColumns> previous_;  // columns 1-77 of the record read before
  OrderEntry entry_;
};

}  // namespace

bool ComposeManualEntry(std::string_view purchaseLine, const ManualPlanet& planet,
                        PermanentItems& items, OrderEntry& entry) {
  entry.Clear();
  bool marker = false;  // a permanent item of this planet has been stored
  if (ValueOf(Field(purchaseLine, 50, 4)) > 0) {
    const ConfigPlanet record{planet.locationKey, planet.planetFigure};
    entry.Begin(planet.location);
    double value[kPurchaseFieldCount + 1];
    for (int k = 1; k <= kPurchaseFieldCount; ++k) {
      const std::string_view field = PurchaseField(purchaseLine, k);
      value[k] = ValueOf(field);
      if (!(value[k] > 0)) continue;
      const bool unit = k != kCreditsUsedField && k != kStartingCreditsField;
      if (unit) entry.AppendItemPair(k, QuantityOf(field));
      // The credits used are not an item: their field is where the record keeps its total.
      if (k != kCreditsUsedField && Field(field, 7, 1) == "P") {
        items.SavePermanentItem(record, k, field, !marker);
        marker = true;
      }
      if (k == kStartingCreditsField && marker) {
        items.SavePermanentItem(record, k, field, false);
      }
    }
    entry.End(value[kStartingCreditsField] - value[kCreditsUsedField] >= 2);
  }
  if (!marker) items.ReleasePlanetRecord(planet.locationKey, planet.thirdLineFigure);
  return !entry.empty();
}

ManualOrdersResult WriteManualOrders(PlanetReport& report, OrdersFile& orders, ConfigFile& config,
                                     const WalkProgress& progress) {
  ManualOrdersResult result;
  ProgressTicker ticker(progress, report.RecordCount());
  if (config.isOpen()) ManualOrdersWalk(report, orders, config).Run(ticker);
  ticker.Done();
  result.orders = orders.Complete();
  if (result.orders.error) {
    result.error = result.orders.error;
  } else if (!config.Complete()) {
    result.error = config.error();
  } else {
    result.error = CommitRun(report, orders.files(),
                             {{orders.slot(), orders.name()}, {config.slot(), config.name()}});
  }
  // What was not committed goes: the old files stay as they were.
  orders.files().close(orders.slot());
  if (config.slot() != 0) orders.files().close(config.slot());
  return result;
}

}  // namespace quorvane
