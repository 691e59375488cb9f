// The planets command as a script runs it: its table parsed back as CSV (RFC 4180, by a strict
// reader) and as JSON (by a real parser), and every field compared with what the reader and the
// planet orders screen's walk make of the same report.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "batch/planets_command.h"
#include "generator/report_generator.h"
#include "manual/planet_walk.h"
#include "manual/purchase_state.h"
#include "platform/cp437.h"
#include "report/number.h"
#include "report/planet_report.h"
#include "report/purchase_record.h"
#include "report/report_line.h"
#include "report/ship_entry.h"
#include "support/bytes.h"
#include "support/child_process.h"
#include "support/csv_reader.h"
#include "support/devices.h"
#include "support/folder_snapshot.h"
#include "support/report_builder.h"
#include "support/report_file.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Puts the program name in front as argv[0] and runs the built binary with the folder as its
// working directory, so relative names like "Planets" resolve inside the temporary folder.
test::ChildRun Quorvane(const fs::path& dir, std::vector<std::string> args) {
  args.insert(args.begin(), "quorvane");
  return test::RunChild(QUORVANE_BINARY, args, {.workDir = dir});
}

// One planet as the reader's fields and the screen's walk give it, in the table's words.
struct Expected {
  std::string name, location;
  // All figures are whole numbers read from the report's lines; spendable alone comes from the
  // screen's purchase state after the stored record is loaded.
  std::int64_t planetFigure, locationFigure, thirdLineFigure, availableCredits, spendable, armies;
  bool starbase;
  std::string building, docked;  // "de:2 cr:1"
  // Empty when the planet's purchase line holds no record. The CSV then leaves every purchase
  // column blank, and the JSON gives null.
  std::optional<PurchaseRecord> purchases;
};

// Joins code:count pairs with single spaces in the generator's order: {de,2},{cr,1} gives "de:2
// cr:1", and an empty list gives "".
std::string ShipsOf(const std::vector<bench::ShipSpec>& ships) {
  std::string text;
  for (const bench::ShipSpec& ship : ships) {
    text += (text.empty() ? "" : " ") + ship.code + ":" + std::to_string(ship.count);
  }
  return text;
}

// Each planet of a generated report: its block read field by field from the report's own lines,
// the ships as the generator listed them, and the credits the planet orders screen shows on
// arriving there (its walk, then the stored record loaded).
std::vector<Expected> ExpectedPlanets(const bench::GeneratedReport& generated) {
  // The file object owns the bytes and the report read from them; report and walk refer into it,
  // so it must outlive the loop.
  test::ReportFile file(generated.bytes);
  PlanetReport& report = file.report();
  PlanetWalk walk(report);
  std::vector<Expected> planets;
  // p is the record index of the current planet block's first line.
  std::int64_t p = 4;  // after the header
  for (const bench::PlanetSpec& made : generated.planets) {
    // The walk and the generator's list must line up one to one, in the same order; the stop and
    // its purchase line are used without a check.
    const std::optional<PlanetStop> stop = walk.NextStop();
    // Starts from the credits the walk worked out for this stop; LoadPurchases then lays the
    // stored record over them, as the screen does on arrival.
    PurchaseState shown = FreshPurchases(stop->spendableCredits, stop->startingCredits);
    const std::string purchaseLine(report.ReadLine(*stop->purchaseLine));
    LoadPurchases(shown, purchaseLine);
    // The block's first five lines sit at fixed offsets from p: planet, location, third line,
    // credits, and the line giving armies and the starbase marker.
    const std::string planetLine(report.ReadLine(p));
    const std::string locationLine(report.ReadLine(p + 1));
    const std::string thirdLine(report.ReadLine(p + 2));
    const std::string creditsLine(report.ReadLine(p + 3));
    const std::string suLine(report.ReadLine(p + 4));
    planets.push_back({
        .name = Cp437ToUtf8(PlanetName(planetLine)),
        .location = std::string(WithoutBlanksAround(LocationKey(locationLine))),
        .planetFigure = WholeNumberOf(PlanetFigure(planetLine, PlanetFigureSpan::OrdersScreen)),
        .locationFigure = WholeNumberOf(LocationFigure(locationLine)),
        .thirdLineFigure = WholeNumberOf(ThirdLineFigure(thirdLine)),
        .availableCredits = AvailableCreditsNumber(creditsLine),
        .spendable = shown.Spendable(),
        .armies = ArmyCount(suLine),
        .starbase = StarbaseMarker(suLine, StarbaseRule::OrdersScreen),
        .building = ShipsOf(made.building),
        .docked = ShipsOf(made.docked),
        .purchases = PurchaseRecordOf(purchaseLine),
    });
    // Blocks differ in length with their ship lines, so the next start is re-anchored on this
    // block's purchase line each time rather than stepped by a fixed count.
    p = *stop->purchaseLine + 3;  // the "Ex" line, the rule between blocks, the next block
  }
  return planets;
}

// kUnits and kUnitCodes are parallel arrays, with index u naming the same unit in both. Nine units
// times three columns give the 27 per-unit CSV columns, and this order is the one the JSON units
// list must follow.
const char* const kUnits[] = {"destroyer", "cruiser",  "battleship", "scout",  "transport",
                              "etac",      "starbase", "army",       "battery"};
constexpr UnitCode kUnitCodes[] = {UnitCode::Destroyer, UnitCode::Cruiser,   UnitCode::Battleship,
                                   UnitCode::Scout,     UnitCode::Transport, UnitCode::Etac,
                                   UnitCode::Starbase,  UnitCode::Army,      UnitCode::Battery};

// Decimal text as the CSV writes it, for example -5 gives "-5".
std::string Number(std::int64_t n) {
  return std::to_string(n);
}
// Lowercase words, matching both the CSV text and JSON's literals.
std::string Boolean(bool b) {
  return b ? "true" : "false";
}

// Columns are looked up by header name with at(), so a missing column throws and fails the test
// instead of comparing as empty.
void ExpectCsvRow(const std::map<std::string, std::string>& row, const Expected& planet) {
  EXPECT_EQ(row.at("name"), planet.name);
  EXPECT_EQ(row.at("location"), planet.location);
  EXPECT_EQ(row.at("planet_figure"), Number(planet.planetFigure));
  EXPECT_EQ(row.at("location_figure"), Number(planet.locationFigure));
  EXPECT_EQ(row.at("third_line_figure"), Number(planet.thirdLineFigure));
  EXPECT_EQ(row.at("available_credits"), Number(planet.availableCredits));
  EXPECT_EQ(row.at("spendable_credits"), Number(planet.spendable));
  EXPECT_EQ(row.at("armies"), Number(planet.armies));
  EXPECT_EQ(row.at("starbase"), Boolean(planet.starbase));
  EXPECT_EQ(row.at("building"), planet.building);
  EXPECT_EQ(row.at("docked"), planet.docked);
  for (std::size_t u = 0; u < std::size(kUnits); ++u) {
    const std::string unit = kUnits[u];
    SCOPED_TRACE(unit);
    // A unit's three columns are blank both when the planet has no record and when the record
    // holds nothing for that unit.
    const std::optional<UnitPurchase> bought =
        planet.purchases ? planet.purchases->Unit(kUnitCodes[u]) : std::nullopt;
    EXPECT_EQ(row.at(unit + "_quantity"), bought ? Number(bought->QuantityNumber()) : "");
    EXPECT_EQ(row.at(unit + "_credits"), bought ? Number(bought->Credits()) : "");
    EXPECT_EQ(row.at(unit + "_permanent"), bought ? Boolean(bought->permanent) : "");
  }
  // The two totals are blank only when there is no record at all.
  EXPECT_EQ(row.at("credits_used"),
            planet.purchases ? Number(planet.purchases->CreditsUsed()) : "");
  EXPECT_EQ(row.at("starting_credits"),
            planet.purchases ? Number(planet.purchases->StartingCredits()) : "");
}

// Rebuilds the "code:count" text from the JSON list so it meets the same string the CSV check
// uses. Each entry's unit_code must also equal the code UnitOfTypeCode gives for its type.
void ExpectJsonShips(const json& ships, const std::string& expected) {
  std::string text;
  for (const json& ship : ships) {
    const std::string type = ship.at("type");
    EXPECT_EQ(ship.at("unit_code"), ToInt(*UnitOfTypeCode(type)));
    text += (text.empty() ? "" : " ") + type + ":" + Number(ship.at("count"));
  }
  EXPECT_EQ(text, expected);
}

void ExpectJsonObject(const json& object, const Expected& planet) {
  // Exactly the eleven table fields plus "purchases", so any extra key fails.
  EXPECT_EQ(object.size(), 12u);
  EXPECT_EQ(object.at("name"), planet.name);
  EXPECT_EQ(object.at("location"), planet.location);
  EXPECT_EQ(object.at("planet_figure"), planet.planetFigure);
  EXPECT_EQ(object.at("location_figure"), planet.locationFigure);
  EXPECT_EQ(object.at("third_line_figure"), planet.thirdLineFigure);
  EXPECT_EQ(object.at("available_credits"), planet.availableCredits);
  EXPECT_EQ(object.at("spendable_credits"), planet.spendable);
  EXPECT_EQ(object.at("armies"), planet.armies);
  EXPECT_EQ(object.at("starbase"), planet.starbase);
  ExpectJsonShips(object.at("building"), planet.building);
  ExpectJsonShips(object.at("docked"), planet.docked);
  const json& purchases = object.at("purchases");
  // Without a record, purchases must be JSON null and nothing more is checked.
  if (!planet.purchases) {
    EXPECT_TRUE(purchases.is_null());
    return;
  }
  EXPECT_EQ(purchases.at("credits_used"), planet.purchases->CreditsUsed());
  EXPECT_EQ(purchases.at("starting_credits"), planet.purchases->StartingCredits());
  // The JSON units list holds only the units bought, in kUnits order, so the k-th bought unit must
  // be entry k.
  std::size_t listed = 0;
  for (std::size_t u = 0; u < std::size(kUnits); ++u) {
    const std::optional<UnitPurchase> bought = planet.purchases->Unit(kUnitCodes[u]);
    if (!bought) continue;
    // Asserted before indexing, so a short list stops the check instead of reading past its end.
    ASSERT_LT(listed, purchases.at("units").size());
    const json& unit = purchases.at("units")[listed++];
    EXPECT_EQ(unit.at("unit"), kUnits[u]);
    EXPECT_EQ(unit.at("unit_code"), ToInt(kUnitCodes[u]));
    EXPECT_EQ(unit.at("quantity"), bought->QuantityNumber());
    EXPECT_EQ(unit.at("credits"), bought->Credits());
    EXPECT_EQ(unit.at("permanent"), bought->permanent);
  }
  // No entries beyond those bought.
  EXPECT_EQ(purchases.at("units").size(), listed);
}

// The CSV's records as maps from the header's names.
std::vector<std::map<std::string, std::string>> CsvRows(const std::string& text) {
  // Record 0 is the header; an empty result fails but still returns no rows.
  const std::vector<test::CsvRecord> records = test::ReadCsv(text);
  EXPECT_FALSE(records.empty());
  std::vector<std::map<std::string, std::string>> rows;
  for (std::size_t r = 1; r < records.size(); ++r) {
    std::map<std::string, std::string> row;
    // Each field is keyed by the header name at the same position.
    for (std::size_t f = 0; f < records[0].size(); ++f) row[records[0][f]] = records[r][f];
    rows.push_back(std::move(row));
  }
  return rows;
}

// The parameter is the generator's purchasesEverywhere option; the two runs are named
// PurchasesEverywhere and SomePurchases.
class PlanetsOfGeneratedReports : public ::testing::TestWithParam<bool> {};

TEST_P(PlanetsOfGeneratedReports, CsvAndJsonMatchTheReader) {
  const bench::GeneratedReport generated =
      bench::GenerateReport(400, 17, {.purchasesEverywhere = GetParam()});
  const std::vector<Expected> planets = ExpectedPlanets(generated);
  test::TempDir dir;
  // Stored under the default name, so the first run needs no --report.
  test::WriteFileBytes(dir / "Planets", generated.bytes);

  const test::ChildRun csv = Quorvane(dir.path(), {"planets"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.err, "");
  const auto rows = CsvRows(csv.out);
  ASSERT_EQ(rows.size(), planets.size());
  // 11 planet columns, 27 unit columns and 2 totals, 40 in all.
  EXPECT_EQ(rows[0].size(), 11u + 27u + 2u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(planets[i].name + " #" + std::to_string(i));
    ExpectCsvRow(rows[i], planets[i]);
  }

  // "JSON" here and "json" elsewhere, so the format value is matched without regard to case.
  const test::ChildRun js = Quorvane(dir.path(), {"planets", "--format", "JSON"});
  ASSERT_EQ(js.status, 0) << js.err;
  const json table = json::parse(js.out);
  ASSERT_TRUE(table.is_array());
  ASSERT_EQ(table.size(), planets.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(planets[i].name + " #" + std::to_string(i));
    ExpectJsonObject(table[i], planets[i]);
  }
  // Both runs leave the report byte for byte as it was.
  test::ExpectFileBytes(dir / "Planets", generated.bytes);
}

INSTANTIATE_TEST_SUITE_P(Planets, PlanetsOfGeneratedReports, ::testing::Bool(),
                         [](const auto& info) {
                           return std::string(info.param ? "PurchasesEverywhere" : "SomePurchases");
                         });

// Names with commas, quotes, a backslash and code page 437 letters come out as UTF-8 text,
// quoted and escaped as each format needs, and read back as they were.
TEST(Planets, OddNamesReadBackAsTheyStand) {
  // Each pair holds the name's bytes as they go into the report and the UTF-8 text both formats
  // must give back.
  const std::vector<std::pair<std::string, std::string>> names = {
      {"Comma, Inc", "Comma, Inc"},   {"\"Quoted\" Rest", "\"Quoted\" Rest"},
      {"Back\\slash", "Back\\slash"}, {"\x8E\x84\xE1 \x82t\xE9", "Ääß étΘ"},
      {"\x0D\x07\x1B", "♪•←"},
  };
  test::ReportBuilder r;
  r.header();
  // Every planet gets the same location with a comma and quotes, so the location column's quoting
  // is exercised too.
  for (const auto& [cp437, utf8] : names) r.planet(cp437).coordinates("(1,\"2\")");
  test::TempDir dir;
  test::WriteFileBytes(dir / "turn.rpt", r.bytes());

  // The file is "turn.rpt" but is named "TURN.RPT" here and "turn.rpt" below; both runs succeeding
  // shows the report name is found under either spelling.
  const test::ChildRun csv = Quorvane(dir.path(), {"planets", "--report", "TURN.RPT"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  const auto rows = CsvRows(csv.out);
  const test::ChildRun js =
      Quorvane(dir.path(), {"planets", "--report", "turn.rpt", "--format", "json"});
  ASSERT_EQ(js.status, 0) << js.err;
  const json table = json::parse(js.out);
  ASSERT_EQ(rows.size(), names.size());
  ASSERT_EQ(table.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(rows[i].at("name"), names[i].second);
    EXPECT_EQ(table[i].at("name"), names[i].second);
    EXPECT_EQ(rows[i].at("location"), "(1,\"2\")");
    EXPECT_EQ(table[i].at("location"), "(1,\"2\")");
  }
}

// With only a header, the CSV is exactly one record, the header row, and the JSON is [].
TEST(Planets, AReportWithoutPlanetsIsAHeaderOrAnEmptyArray) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "Planets", test::ReportBuilder().header().bytes());
  const test::ChildRun csv = Quorvane(dir.path(), {"planets"});
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(test::ReadCsv(csv.out).size(), 1u);
  const test::ChildRun js = Quorvane(dir.path(), {"planets", "--format", "json"});
  EXPECT_EQ(js.status, 0);
  EXPECT_EQ(json::parse(js.out), json::array());
}

// The refusals and statuses of the other commands, and nothing changed.
TEST(Planets, RefusesAsTheOtherCommandsDo) {
  struct Case {
    // Any non-empty value writes an 87-character line ending in LF alone as "Planets".
    std::string report;  // "" for none
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // No file gives status 1; a present file with --report naming a missing one also gives 1; an
  // unknown format value or option gives usage status 2.
  const Case cases[] = {
      {"", {"planets"}, 1, "quorvane: cannot read \"Planets\": No such file or directory\n"},
      {" ",
       {"planets", "--report", "x"},
       1,
       "quorvane: cannot read \"x\": No such file or directory\n"},
      {"", {"planets", "--format", "xml"}, 2, ""},
      {"", {"planets", "--out", "table"}, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    test::TempDir dir;
    if (!c.report.empty()) test::WriteFileBytes(dir / "Planets", std::string(87, 'x') + "\n");
    const test::Folder before = test::Snapshot(dir.path());
    const test::ChildRun run = Quorvane(dir.path(), c.args);
    EXPECT_EQ(run.status, c.status);
    // The error text is compared exactly only where a case gives one; status 2 need only point to
    // the command's help.
    if (!c.err.empty()) {
      EXPECT_EQ(run.err, c.err);
    }
    if (c.status == 2) {
      EXPECT_NE(run.err.find("quorvane planets --help"), std::string::npos) << run.err;
    }
    // A refusal prints nothing and leaves the folder's snapshot unchanged.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(test::Snapshot(dir.path()), before);
  }
  // A file that exists but whose line ends in LF alone is refused with a message naming the CR LF
  // rule.
  test::TempDir dir;
  test::WriteFileBytes(dir / "Planets", std::string(87, 'x') + "\n");
  EXPECT_EQ(Quorvane(dir.path(), {"planets"}).err,
            "quorvane: \"Planets\" is not a planet report: its lines do not end in CR LF\n");
}

TEST(Planets, HelpNamesTheOptionsAndTheDefaults) {
  test::TempDir dir;
  EXPECT_NE(Quorvane(dir.path(), {"--help"}).out.find("planets"), std::string::npos);
  const test::ChildRun help = Quorvane(dir.path(), {"planets", "--help"});
  EXPECT_EQ(help.status, 0);
  // Each option appears with its default, "=Planets" and "=csv".
  for (const char* option : {"--report", "=Planets", "--format", "csv", "json", "=csv"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  // Asking for help creates nothing in the folder.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(Planets, AFailedWriteToStandardOutputIsNamed) {
  QV_SKIP_WITHOUT_DEV_FULL();
  test::TempDir dir;
  test::WriteFileBytes(dir / "Planets", bench::GenerateReport(50, 3).bytes);
  // Opens the full device and passes its descriptor to ListPlanets as standard output, so the
  // table's write fails with no space left.
  const int full = ::open(test::kDevFull, O_WRONLY);
  ASSERT_GE(full, 0);
  FileSlots files(dir.path());
  const BatchOutcome outcome = ListPlanets(files, {.report = "Planets"}, full);
  ::close(full);
  // The failure maps to kExitFileFailed, and the line names standard output with the system's
  // error text.
  EXPECT_EQ(outcome.status, kExitFileFailed);
  EXPECT_EQ(outcome.line, "quorvane: cannot write standard output: No space left on device");
  // Even after the failed write, every slot from 1 up is closed.
  for (int slot = 1; slot < FileSlots::kSlotCount; ++slot) EXPECT_FALSE(files.isOpen(slot));
}

}  // namespace
}  // namespace quorvane
