#include "commission/commission_orders.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <string_view>
#include <vector>

#include "platform/block_writer.h"
#include "report/report_line.h"

namespace quorvane {
namespace {

constexpr std::size_t kLongLineLength = 23;
constexpr std::size_t kShortStarbaseLength = 24;
constexpr std::int64_t kLongLineBytes = kLongLineLength + 2;  // with CR LF

// One order line put together in place: pieces are appended up to the line's length (a longer
// text loses its last characters), then blanks fill the rest and CR LF follows.
class OrderLine {
 public:
  // The line's text goes to out[0, length), its CR LF after it.
  OrderLine(char* out, std::size_t length) : out_(out), length_(length) {}

  OrderLine& operator<<(std::string_view piece) {
    const std::size_t take = std::min(piece.size(), length_ - size_);
    std::copy_n(piece.data(), take, out_ + size_);
    size_ += take;
    return *this;
  }
  // A blank before a coordinate of 0 or more, a minus sign before a negative one.
  OrderLine& operator<<(std::int64_t coordinate) {
    char digits[24];
    char* first = digits;
    if (coordinate >= 0) *first++ = ' ';
    const auto [last, error] = std::to_chars(first, std::end(digits), coordinate);
    (void)error;
    return *this << std::string_view(digits, static_cast<std::size_t>(last - digits));
  }
  // What has been appended so far.
  std::string_view Text() const { return {out_, size_}; }
  void Finish() {
    std::fill(out_ + size_, out_ + length_, ' ');
    out_[length_] = '\r';
    out_[length_ + 1] = '\n';
  }

 private:
  char* out_;
  std::size_t length_;
  std::size_t size_ = 0;
};

bool TakesSingleShipLines(UnitCode unit) {
  return unit == UnitCode::Scout || unit == UnitCode::Etac;
}

// The pieces after the location: " f ", the unit's digit and a blank, then "1 " for a single
// ship, the CR-separated blanks and " q ". The text itself holds CR characters, as the game reads
// them as key strokes.
constexpr std::string_view kFleetTail = "\r \r \r \r q \r";
constexpr std::string_view kSingleShipTail = "1 \r \r \r q \r";
constexpr std::string_view kStarbaseTail = " b \r \r q \r";

void AppendTail(OrderLine& line, UnitCode unit, bool singleShip) {
  if (unit == UnitCode::Starbase) {
    line << kStarbaseTail;
    return;
  }
  const char unitDigit[] = {' ', 'f', ' ', static_cast<char>('0' + ToInt(unit)), ' '};
  line << std::string_view(unitDigit, sizeof unitDigit)
       << (singleShip ? kSingleShipTail : kFleetTail);
}

class CommissionWalk {
 public:
  CommissionWalk(PlanetReport& report, FileSlots& files, int outSlot, CommissionMode mode,
                 const WalkProgress& progress)
      : report_(report),
        files_(files),
        outSlot_(outSlot),
        columns_(ColumnsOf(mode)),
        progress_(progress),
        orders_(files, outSlot) {}

  CommissionResult Run() {
    report_.Rewind();
    const std::int64_t records = report_.RecordCount();
    const std::int64_t progressEvery = std::max<std::int64_t>(records / 256, 1);
    std::int64_t nextProgress = progressEvery;
    for (record_ = 1; ok_ && !report_.AtEnd(); ++record_) {
      const ReportLine line = report_.ReadLine(record_);
      if (!report_.AtEnd() && StartsPlanetName(line)) ProcessPlanet();
      if (progress_ && record_ >= nextProgress) {
        progress_(std::min(record_, records), records);
        nextProgress = record_ + progressEvery;
      }
    }
    if (progress_) progress_(records, records);
    if (ok_) RewriteLastPlanet();
    if (ok_ && !(orders_.Flush() && files_.flush(outSlot_))) Fail();
    result_.written = ok_;
    return result_;
  }

 private:
  // Entered with record_ at the PlanetLine; leaves record_ at the last record read. Every record
  // is read once: the LocationLine is where the search for the BuLine starts, and the BuLine is
  // the first of the ship lines.
  void ProcessPlanet() {
    ReportLine line = report_.ReadLine(++record_);
    if (report_.AtEnd()) return;  // the report ends after the PlanetLine
    const CoordinatePair xy = ParseCoordinates(Coordinates(line, CoordinatesSpan::Commission));
    OrderLine location(locationBytes_.data(), kLongLineLength);
    location << "c" << xy.x << xy.y;
    location_ = location.Text();

    // The BuLine, looked for from the LocationLine on, past the planet's block if need be.
    while (KindOf(line) != ReportLineKind::BuLine) {
      line = report_.ReadLine(++record_);
      if (report_.AtEnd()) return;
    }
    if (ListsNoShips(line, columns_) || !ShipEntryOf(line, columns_)) return;

    planetUnits_.clear();
    for (;;) {
      if (KindOf(line) == ReportLineKind::ExLine) return;
      const std::optional<ShipEntry> entry = ShipEntryOf(line, columns_);
      if (!entry) return;  // a blank entry ends the planet, whatever follows
      if (TakesSingleShipLines(entry->unit) && entry->count >= 2) {
        for (std::int64_t i = 0; ok_ && i < entry->count; ++i) Write(entry->unit, true);
      } else {
        Write(entry->unit, false);
      }
      if (!ok_) return;
      line = report_.ReadLine(++record_);
      if (report_.AtEnd()) return;
    }
  }

  void Write(UnitCode unit, bool singleShip) {
    planetUnits_.push_back(unit);
    OrderLine line(orders_.Claim(kLongLineBytes), kLongLineLength);
    line << location_;
    AppendTail(line, unit, singleShip);
    line.Finish();
    if (!orders_.ok()) {
      Fail();
      return;
    }
    ++result_.linesWritten;
  }

  // The lines of the last planet that produced any are written again over themselves, without
  // coordinates. Every long line is 25 bytes, so they start at (lines - n) * 25. Scouts and
  // ETACs always take the short SingleShipLine; the short StarbaseLine is 24 characters.
  void RewriteLastPlanet() {
    const auto n = static_cast<std::int64_t>(planetUnits_.size());
    if (n == 0) return;
    if (!orders_.Flush() || !files_.seek(outSlot_, (result_.linesWritten - n) * kLongLineBytes)) {
      Fail();
      return;
    }
    for (UnitCode unit : planetUnits_) {
      const std::size_t length =
          unit == UnitCode::Starbase ? kShortStarbaseLength : kLongLineLength;
      OrderLine line(orders_.Claim(length + 2), length);
      line << "c";
      AppendTail(line, unit, TakesSingleShipLines(unit));
      line.Finish();
      if (!orders_.ok()) {
        Fail();
        return;
      }
      ++result_.shortLines;
    }
  }

  void Fail() {
    ok_ = false;
    result_.error = files_.lastError();
  }

  PlanetReport& report_;
  FileSlots& files_;
  int outSlot_;
  ShipColumns columns_;
  const WalkProgress& progress_;
  std::int64_t record_ = 1;
  // The order lines, collected and written in large blocks.
  BlockWriter orders_;
  // "c" and the coordinates of the planet being processed, as they begin each of its lines.
  std::array<char, kLongLineLength + 2> locationBytes_;
  std::string_view location_;
  // One unit per line written for the last planet that produced lines.
  std::vector<UnitCode> planetUnits_;
  bool ok_ = true;
  CommissionResult result_;
};

}  // namespace

ShipColumns ColumnsOf(CommissionMode mode) {
  return mode == CommissionMode::Docked ? kDockedColumns : kBuildingColumns;
}

CommissionResult WriteCommissionOrders(PlanetReport& report, FileSlots& files, int outSlot,
                                       CommissionMode mode, const WalkProgress& progress) {
  return CommissionWalk(report, files, outSlot, mode, progress).Run();
}

}  // namespace quorvane
