#include "commission/commission_orders.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "orders/run_outputs.h"
#include "platform/block_writer.h"
#include "report/number.h"
#include "report/record_cursor.h"
#include "report/report_line.h"

namespace quorvane {
namespace {

constexpr std::size_t kLongLineLength = 23;
constexpr std::size_t kShortStarbaseLength = 24;
constexpr std::int64_t kLongLineBytes = kLongLineLength + 2;  // with CR LF

bool TakesSingleShipLines(UnitCode unit) {
  return unit == UnitCode::Scout || unit == UnitCode::Etac;
}

// An order line is its location ("c" and the coordinates, or "c" alone in the short form), then
// the unit's tail, cut or filled with blanks to the line's length, then CR LF. Both parts are
// kept in rooms of a fixed size, so that a line is put together with copies of fixed size and no
// test of how long each part is: the location's room whole, then the tail's over what follows the
// location's characters. The tail's room is filled with blanks and always reaches past the end of
// the line, so what the location's room holds behind its characters never shows.
constexpr std::size_t kLocationRoom = 48;
constexpr std::size_t kTailRoom = 24;

template <std::size_t Room>
constexpr std::array<char, Room> FilledWithBlanks(std::string_view text) {
  std::array<char, Room> filled{};
  std::fill(filled.begin(), filled.end(), ' ');
  std::copy_n(text.begin(), std::min(text.size(), Room), filled.begin());
  return filled;
}

// The pieces after the location: " f ", the unit's digit and a blank, then "1 " for a single
// ship, the CR-separated blanks and " q ". The text itself holds CR characters, as the game reads
// them as key strokes.
using Tail = std::array<char, kTailRoom>;
constexpr std::string_view kFleetTail = "\r \r \r \r q \r";
constexpr std::string_view kSingleShipTail = "1 \r \r \r q \r";
constexpr std::string_view kStarbaseTail = " b \r \r q \r";

static_assert(5 + kFleetTail.size() <= kTailRoom && 5 + kSingleShipTail.size() <= kTailRoom);

constexpr Tail TailOf(int unit, bool singleShip) {
  if (unit == ToInt(UnitCode::Starbase)) return FilledWithBlanks<kTailRoom>(kStarbaseTail);
  Tail tail = FilledWithBlanks<kTailRoom>(" f");  // the blank after the digit is already there
  tail[3] = static_cast<char>('0' + unit);
  const std::string_view rest = singleShip ? kSingleShipTail : kFleetTail;
  std::copy(rest.begin(), rest.end(), tail.begin() + 5);
  return tail;
}

// The tails of every unit that has ships, [unit code][single ship line or not].
constexpr auto kTails = [] {
  std::array<std::array<Tail, 2>, ToInt(UnitCode::Starbase) + 1> tails{};
  for (int unit = ToInt(UnitCode::Destroyer); unit <= ToInt(UnitCode::Starbase); ++unit) {
    tails[unit] = {TailOf(unit, false), TailOf(unit, true)};
  }
  return tails;
}();

// The location part of a planet's lines.
class Location {
 public:
  // "c" alone, as the short form has it.
  Location() { Start(); }

  // "c", then each coordinate after a blank when it is 0 or more, after its minus sign otherwise.
  void Set(CoordinatePair xy) {
    Start();
    Put(xy.x);
    Put(xy.y);
  }

  // Puts the line with this location and `tail`, `length` characters (23 or 24) and CR LF, at
  // `out`, room claimed from a BlockWriter: the copies are of fixed size and reach into the
  // scratch behind the line.
  void PutLine(char* out, const Tail& tail, std::size_t length) const {
    static_assert(kLocationRoom + kTailRoom <= kLongLineLength + 2 + BlockWriter::kScratch);
    std::memcpy(out, text_.data(), kLocationRoom);
    std::memcpy(out + size_, tail.data(), kTailRoom);
    out[length] = '\r';
    out[length + 1] = '\n';
  }

 private:
  // Writes the coordinate in place, from PutDecimal: the room holds the widest one behind the
  // longest location kept.
  void Put(std::int64_t coordinate) {
    static_assert(kLongLineLength + 21 <= kLocationRoom);
    char* out = text_.data() + size_;
    if (coordinate >= 0) *out++ = ' ';
    out = PutDecimal(out, coordinate);
    // What reaches past the long line's length is cut off with the rest of the line.
    size_ = std::min(static_cast<std::size_t>(out - text_.data()), kLongLineLength);
  }

  void Start() {
    static constexpr std::array<char, kLocationRoom> kStart = FilledWithBlanks<kLocationRoom>("c");
    text_ = kStart;
    size_ = 1;
  }

  std::array<char, kLocationRoom> text_;
  std::size_t size_;  // at most kLongLineLength
};

class CommissionWalk {
 public:
  CommissionWalk(PlanetReport& report, FileSlots& files, int outSlot, const std::string& outName,
                 CommissionMode mode, const WalkProgress& progress)
      : report_(report),
        files_(files),
        outSlot_(outSlot),
        outName_(outName),
        columns_(ColumnsOf(mode)),
        progress_(progress),
        orders_(files, outSlot) {}

  CommissionResult Run() {
    report_.Rewind();
    ProgressTicker progress(progress_, report_.RecordCount());
    for (RecordCursor records(report_); ok_ && records.SkipTo(IsPlanetName);) {
      ProcessPlanet(records);
      records.Next();
      progress.At(records.Number());
    }
    progress.Done();
    if (ok_) RewriteLastPlanet();
    if (ok_ && !orders_.Flush()) Fail();
    if (ok_) {
      result_.error = CommitRun(report_, files_, {{outSlot_, outName_}});
      ok_ = !result_.error;
    }
    files_.close(outSlot_);  // drops the new file of a failed run
    result_.written = ok_;
    return result_;
  }

 private:
  // The commissioning run knows a PlanetLine by "Planet Nam"; "Pl" first, as few lines begin so.
  static bool IsPlanetName(ReportLine line) {
    return IsKind(line, ReportLineKind::PlanetLine) && StartsPlanetName(line);
  }

  // Entered at the PlanetLine; leaves the cursor at the last record read, or at the end. Every
  // record is read once: the LocationLine is where the search for the BuLine starts, and the BuLine
  // is the first of the ship lines.
  void ProcessPlanet(RecordCursor& records) {
    records.Next();
    if (records.AtEnd()) return;  // the report ends after the PlanetLine
    location_.Set(ParseCoordinates(Coordinates(records.Line(), CoordinatesSpan::Commission)));

    // The BuLine, looked for from the LocationLine on, past the planet's block if need be.
    if (!records.SkipTo(ReportLineKind::BuLine)) return;
    if (ListsNoShips(records.Line(), columns_)) return;
    std::optional<ShipEntry> entry = ShipEntryOf(records.Line(), columns_);
    if (!entry) return;

    planetUnits_.clear();
    for (;;) {
      if (TakesSingleShipLines(entry->unit) && entry->count >= 2) {
        for (std::int64_t i = 0; ok_ && i < entry->count; ++i) Write(entry->unit, true);
      } else {
        Write(entry->unit, false);
      }
      if (!ok_) return;
      records.Next();
      if (records.AtEnd() || IsKind(records.Line(), ReportLineKind::ExLine)) return;
      entry = ShipEntryOf(records.Line(), columns_);
      if (!entry) return;  // a blank entry ends the planet, whatever follows
    }
  }

  void Write(UnitCode unit, bool singleShip) {
    planetUnits_.push_back(unit);
    location_.PutLine(orders_.Claim(kLongLineBytes), kTails[ToInt(unit)][singleShip],
                      kLongLineLength);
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
      Location().PutLine(orders_.Claim(length + 2), kTails[ToInt(unit)][TakesSingleShipLines(unit)],
                         length);
      if (!orders_.ok()) {
        Fail();
        return;
      }
      ++result_.shortLines;
    }
  }

  void Fail() {
    ok_ = false;
    result_.error = {outName_, files_.lastError()};
  }

  PlanetReport& report_;
  FileSlots& files_;
  int outSlot_;
  const std::string& outName_;
  ShipColumns columns_;
  const WalkProgress& progress_;
  // The order lines, collected and written in large blocks.
  BlockWriter orders_;
  // "c" and the coordinates of the planet being processed, as they begin each of its lines.
  Location location_;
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
                                       const std::string& outName, CommissionMode mode,
                                       const WalkProgress& progress) {
  return CommissionWalk(report, files, outSlot, outName, mode, progress).Run();
}

}  // namespace quorvane
