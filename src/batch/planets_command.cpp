#include "batch/planets_command.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "manual/planet_walk.h"
#include "orders/unit_catalogue.h"
#include "platform/cp437.h"
#include "platform/write_all.h"
#include "report/planet_report.h"
#include "report/planet_rows.h"
#include "report/purchase_record.h"

namespace quorvane {
namespace {

// What the command writes, collected and written in large blocks: a planet's row is put together
// in place, without an allocation or a system call of its own.
class Output {
 public:
  explicit Output(int fd) : fd_(fd), buffer_(kBlock + kRoom) {}

  // Room for up to kRoom bytes at the end of what is collected; Advance says how many were used.
  char* Room() {
    if (used_ > kBlock) Flush();
    return buffer_.data() + used_;
  }
  void Advance(std::size_t n) { used_ += n; }

  void Put(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += kRoom) {
      const std::size_t n = std::min(bytes.size() - at, kRoom);
      std::memcpy(Room(), bytes.data() + at, n);
      Advance(n);
    }
  }
  void Put(char c) {
    *Room() = c;
    Advance(1);
  }
  void Number(std::int64_t value) {
    char* room = Room();
    Advance(static_cast<std::size_t>(std::to_chars(room, room + kRoom, value).ptr - room));
  }
  void Boolean(bool value) { Put(value ? std::string_view("true") : std::string_view("false")); }

  // Code page 437 text as UTF-8; `quote` is written twice, as the format escapes it, and in JSON
  // a backslash is escaped too. Every byte has a glyph at or above the blank, so no control
  // character is ever written.
  void Text(std::string_view cp437, bool json) {
    for (const char byte : cp437) {
      const auto b = static_cast<std::uint8_t>(byte);
      if (b == '"') {
        Put(json ? std::string_view("\\\"") : std::string_view("\"\""));
      } else if (b == '\\' && json) {
        Put(std::string_view("\\\\"));
      } else if (b > ' ' && b < 0x7F) {
        Put(byte);  // printable ASCII is its own glyph
      } else {
        Advance(Cp437ToUtf8(b, Room()));
      }
    }
  }

  // Writes what is collected; false once a write has failed, with error() saying why.
  bool Flush() {
    if (error_ == 0 && used_ > 0) {
      error_ = WriteAll(fd_, std::string_view(buffer_.data(), used_));
    }
    used_ = 0;
    return error_ == 0;
  }
  std::error_code error() const { return {error_, std::generic_category()}; }

 private:
  static constexpr std::size_t kBlock = std::size_t{256} * 1024;
  static constexpr std::size_t kRoom = 64;  // a number, a glyph or an escape at most

  int fd_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  int error_ = 0;
};

// The units of the purchase record in catalogue order, with the names the columns and keys use.
struct PurchaseUnit {
  UnitCode code;
  std::string_view name;
};
constexpr std::array<PurchaseUnit, kUnitCatalogue.size()> kPurchaseUnits{{
    {UnitCode::Destroyer, "destroyer"},
    {UnitCode::Cruiser, "cruiser"},
    {UnitCode::Battleship, "battleship"},
    {UnitCode::Scout, "scout"},
    {UnitCode::Transport, "transport"},
    {UnitCode::Etac, "etac"},
    {UnitCode::Starbase, "starbase"},
    {UnitCode::Army, "army"},
    {UnitCode::Battery, "battery"},
}};
static_assert([] {
  for (std::size_t i = 0; i < kPurchaseUnits.size(); ++i) {
    if (kPurchaseUnits[i].code != kUnitCatalogue[i].code) return false;
  }
  return true;
}());

// What the planet orders screen shows as the planet's credits when it arrives there.
std::int64_t SpendableCredits(const PlanetRow& row) {
  return ArrivalCreditsOf(row.credits.View(), row.planetFigure.View(), row.starbase,
                          row.hasPurchaseLine ? row.purchaseLine.View() : std::string_view{})
      .Number();
}

std::string_view StoredRecord(const PlanetRow& row) {
  const std::string_view line = row.purchaseLine.View();
  return row.hasPurchaseLine && HasPurchaseRecord(line) ? line : std::string_view{};
}

class CsvTable {
 public:
  explicit CsvTable(Output& out) : out_(out) {}

  void Begin() {
    out_.Put(
        "name,location,planet_figure,location_figure,third_line_figure,available_credits,"
        "spendable_credits,armies,starbase,building,docked");
    for (const PurchaseUnit& unit : kPurchaseUnits) {
      for (std::string_view column : {"_quantity", "_credits", "_permanent"}) {
        out_.Put(',');
        out_.Put(unit.name);
        out_.Put(column);
      }
    }
    out_.Put(",credits_used,starting_credits\r\n");
  }

  void Row(const PlanetRow& row) {
    Text(row.name.View());
    out_.Put(',');
    Text(row.location.View());
    for (const std::int64_t figure :
         {row.PlanetFigureNumber(), row.locationFigure, row.thirdLineFigure, row.availableCredits,
          SpendableCredits(row), row.armies}) {
      out_.Put(',');
      out_.Number(figure);
    }
    out_.Put(',');
    out_.Boolean(row.starbase);
    Ships(row.building);
    Ships(row.docked);
    const std::string_view record = StoredRecord(row);
    if (record.empty()) {
      out_.Put(kNoPurchases);
      return;
    }
    for (const PurchaseUnit& unit : kPurchaseUnits) Unit(record, unit.code);
    out_.Put(',');
    out_.Number(CreditsUsedOf(record));
    out_.Put(',');
    out_.Number(StartingCreditsOf(record));
    out_.Put(kLineEnd);
  }

  void End() {}

 private:
  // Quoted when it holds a comma or a quote (no line break can come from the report).
  void Text(std::string_view cp437) {
    const bool quoted = cp437.find_first_of(",\"") != std::string_view::npos;
    if (quoted) out_.Put('"');
    out_.Text(cp437, false);
    if (quoted) out_.Put('"');
  }

  static constexpr std::string_view kLineEnd = "\r\n";
  // The purchase columns of a planet without a stored record: all empty.
  static constexpr std::string_view kNoPurchases = ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,\r\n";
  static_assert(kNoPurchases.size() == kPurchaseUnits.size() * 3 + 2 + kLineEnd.size());

  // The quantity, credits and mark of a unit; three empty fields when it is not bought.
  void Unit(std::string_view record, UnitCode unit) {
    if (const std::optional<UnitPurchaseFigures> bought =
            UnitPurchaseFiguresOf(PurchaseField(record, ToInt(unit)))) {
      out_.Put(',');
      out_.Number(bought->quantity);
      out_.Put(',');
      out_.Number(bought->Credits());
      out_.Put(',');
      out_.Boolean(bought->permanent);
      return;
    }
    out_.Put(std::string_view(",,,"));
  }

  // The entries of a column as "de:2 cr:1": type code and count.
  void Ships(const std::vector<ShipEntry>& ships) {
    out_.Put(',');
    for (std::size_t i = 0; i < ships.size(); ++i) {
      if (i > 0) out_.Put(' ');
      out_.Put(TypeCodeOf(ships[i].unit));
      out_.Put(':');
      out_.Number(ships[i].count);
    }
  }

  Output& out_;
};

class JsonTable {
 public:
  explicit JsonTable(Output& out) : out_(out) {}

  void Begin() { out_.Put('['); }

  void Row(const PlanetRow& row) {
    out_.Put(first_ ? "\n" : ",\n");
    first_ = false;
    Open();
    Key("name");
    String(row.name.View());
    Key("location");
    String(row.location.View());
    Number("planet_figure", row.PlanetFigureNumber());
    Number("location_figure", row.locationFigure);
    Number("third_line_figure", row.thirdLineFigure);
    Number("available_credits", row.availableCredits);
    Number("spendable_credits", SpendableCredits(row));
    Number("armies", row.armies);
    Key("starbase");
    out_.Boolean(row.starbase);
    Ships("building", row.building);
    Ships("docked", row.docked);
    Purchases(StoredRecord(row));
    Close();
  }

  void End() { out_.Put(first_ ? "]\n" : "\n]\n"); }

 private:
  // Every key but the first of an object comes after a comma.
  void Key(std::string_view key) {
    if (!objectStart_) out_.Put(',');
    objectStart_ = false;
    out_.Put('"');
    out_.Put(key);
    out_.Put("\":");
  }
  void Open() {
    out_.Put('{');
    objectStart_ = true;
  }
  void Close() {
    out_.Put('}');
    objectStart_ = false;
  }
  void String(std::string_view cp437) {
    out_.Put('"');
    out_.Text(cp437, true);
    out_.Put('"');
  }
  void Number(std::string_view key, std::int64_t value) {
    Key(key);
    out_.Number(value);
  }

  void Ships(std::string_view key, const std::vector<ShipEntry>& ships) {
    Key(key);
    out_.Put('[');
    for (std::size_t i = 0; i < ships.size(); ++i) {
      if (i > 0) out_.Put(',');
      Open();
      Number("unit_code", ToInt(ships[i].unit));
      Key("type");
      String(TypeCodeOf(ships[i].unit));
      Number("count", ships[i].count);
      Close();
    }
    out_.Put(']');
  }

  // The stored PurchaseRecord: each unit bought, the credits used and the starting credits; null
  // when the planet has none.
  void Purchases(std::string_view record) {
    Key("purchases");
    if (record.empty()) {
      out_.Put("null");
      return;
    }
    Open();
    Key("units");
    out_.Put('[');
    bool firstUnit = true;
    for (const PurchaseUnit& unit : kPurchaseUnits) {
      const std::optional<UnitPurchaseFigures> bought =
          UnitPurchaseFiguresOf(PurchaseField(record, ToInt(unit.code)));
      if (!bought) continue;
      if (!firstUnit) out_.Put(',');
      firstUnit = false;
      Open();
      Key("unit");
      String(unit.name);
      Number("unit_code", ToInt(unit.code));
      Number("quantity", bought->quantity);
      Number("credits", bought->Credits());
      Key("permanent");
      out_.Boolean(bought->permanent);
      Close();
    }
    out_.Put(']');
    Number("credits_used", CreditsUsedOf(record));
    Number("starting_credits", StartingCreditsOf(record));
    Close();
  }

  Output& out_;
  bool first_ = true;
  bool objectStart_ = true;
};

template <typename Table>
void WriteTable(PlanetReport& report, Output& out) {
  Table table(out);
  table.Begin();
  PlanetRows rows(report);
  PlanetRow row;
  while (rows.Next(row)) table.Row(row);
  table.End();
}

}  // namespace

BatchOutcome ListPlanets(FileSlots& files, const PlanetsCommand& command, int out) {
  if (std::optional<BatchOutcome> refusal = OpenReportForCommand(files, command.report)) {
    return *refusal;
  }
  PlanetReport report(files, PlanetReport::kSlot);
  Output output(out);
  if (command.format == PlanetsFormat::kJson) {
    WriteTable<JsonTable>(report, output);
  } else {
    WriteTable<CsvTable>(report, output);
  }
  files.closeAll();
  if (!output.Flush()) {
    return {kExitFileFailed, "quorvane: cannot write standard output: " + output.error().message()};
  }
  return {kExitSuccess, {}};
}

BatchOutcome RunBatchCommand(FileSlots& files, const PlanetsCommand& command) {
  return ListPlanets(files, command, STDOUT_FILENO);
}

}  // namespace quorvane
