#include "manual/manual_orders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "orders/order_entry.h"
#include "orders/run_outputs.h"
#include "report/field_number.h"
#include "report/purchase_record.h"
#include "report/report_line.h"

namespace quorvane {
namespace {

constexpr std::size_t kPurchaseColumns = std::size_t{kPurchaseFieldCount} * kPurchaseFieldWidth;
// The PurchaseLine is the line before the first "Ex" line at or after this many records after
// the LocationLine.
constexpr std::int64_t kExSearchFrom = 5;
// Records between the two steps that make a planet's taldrex.cfg record ready: as many as can be
// before the block closes at the earliest.
constexpr std::int64_t kPrefetchAhead = kExSearchFrom - 1;

// The eleven PurchaseField texts of a PurchaseLine, 7 characters each: columns 1-77 in place, or
// a copy with blanks past the end of a shorter line.
class PurchaseFields {
 public:
  explicit PurchaseFields(std::string_view line) {
    if (line.size() >= kPurchaseColumns) {
      at_ = line.data();
      return;
    }
    own_.fill(' ');
    std::memcpy(own_.data(), line.data(), line.size());
    at_ = own_.data();
  }

  // Field k, 1 to 11.
  std::string_view operator[](int k) const {
    return {at_ + static_cast<std::size_t>(k - 1) * kPurchaseFieldWidth, kPurchaseFieldWidth};
  }
  // Columns 50-53, the digits of the credits used.
  std::string_view CreditsUsedDigits() const { return (*this)[kCreditsUsedField].substr(0, 4); }

  // The number of field k (NumberOf), read all at once where it can be.
  double Value(int k) const {
    std::int64_t value = 0;
    if (number_detail::ReadDigitRun(Word(k), value)) return static_cast<double>(value);
    return FieldNumberOf((*this)[k]);
  }

  // The fields that are not seven blanks, field k at bit k: most fields of a PurchaseLine hold
  // nothing, and a field of blanks is one compare of a word.
  unsigned NotBlank() const {
    unsigned fields = 0;
#pragma GCC unroll 11
    for (int k = 1; k <= kPurchaseFieldCount; ++k) {
      fields |= unsigned{((Word(k) ^ kBlanks) & kFirstSeven) != 0} << k;
    }
    return fields;
  }

 private:
  // Field k in the first seven bytes of a word as they stand in memory. Fields 1-10 are read with
  // the first character of the next field behind them, field 11 with the last character of field
  // 10 in front, so that nothing past column 77 is read.
  std::uint64_t Word(int k) const {
    std::uint64_t word;
    const char* field = (*this)[k].data();
    if (k < kPurchaseFieldCount) {
      std::memcpy(&word, field, sizeof word);
      return word;
    }
    std::memcpy(&word, field - 1, sizeof word);
    return kLittle ? word >> 8 : word << 8;
  }

  static constexpr std::uint64_t kBlanks = 0x2020'2020'2020'2020;
  static constexpr bool kLittle = std::endian::native == std::endian::little;
  // The first seven bytes of a word as they stand in memory.
  static constexpr std::uint64_t kFirstSeven = kLittle ? 0x00FF'FFFF'FFFF'FFFF : ~0xFFull;

  const char* at_ = nullptr;
  std::array<char, kPurchaseColumns> own_;
};

// Characters 3-6 of a unit's field, the quantity, without leading blanks.
std::string_view QuantityOf(std::string_view field) {
  std::size_t from = 2;
  while (from < 6 && field[from] == ' ') ++from;
  return field.substr(from, 6 - from);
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

  // One pass over the report, a run of records at a time. The planets whose LocationLine has
  // been read wait in pending_ until the "Ex" line that closes their block, whose previous record
  // is their PurchaseLine.
  void Run(ProgressTicker& progress) {
    report_.Rewind();
    // Record r - 1: in the run, or kept from the end of the run before.
    const char* previous = previous_.text.data();
    for (std::int64_t r = 1; !orders_.failed();) {
      const std::string_view run = report_.ReadRecords(r);
      if (report_.AtEnd()) break;
      const char* const end = run.data() + run.size();
      if (thirdLineDue_) {  // of the planet whose LocationLine ended the run before
        pending_.back().thirdLineFigure.Take(ThirdLineFigure(run.substr(0, kPurchaseColumns)));
        thirdLineDue_ = false;
      }
      for (const char* line = run.data(); line != end; line += kReportRecordLength, ++r) {
        if (r == prefetchAt_) PrefetchStep();
        switch (TwoCharacters(line[0], line[1])) {
          case TwoCharacters('E', 'x'):
            ComposeClosedBy(r, LineAt(previous));
            if (orders_.failed()) return;
            break;
          case TwoCharacters('L', 'o'):
            Wait(r, LineAt(line), LineAt(previous));
            if (line + kReportRecordLength != end) {
              pending_.back().thirdLineFigure.Take(
                  ThirdLineFigure(LineAt(line + kReportRecordLength)));
            } else {
              thirdLineDue_ = true;
            }
            break;
          default:
            break;
        }
        previous = line;
      }
      previous_.Take(LineAt(previous));  // the run's block moves with the next read
      previous = previous_.text.data();
      progress.At(r);
    }
    Finish();
  }

 private:
  // After the last record: no "Ex" line closes the remaining blocks, whose PurchaseLine counts as
  // blank.
  void Finish() {
    report_.Rewind();
    // No "Ex" line closes the remaining blocks: their PurchaseLine counts as blank.
    const Kept<kPurchaseColumns> blank;
    for (; waiting() && !orders_.failed(); ++next_) Compose(pending_[next_], blank.view());
  }

  bool waiting() const { return next_ < pending_.size(); }

  // Columns 1-77 of the record at `at`: what is read of a line here.
  static std::string_view LineAt(const char* at) { return {at, kPurchaseColumns}; }

  // The planet last read: its record in taldrex.cfg is made ready while the walk reads on, so that
  // it is at hand when the block closes.
  void PrefetchStep() {
    config_.Prefetch(pending_.back().key.view(), 1);
    prefetchAt_ = 0;
  }

  void Wait(std::int64_t r, std::string_view locationLine, std::string_view previous) {
    PendingPlanet& planet = pending_.emplace_back();
    planet.record = r;
    planet.location = ConvertCoordinates(Coordinates(locationLine, CoordinatesSpan::OrdersFile));
    planet.key.Take(LocationKey(locationLine));
    config_.Prefetch(planet.key.view(), 0);
    prefetchAt_ = r + kPrefetchAhead;
    if (r > 1) {  // the PlanetLine is the record before
      planet.planetFigure.Take(PlanetFigure(previous, PlanetFigureSpan::OrdersFile));
    }
  }

  // The "Ex" line at record r closes the blocks whose search starts at r or before; `previous`
  // is their PurchaseLine.
  void ComposeClosedBy(std::int64_t r, std::string_view previous) {
    for (; waiting() && pending_[next_].record + kExSearchFrom <= r; ++next_) {
      Compose(pending_[next_], previous);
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
  std::int64_t prefetchAt_ = 0;      // the record of the next prefetch step; 0: none
  bool thirdLineDue_ = false;        // the last one waits for its third line: the next run's first
  Kept<kPurchaseColumns> previous_;  // columns 1-77 of the last record of the run before
  OrderEntry entry_;
};

}  // namespace

bool ComposeManualEntry(std::string_view purchaseLine, const ManualPlanet& planet,
                        PermanentItems& items, OrderEntry& entry) {
  entry.Clear();
  const PurchaseFields fields(purchaseLine);
  bool marker = false;  // a permanent item of this planet has been stored
  if (FieldNumberIsAboveZero(fields.CreditsUsedDigits())) {
    const ConfigPlanet record{planet.locationKey, planet.planetFigure};
    entry.Begin(planet.location);
    // Only the credits used and the starting credits are needed as numbers.
    double creditsUsed = 0;
    double startingCredits = 0;
    // A field of blanks reads 0, which is not above 0: only the others are looked at.
    for (unsigned rest = fields.NotBlank(); rest != 0; rest &= rest - 1) {
      const int k = std::countr_zero(rest);
      const std::string_view field = fields[k];
      if (k == kCreditsUsedField || k == kStartingCreditsField) {
        const double value = fields.Value(k);
        (k == kCreditsUsedField ? creditsUsed : startingCredits) = value;
        if (!(value > 0)) continue;
      } else {
        if (!FieldNumberIsAboveZero(field)) continue;
        entry.AppendItemPair(k, QuantityOf(field));
      }
      // The credits used are not an item: their field is where the record keeps its total.
      if (k != kCreditsUsedField && field.back() == 'P') {
        items.SavePermanentItem(record, k, field, !marker);
        marker = true;
      }
      if (k == kStartingCreditsField && marker) {
        items.SavePermanentItem(record, k, field, false);
      }
    }
    entry.End(startingCredits - creditsUsed >= 2);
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
