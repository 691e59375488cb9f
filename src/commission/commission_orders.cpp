#include "commission/commission_orders.h"

#include <string>
#include <string_view>

#include "report/number.h"
#include "report/report_line.h"

namespace quorvane {
namespace {

constexpr std::size_t kLongLineLength = 23;
constexpr std::int64_t kLongLineBytes = kLongLineLength + 2;  // with CR LF

// The coordinate texts of order lines: a blank before a value of 0 or more, a minus sign before a
// negative one.
std::string CoordinateText(std::int64_t value) {
  return value < 0 ? DecimalText(value) : " " + DecimalText(value);
}

bool TakesSingleShipLines(UnitCode unit) {
  return unit == UnitCode::Scout || unit == UnitCode::Etac;
}

char DigitOf(UnitCode unit) {
  return static_cast<char>('0' + ToInt(unit));
}

// The pieces after the location: " f d " then "1 " for a single ship, the CR-separated blanks and
// " q ". The text itself holds CR characters, as the game reads them as key strokes.
std::string FleetTail(char digit, bool singleShip) {
  std::string tail = " f ";
  tail += digit;
  tail += ' ';
  tail += singleShip ? "1 \r \r \r q \r" : "\r \r \r \r q \r";
  return tail;
}

constexpr std::string_view kStarbaseTail = " b \r \r q \r";

// Blanks fill a shorter text; a longer one loses its last characters.
std::string Fitted(std::string text, std::size_t length) {
  text.resize(length, ' ');
  return text;
}

std::string LongLine(const std::string& location, char digit, bool singleShip) {
  const std::string tail = digit == '7' ? std::string(kStarbaseTail) : FleetTail(digit, singleShip);
  return Fitted("c" + location + tail, kLongLineLength);
}

// Digits 4 and 6 always take the short SingleShipLine; the short StarbaseLine is 24 characters.
std::string ShortLine(char digit) {
  if (digit == '7') return Fitted("c" + std::string(kStarbaseTail), 24);
  return Fitted("c" + FleetTail(digit, digit == '4' || digit == '6'), kLongLineLength);
}

class CommissionWalk {
 public:
  CommissionWalk(PlanetReport& report, FileSlots& files, int outSlot, CommissionMode mode)
      : report_(report), files_(files), outSlot_(outSlot), columns_(ColumnsOf(mode)) {}

  CommissionResult Run() {
    report_.Rewind();
    for (record_ = 1; ok_ && !report_.AtEnd(); ++record_) {
      const ReportLine line = report_.ReadLine(record_);
      if (!report_.AtEnd() && StartsPlanetName(line)) ProcessPlanet();
    }
    if (ok_) RewriteLastPlanet();
    if (ok_ && !files_.flush(outSlot_)) Fail();
    result_.written = ok_;
    return result_;
  }

 private:
  // Entered with record_ at the PlanetLine; leaves record_ at the last record read.
  void ProcessPlanet() {
    ReportLine line = report_.ReadLine(++record_);
    if (report_.AtEnd()) return;  // the report ends after the PlanetLine
    const CoordinatePair xy = ParseCoordinates(Coordinates(line, CoordinatesSpan::Commission));
    const std::string location = CoordinateText(xy.x) + CoordinateText(xy.y);

    // The BuLine, looked for from the LocationLine on, past the planet's block if need be.
    for (;;) {
      line = report_.ReadLine(record_);
      if (report_.AtEnd()) return;
      if (KindOf(line) == ReportLineKind::BuLine) break;
      ++record_;
    }
    if (ListsNoShips(line, columns_) || !ShipEntryOf(line, columns_)) return;

    planetDigits_.clear();
    for (;;) {
      line = report_.ReadLine(record_);
      if (report_.AtEnd() || KindOf(line) == ReportLineKind::ExLine) return;
      const std::optional<ShipEntry> entry = ShipEntryOf(line, columns_);
      if (!entry) return;  // a blank entry ends the planet, whatever follows
      const char digit = DigitOf(entry->unit);
      if (TakesSingleShipLines(entry->unit) && entry->count >= 2) {
        for (std::int64_t i = 0; ok_ && i < entry->count; ++i) Write(location, digit, true);
      } else {
        Write(location, digit, false);
      }
      if (!ok_) return;
      ++record_;
    }
  }

  void Write(const std::string& location, char digit, bool singleShip) {
    planetDigits_ += digit;
    if (!files_.write(outSlot_, LongLine(location, digit, singleShip) + "\r\n")) {
      Fail();
      return;
    }
    ++result_.linesWritten;
  }

  // The lines of the last planet that produced any are written again over themselves, without
  // coordinates. Every long line is 25 bytes, so they start at (lines - n) * 25.
  void RewriteLastPlanet() {
    const auto n = static_cast<std::int64_t>(planetDigits_.size());
    if (n == 0) return;
    if (!files_.seek(outSlot_, (result_.linesWritten - n) * kLongLineBytes)) {
      Fail();
      return;
    }
    for (char digit : planetDigits_) {
      if (!files_.write(outSlot_, ShortLine(digit) + "\r\n")) {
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
  std::int64_t record_ = 1;
  std::string planetDigits_;
  bool ok_ = true;
  CommissionResult result_;
};

}  // namespace

ShipColumns ColumnsOf(CommissionMode mode) {
  return mode == CommissionMode::Docked ? kDockedColumns : kBuildingColumns;
}

CommissionResult WriteCommissionOrders(PlanetReport& report, FileSlots& files, int outSlot,
                                       CommissionMode mode) {
  return CommissionWalk(report, files, outSlot, mode).Run();
}

}  // namespace quorvane
