#include "batch/planets_command.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "manual/purchase_state.h"
#include "orders/unit_catalogue.h"
#include "platform/cp437.h"
#include "platform/write_all.h"
#include "report/number.h"
#include "report/planet_report.h"
#include "report/planet_rows.h"
#include "report/purchase_record.h"
#include "report/report_line.h"
#include "report/ship_entry.h"

namespace quorvane {
namespace {

// What the command writes, collected and written in large blocks. A row is put together in place
// at a cursor: Room gives where the next bytes go with room for kRoom of them, Room(at) keeps what
// was written up to `at` and gives room again, and Done keeps what was written. No allocation,
// call or system call of its own per field or row.
class Output {
 public:
  // The most a writer puts between two calls: a row's fixed fields, one ship entry, or the
  // purchases and the row's end.
  static constexpr std::size_t kRoom = 4096;

  explicit Output(int fd)
      : fd_(fd), buffer_(kBlock + kRoom), at_(buffer_.data()), full_(buffer_.data() + kBlock) {}

  char* Room() {
    if (at_ > full_) [[unlikely]]
      Flush();
    return at_;
  }
  char* Room(char* at) {
    at_ = at;
    return Room();
  }
  void Done(char* at) { at_ = at; }

  // Writes what is collected; false once a write has failed, with error() saying why.
  bool Flush() {
    const std::string_view collected(buffer_.data(),
                                     static_cast<std::size_t>(at_ - buffer_.data()));
    if (error_ == 0 && !collected.empty()) error_ = WriteAll(fd_, collected);
    at_ = buffer_.data();
    return error_ == 0;
  }
  std::error_code error() const { return {error_, std::generic_category()}; }

 private:
  static constexpr std::size_t kBlock = std::size_t{256} * 1024;

  int fd_;
  std::vector<char> buffer_;
  char* at_;
  char* full_;  // past it, the next Room writes the block out
  int error_ = 0;
};

// The writers below put bytes at a cursor with room enough and return the cursor after them.
template <std::size_t N>
char* Put(char* at, const char (&text)[N]) {
  std::memcpy(at, text, N - 1);  // a fixed size: a few moves, no call
  return at + (N - 1);
}
char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}
char* Put(char* at, char c) {
  *at = c;
  return at + 1;
}
char* PutBoolean(char* at, bool value) {
  return value ? Put(at, "true") : Put(at, "false");
}

// What a byte of report text asks of the writers: printable ASCII but the quote, the backslash
// and the comma asks nothing; any other byte is written as its glyph's UTF-8.
enum ByteNeeds : std::uint8_t { kGlyph = 1, kQuote = 2, kBackslash = 4, kComma = 8 };
constexpr std::array<std::uint8_t, 256> kByteNeeds = [] {
  std::array<std::uint8_t, 256> needs{};
  for (std::size_t b = 0; b < needs.size(); ++b) {
    if (b < ' ' || b >= 0x7F) needs[b] = kGlyph;
  }
  needs['"'] = kQuote;
  needs['\\'] = kBackslash;
  needs[','] = kComma;
  return needs;
}();
unsigned NeedsOf(std::string_view cp437) {
  unsigned needs = 0;
  for (const char byte : cp437) needs |= kByteNeeds[static_cast<std::uint8_t>(byte)];
  return needs;
}

// Code page 437 text as UTF-8 (at most 3 bytes a byte); the quote is written twice, as the format
// escapes it, and in JSON a backslash is escaped too. Every byte has a glyph at or above the
// blank, so no control character is ever written.
char* PutGlyphs(char* at, std::string_view cp437, bool json) {
  for (const char byte : cp437) {
    const auto b = static_cast<std::uint8_t>(byte);
    if (b == '"') {
      at = json ? Put(at, "\\\"") : Put(at, "\"\"");
    } else if (b == '\\' && json) {
      at = Put(at, "\\\\");
    } else if (b > ' ' && b < 0x7F) {
      *at++ = byte;  // printable ASCII is its own glyph
    } else {
      at += Cp437ToUtf8(b, at);
    }
  }
  return at;
}

// A row's text, copied at its field's fixed size when no byte of it needs anything: the bytes
// copied past its end are written over by what follows.
template <std::size_t N>
char* PutPlain(char* at, const RowField<N>& text) {
  std::memcpy(at, text.View().data(), RowField<N>::Padding());
  return at + text.View().size();
}

// A field of CSV text: quoted when it holds a comma or a quote (no line break can come from the
// report).
template <std::size_t N>
char* PutCsvText(char* at, const RowField<N>& text) {
  const unsigned needs = NeedsOf(text.View());
  const bool quoted = (needs & (kQuote | kComma)) != 0;
  if (quoted) *at++ = '"';
  at = (needs & (kGlyph | kQuote)) == 0 ? PutPlain(at, text) : PutGlyphs(at, text.View(), false);
  if (quoted) *at++ = '"';
  return at;
}

// A JSON string.
template <std::size_t N>
char* PutJsonText(char* at, const RowField<N>& text) {
  *at++ = '"';
  const unsigned needs = NeedsOf(text.View());
  at = (needs & (kGlyph | kQuote | kBackslash)) == 0 ? PutPlain(at, text)
                                                     : PutGlyphs(at, text.View(), true);
  *at++ = '"';
  return at;
}

// A ship entry's type code.
char* PutTypeCode(char* at, UnitCode unit) {
  std::memcpy(at, TypeCodeOf(unit).data(), 2);  // every unit a ship entry holds has one
  return at + 2;
}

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

// What the planet orders screen shows as credits: the right-most 4 characters of the value's
// digits, read as a number. Values of up to 4 characters are themselves.
std::int64_t Shown(std::int64_t value) {
  if (value >= -999 && value <= 9999) return value;
  return ShownCredits(value).Number();
}

// The readings below are inlined into the rows, as the walk's steps are: each is taken for every
// planet or purchase, and a call costs about as much as the reading.

// The planet's stored PurchaseRecord: its PurchaseLine when that holds one (columns 50-53 not all
// blank), otherwise empty.
[[gnu::always_inline]] inline std::string_view StoredRecord(const PlanetRow& row) {
  if (!row.hasPurchaseLine) return {};
  // HasPurchaseRecord, on the whole line the row holds.
  const std::string_view line = row.purchaseLine.View();
  return Field(line, 50, 4) != "    " ? line : std::string_view{};
}

// What the planet orders screen shows as the planet's credits when it arrives there: with a
// stored record, its starting credits less the credits used (both whole fields); otherwise the
// CreditsLine's credits, held to the planet figure less one unless the planet has a starbase.
// Blanks count for nothing wherever they stand, so the credits' number is the one the row holds.
[[gnu::always_inline]] inline std::int64_t SpendableCredits(const PlanetRow& row,
                                                            std::string_view record) {
  if (!record.empty()) {
    return Shown(WholeNumberOfWidth<7>(Field(record, 71, 7)) -
                 WholeNumberOfWidth<7>(Field(record, 50, 7)));
  }
  const std::int64_t figure = row.PlanetFigureNumber();
  if (row.availableCredits >= figure && !row.starbase) return Shown(figure - 1);
  return row.availableCredits;
}

// One unit's purchase in a stored record, read in place.
struct Bought {
  bool any = false;  // false for a blank field: nothing of the unit is bought
  std::int64_t quantity = 0;
  std::int64_t credits = 0;
  bool permanent = false;
};
[[gnu::always_inline]] inline Bought BoughtOf(std::string_view record, UnitCode unit) {
  const std::string_view field = Field(record, kPurchaseFieldWidth * ToInt(unit) - 6, 7);
  if (field == "       ") return {};  // the whole line is held, so the field has its 7 characters
  const std::int64_t quantity = WholeNumberOfWidth<4>(Field(field, 3, 4));
  return {.any = true,
          .quantity = quantity,
          .credits = WholeNumberOfWidth<2>(Field(field, 1, 2)) * quantity,
          .permanent = Field(field, 7, 1) == "P"};
}

// Characters 1-4 of field 8 and field 11 of a stored record.
std::int64_t CreditsUsed(std::string_view record) {
  return WholeNumberOfWidth<4>(Field(record, 50, 4));
}
std::int64_t StartingCredits(std::string_view record) {
  return WholeNumberOfWidth<7>(Field(record, 71, 7));
}

class CsvTable {
 public:
  explicit CsvTable(Output& out) : out_(out) {}

  void Begin() {
    std::string header =
        "name,location,planet_figure,location_figure,third_line_figure,available_credits,"
        "spendable_credits,armies,starbase,building,docked";
    for (const PurchaseUnit& unit : kPurchaseUnits) {
      for (std::string_view column : {"_quantity", "_credits", "_permanent"}) {
        header += ',';
        header += unit.name;
        header += column;
      }
    }
    header += ",credits_used,starting_credits\r\n";
    static_assert(Output::kRoom >= 1024, "the header fits");
    out_.Done(Put(out_.Room(), header));
  }

  void Row(const PlanetRow& row) {
    const std::string_view record = StoredRecord(row);
    char* at = out_.Room();
    at = PutCsvText(at, row.name);
    *at++ = ',';
    at = PutCsvText(at, row.location);
    at = PutDecimal(Put(at, ','), row.PlanetFigureNumber());
    at = PutDecimal(Put(at, ','), row.locationFigure);
    at = PutDecimal(Put(at, ','), row.thirdLineFigure);
    at = PutDecimal(Put(at, ','), row.availableCredits);
    at = PutDecimal(Put(at, ','), SpendableCredits(row, record));
    at = PutDecimal(Put(at, ','), row.armies);
    *at++ = ',';
    at = PutBoolean(at, row.starbase);
    at = Ships(at, row.building);
    at = Ships(at, row.docked);
    at = out_.Room(at);
    if (record.empty()) {
      out_.Done(Put(at, ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,\r\n"));
      return;
    }
    for (const PurchaseUnit& unit : kPurchaseUnits) {
      const Bought bought = BoughtOf(record, unit.code);
      if (!bought.any) {
        at = Put(at, ",,,");
        continue;
      }
      *at++ = ',';
      at = PutDecimal(at, bought.quantity);
      *at++ = ',';
      at = PutDecimal(at, bought.credits);
      *at++ = ',';
      at = PutBoolean(at, bought.permanent);
    }
    *at++ = ',';
    at = PutDecimal(at, CreditsUsed(record));
    *at++ = ',';
    at = PutDecimal(at, StartingCredits(record));
    out_.Done(Put(at, "\r\n"));
  }

  void End() {}

 private:
  // The entries of a column as "de:2 cr:1": type code and count.
  char* Ships(char* at, const std::vector<ShipEntry>& ships) {
    *at++ = ',';
    for (std::size_t i = 0; i < ships.size(); ++i) {
      at = out_.Room(at);
      *at = ' ';
      at += i > 0 ? 1 : 0;  // the blank between entries, written always and kept after the first
      at = PutTypeCode(at, ships[i].unit);
      *at++ = ':';
      at = PutDecimal(at, ships[i].count);
    }
    return at;
  }

  Output& out_;
};

class JsonTable {
 public:
  explicit JsonTable(Output& out) : out_(out) {
    for (std::size_t i = 0; i < kPurchaseUnits.size(); ++i) {
      unitOpen_[i] = std::string(R"({"unit":")") + std::string(kPurchaseUnits[i].name) +
                     R"(","unit_code":)" + std::to_string(ToInt(kPurchaseUnits[i].code)) +
                     R"(,"quantity":)";
    }
  }

  void Begin() { out_.Done(Put(out_.Room(), '[')); }

  void Row(const PlanetRow& row) {
    const std::string_view record = StoredRecord(row);
    char* at = out_.Room();
    at = first_ ? Put(at, "\n") : Put(at, ",\n");
    first_ = false;
    at = Put(at, R"({"name":)");
    at = PutJsonText(at, row.name);
    at = Put(at, R"(,"location":)");
    at = PutJsonText(at, row.location);
    at = Put(at, R"(,"planet_figure":)");
    at = PutDecimal(at, row.PlanetFigureNumber());
    at = Put(at, R"(,"location_figure":)");
    at = PutDecimal(at, row.locationFigure);
    at = Put(at, R"(,"third_line_figure":)");
    at = PutDecimal(at, row.thirdLineFigure);
    at = Put(at, R"(,"available_credits":)");
    at = PutDecimal(at, row.availableCredits);
    at = Put(at, R"(,"spendable_credits":)");
    at = PutDecimal(at, SpendableCredits(row, record));
    at = Put(at, R"(,"armies":)");
    at = PutDecimal(at, row.armies);
    at = Put(at, R"(,"starbase":)");
    at = PutBoolean(at, row.starbase);
    at = Put(at, R"(,"building":[)");
    at = Ships(at, row.building);
    at = Put(at, R"(],"docked":[)");
    at = Ships(at, row.docked);
    at = Put(out_.Room(at), R"(],"purchases":)");
    at = Purchases(at, record);
    out_.Done(Put(at, '}'));
  }

  void End() { out_.Done(first_ ? Put(out_.Room(), "]\n") : Put(out_.Room(), "\n]\n")); }

 private:
  char* Ships(char* at, const std::vector<ShipEntry>& ships) {
    for (std::size_t i = 0; i < ships.size(); ++i) {
      at = out_.Room(at);
      *at = ',';
      at += i > 0 ? 1 : 0;  // the comma between entries, written always and kept after the first
      at = Put(at, R"({"unit_code":)");
      at = PutDecimal(at, ToInt(ships[i].unit));
      at = Put(at, R"(,"type":")");
      at = PutTypeCode(at, ships[i].unit);
      at = Put(at, R"(","count":)");
      at = PutDecimal(at, ships[i].count);
      *at++ = '}';
    }
    return at;
  }

  // The stored PurchaseRecord: each unit bought, the credits used and the starting credits; null
  // when the planet has none.
  char* Purchases(char* at, std::string_view record) {
    if (record.empty()) return Put(at, "null");
    at = Put(at, R"({"units":[)");
    bool firstUnit = true;
    for (std::size_t i = 0; i < kPurchaseUnits.size(); ++i) {
      const Bought bought = BoughtOf(record, kPurchaseUnits[i].code);
      if (!bought.any) continue;
      if (!firstUnit) *at++ = ',';
      firstUnit = false;
      at = Put(at, unitOpen_[i]);
      at = PutDecimal(at, bought.quantity);
      at = Put(at, R"(,"credits":)");
      at = PutDecimal(at, bought.credits);
      at = Put(at, R"(,"permanent":)");
      at = PutBoolean(at, bought.permanent);
      *at++ = '}';
    }
    at = Put(at, R"(],"credits_used":)");
    at = PutDecimal(at, CreditsUsed(record));
    at = Put(at, R"(,"starting_credits":)");
    at = PutDecimal(at, StartingCredits(record));
    return Put(at, '}');
  }

  Output& out_;
  // Each unit's object up to its quantity: {"unit":"destroyer","unit_code":1,"quantity":
  std::array<std::string, kPurchaseUnits.size()> unitOpen_;
  bool first_ = true;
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
