/*
 * Checks the record reader over a report of fixed records, each an 87-character line and CR LF,
 * and the scans built on it. ReadLine numbers records from 1; reading past the last returns an
 * empty line and sets the end state, which Rewind clears, and each scan leaves the report rewound.
 * WriteLine replaces bytes in place within one line. The generated and sample reports are then
 * walked as the flows walk them: read each record until the end state, read the fixed records
 * after each PlanetLine, then jump to its PurchaseLine.
 */
#include "report/planet_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "generator/report_generator.h"
#include "report/number.h"
#include "report/purchase_record.h"
#include "report/ship_entry.h"
#include "support/bytes.h"
#include "support/report_builder.h"
#include "support/report_file.h"

namespace quorvane {
namespace {

using test::ReportBuilder;
using test::ReportFile;
using test::ReportText;

// Ends every line with CR LF, as each report record ends.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Reading record 2 of two does not set the end state; asking for record 3 does.
TEST(PlanetReport, ReadsRecordsAndSetsTheEndStatePastTheLast) {
  ReportFile file(Lines({ReportText({{1, "Header"}}), ReportText({{1, "Planet Name: Vega"}})}));
  PlanetReport& report = file.report();
  EXPECT_EQ(report.RecordCount(), 2);
  EXPECT_EQ(report.ReadLine(2), ReportText({{1, "Planet Name: Vega"}}));
  EXPECT_FALSE(report.AtEnd());
  EXPECT_EQ(report.ReadLine(3), "");
  EXPECT_TRUE(report.AtEnd());
  report.Rewind();
  EXPECT_FALSE(report.AtEnd());
  EXPECT_EQ(report.ReadLine(1), ReportText({{1, "Header"}}));
}

// A trailing piece without CR LF still counts as a record and reads padded with blanks, like the
// full ReportText line.
TEST(PlanetReport, AShortLastRecordReadsPaddedWithBlanks) {
  std::string bytes = Lines({ReportText({{1, "Header"}})}) + "Exports: ore";  // no CR LF either
  ReportFile file(bytes);
  EXPECT_EQ(file.report().RecordCount(), 2);
  EXPECT_EQ(file.report().ReadLine(2), ReportText({{1, "Exports: ore"}}));
  EXPECT_FALSE(file.report().AtEnd());
  EXPECT_EQ(file.report().ReadLine(3), "");
  EXPECT_TRUE(file.report().AtEnd());
}

// Bytes from 170 up in steps of 3, plus NUL, ESC, CR and LF inside the line, must come back
// unchanged, so a record is never split or converted.
TEST(PlanetReport, CarriesEveryByteValueUnchanged) {
  std::string line(kReportLineLength, ' ');
  for (int i = 0; i < kReportLineLength; ++i) line[i] = static_cast<char>((i * 3 + 170) % 256);
  line[0] = '\0';
  line[5] = '\x1b';
  line[6] = '\r';
  line[7] = '\n';
  ReportFile file(Lines({line}));
  EXPECT_TRUE(test::BytesMatch(file.report().ReadLine(1), line));
}

// 77 '#' and "tail" fill columns 1 to 81; the 73 'x' written replace columns 1 to 73 only.
// readBefore, taken before the write, already shows it, since the line read views the report's own
// bytes.
TEST(PlanetReport, WriteLineChangesOnlyTheColumnsItReplaces) {
  ReportBuilder builder;
  builder.planet("Vega").purchase(std::string(77, '#') + "tail");  // columns 78-81 hold "tail"
  const std::string before = builder.bytes();
  ReportFile file(before);
  const auto purchaseLine = FindPurchaseLine(file.report(), 1);
  ASSERT_TRUE(purchaseLine);
  const ReportLine readBefore = file.report().ReadLine(*purchaseLine);
  const std::string record(73, 'x');
  ASSERT_TRUE(file.report().WriteLine(*purchaseLine, record));
  EXPECT_EQ(readBefore.substr(0, 81), record + "####tail");  // the line read shows the write

  std::string expected = before;
  // Records are numbered from 1, so record n starts (n - 1) record lengths into the file.
  expected.replace(static_cast<std::size_t>((*purchaseLine - 1) * kReportRecordLength), 73, record);
  test::ExpectBytes(file.bytes(), expected);
  EXPECT_EQ(file.report().ReadLine(*purchaseLine).substr(0, 81), record + "####tail");
}

// A 90-byte write is cut at the 87-character line so CR LF stays; the last record holds only the 5
// bytes of "short", so a longer write is refused rather than growing the file, while exactly 5
// bytes fit.
TEST(PlanetReport, WriteLineNeverTouchesTheLineEndNorExtendsTheFile) {
  const std::string line = ReportText({{1, "Header"}});
  ReportFile file(Lines({line}) + "short");
  EXPECT_TRUE(file.report().WriteLine(1, std::string(90, 'y')));  // cut at 87
  EXPECT_FALSE(file.report().WriteLine(2, "longer than five"));   // the record holds 5 bytes
  EXPECT_FALSE(file.report().WriteLine(3, "x"));
  test::ExpectBytes(file.bytes(), std::string(87, 'y') + "\r\nshort");
  EXPECT_TRUE(file.report().WriteLine(2, "SHORT"));  // ends exactly at the end of the file
  test::ExpectBytes(file.bytes(), std::string(87, 'y') + "\r\nSHORT");
}

// Numbers whose byte offset would overflow 64 bits must read as past the end instead of wrapping
// onto a real record, and no write may land; the bytes stay unchanged.
TEST(PlanetReport, AbsurdRecordNumbersReadAsPastTheEnd) {
  ReportBuilder builder;
  builder.planet("Vega").docked(1, "cr");
  const std::string bytes = builder.bytes();
  ReportFile file(bytes);
  PlanetReport& report = file.report();
  constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max();
  for (const std::int64_t n : {kLast, kLast - 5, kLast / kReportRecordLength + 2}) {
    EXPECT_FALSE(report.WriteLine(n, "x")) << n;
    EXPECT_FALSE(FindPurchaseLine(report, n)) << n;
    EXPECT_FALSE(ScanForStarbase(report, n)) << n;
    EXPECT_FALSE(report.AtEnd()) << n;  // each scan rewound the report
    EXPECT_EQ(report.ReadLine(n), "") << n;
    EXPECT_TRUE(report.AtEnd()) << n;
    report.Rewind();
  }
  test::ExpectBytes(file.bytes(), bytes);
}

TEST(FindPurchaseLine, StartsTheSearchAtPPlus6) {
  // An "Ex" line at P + 5 is not the end of the ships section.
  const std::string bytes = Lines({
      ReportText({{1, "Planet Name: Vega"}}),  // P = 1
      ReportText({{1, "Location:"}}), ReportText({{1, "Population"}}), ReportText({{1, "Points"}}),
      ReportText({{1, "Surface Forces:"}}), ReportText({{1, "Exports: early"}}),  // P + 5
      ReportText({{1, "Building:"}}),                                             // P + 6
      ReportText({}),                      // P + 7: the PurchaseLine
      ReportText({{1, "Exports: none"}}),  // P + 8
  });
  ReportFile file(bytes);
  // Starting at P + 6 passes over the Ex line at P + 5; the first Ex line met is record 9, and the
  // PurchaseLine is the record just before it.
  EXPECT_EQ(FindPurchaseLine(file.report(), 1), 8);
}

TEST(FindPurchaseLine, FindsEachBlockOfABuiltReport) {
  ReportBuilder builder;
  builder.header();
  builder.planet("Vega").continuation(ReportText({{22, "ground"}})).docked(1, "cr").docked(2, "sc");
  builder.line("--------");
  builder.planet("Rigel");
  ReportFile file(builder.bytes());
  const auto lines = builder.lines();
  for (std::size_t i = 0; i < 2; ++i) {
    const std::int64_t p = builder.planetRecord(i);
    const auto e1 = FindPurchaseLine(file.report(), p);
    ASSERT_TRUE(e1) << "planet " << i;
    // lines counts from 0, so lines[*e1] is the record after the PurchaseLine, which must be the
    // ExLine.
    EXPECT_EQ(KindOf(lines[static_cast<std::size_t>(*e1)]), ReportLineKind::ExLine);
  }
}

// Rigel's block has no Ex line, so the search runs off the end; the report must still come back
// rewound, with record 1 readable.
TEST(FindPurchaseLine, ATruncatedBlockHasNoPurchaseLineAndTheReportIsRewound) {
  ReportBuilder builder;
  builder.planet("Vega").docked(3, "de");
  builder.planet("Rigel").docked(1, "ba").withoutExLine();
  ReportFile file(builder.bytes());
  EXPECT_TRUE(FindPurchaseLine(file.report(), builder.planetRecord(0)));
  EXPECT_FALSE(FindPurchaseLine(file.report(), builder.planetRecord(1)));
  EXPECT_FALSE(file.report().AtEnd());
  EXPECT_EQ(KindOf(file.report().ReadLine(1)), ReportLineKind::PlanetLine);
}

// Only the first SuLine after the planet is read: "star" from column 62 does not count, from
// column 75 it does.
TEST(ScanForStarbase, ReadsTheFirstSuLineAfterThePlanet) {
  ReportBuilder builder;
  builder.planet("Vega").starbase();
  builder.planet("Rigel").starbaseText(62, "star");
  builder.planet("Deneb").starbaseText(75, "star");
  ReportFile file(builder.bytes());
  EXPECT_TRUE(ScanForStarbase(file.report(), builder.planetRecord(0)));
  EXPECT_FALSE(ScanForStarbase(file.report(), builder.planetRecord(1)));
  EXPECT_TRUE(ScanForStarbase(file.report(), builder.planetRecord(2)));
}

// The report ends before any SuLine, so there is no starbase and the report is left rewound.
TEST(ScanForStarbase, AbsentWhenTheReportEndsFirst) {
  ReportFile file(Lines({ReportText({{1, "Planet Name: Vega"}}), ReportText({{1, "Location:"}})}));
  EXPECT_FALSE(ScanForStarbase(file.report(), 1));
  EXPECT_FALSE(file.report().AtEnd());
}

// Walks back to the nearest PlanetLine at or before the record; from 0 or inside the header the
// answer is 1, and from past the end it is the last planet.
TEST(FindPlanetLineBackward, FindsTheNearestPlanetLineOrAnswers1) {
  ReportBuilder builder;
  builder.header();  // records 1-3
  builder.planet("Vega");
  builder.planet("Rigel");
  ReportFile file(builder.bytes());
  const std::int64_t vega = builder.planetRecord(0);
  const std::int64_t rigel = builder.planetRecord(1);
  EXPECT_EQ(FindPlanetLineBackward(file.report(), 2), 1);  // before the first planet
  EXPECT_EQ(FindPlanetLineBackward(file.report(), vega), vega);
  EXPECT_EQ(FindPlanetLineBackward(file.report(), rigel - 1), vega);
  EXPECT_EQ(FindPlanetLineBackward(file.report(), rigel + 3), rigel);
  EXPECT_EQ(FindPlanetLineBackward(file.report(), 100000), rigel);  // past the end
  EXPECT_EQ(FindPlanetLineBackward(file.report(), 0), 1);
}

// Reads a whole report as the flows do and checks every planet block against what was meant.
void ExpectBlocksRead(std::string_view bytes, const std::vector<bench::PlanetSpec>& planets) {
  ReportFile file(bytes);
  PlanetReport& report = file.report();
  std::size_t planet = 0;
  // Each PlanetLine takes the next planned spec in order; the loop stops only at the end state.
  for (std::int64_t r = 1;; ++r) {
    const ReportLine line = report.ReadLine(r);
    if (report.AtEnd()) break;
    if (KindOf(line) != ReportLineKind::PlanetLine) continue;
    ASSERT_LT(planet, planets.size());
    const bench::PlanetSpec& want = planets[planet++];
    SCOPED_TRACE(want.name);
    EXPECT_TRUE(StartsPlanetName(line));
    EXPECT_EQ(WholeNumberOf(PlanetFigure(line, PlanetFigureSpan::OrdersScreen)), want.planetFigure);
    EXPECT_EQ(WholeNumberOf(PlanetFigure(line, PlanetFigureSpan::OrdersFile)), want.planetFigure);
    EXPECT_EQ(ScanForStarbase(report, r), want.starbase);

    // The block layout the flows rely on: location at r + 1, growth at r + 2, credits at r + 3,
    // SuLine at r + 4, then one ContinuationLine per note.
    const ReportLine location = report.ReadLine(r + 1);
    const CoordinatePair xy{want.x, want.y};
    EXPECT_EQ(ParseCoordinates(Coordinates(location, CoordinatesSpan::OrdersFile)), xy);
    EXPECT_EQ(ParseCoordinates(Coordinates(location, CoordinatesSpan::Commission)), xy);
    EXPECT_EQ(LocationKey(location).front(), '(');
    EXPECT_EQ(WholeNumberOf(LocationFigure(location)), want.locationFigure);
    EXPECT_EQ(WholeNumberOf(ThirdLineFigure(report.ReadLine(r + 2))), want.growth);
    const ReportLine credits = report.ReadLine(r + 3);
    EXPECT_TRUE(HasCreditsLabel(credits));
    EXPECT_EQ(AvailableCreditsNumber(credits), want.credits);
    const ReportLine su = report.ReadLine(r + 4);
    EXPECT_EQ(KindOf(su), ReportLineKind::SuLine);
    EXPECT_EQ(ArmyCount(su), want.armies.value_or(0));
    EXPECT_EQ(StarbaseMarker(su, StarbaseRule::QuickBuild), want.starbase);
    for (std::size_t i = 0; i < want.notes.size(); ++i) {
      EXPECT_EQ(KindOf(report.ReadLine(r + 5 + static_cast<std::int64_t>(i))),
                ReportLineKind::ContinuationLine);
    }

    // The BuLine follows the notes; building and docked ships sit in their own columns, one ship
    // per record from the BuLine down.
    const std::int64_t bu = r + 5 + static_cast<std::int64_t>(want.notes.size());
    const ReportLine buLine = report.ReadLine(bu);
    EXPECT_EQ(KindOf(buLine), ReportLineKind::BuLine);
    EXPECT_EQ(ListsNoShips(buLine, kBuildingColumns), want.building.empty());
    EXPECT_EQ(ListsNoShips(buLine, kDockedColumns), want.docked.empty());
    for (const auto& [ships, columns] :
         {std::pair{&want.building, kBuildingColumns}, std::pair{&want.docked, kDockedColumns}}) {
      for (std::size_t i = 0; i < ships->size(); ++i) {
        const auto entry = ShipEntryOf(report.ReadLine(bu + static_cast<std::int64_t>(i)), columns);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->unit, *UnitOfTypeCode((*ships)[i].code));
        EXPECT_EQ(entry->count, (*ships)[i].count);
      }
    }

    const auto purchaseLine = FindPurchaseLine(report, r);
    ASSERT_TRUE(purchaseLine);
    // The ship rows take as many records as the longer list, and one even with no ships: with 3
    // building and 1 docked the PurchaseLine is bu + 3.
    const std::size_t rows = std::max<std::size_t>({want.building.size(), want.docked.size(), 1});
    EXPECT_EQ(*purchaseLine, bu + static_cast<std::int64_t>(rows));
    const auto record = PurchaseRecordOf(report.ReadLine(*purchaseLine));
    EXPECT_EQ(record.has_value(), !want.purchase.empty());
    if (record) {
      EXPECT_EQ(record->StartingCredits(), bench::SpendableCredits(want));
      std::int64_t used = 0;
      // The credits of each unit the record holds must add up to CreditsUsed and stay within the
      // starting credits.
      for (int code : {1, 2, 3, 4, 5, 6, 7, 9, 10}) {
        if (const auto unit = record->Unit(static_cast<UnitCode>(code))) used += unit->Credits();
      }
      EXPECT_EQ(record->CreditsUsed(), used);
      EXPECT_LE(used, record->StartingCredits());
    }
    // With the loop's ++r the walk resumes at the record after the PurchaseLine.
    r = *purchaseLine;
  }
  EXPECT_EQ(planet, planets.size());
}

TEST(GeneratedReport, IsReadBackWholeBlockByBlock) {
  // 300 planets from seed 7, whose bytes must be whole records.
  const bench::GeneratedReport generated = bench::GenerateReport(300, 7);
  ASSERT_EQ(generated.bytes.size() % kReportRecordLength, 0u);
  ExpectBlocksRead(generated.bytes, generated.planets);
}

// Looking for PlanetLines through runs of records finds the same records as reading them one by
// one, across the reader's blocks.
TEST(GeneratedReport, RecordRunsFindEveryPlanetLine) {
  const bench::GeneratedReport generated = bench::GenerateReport(3000, 3);
  ReportFile file(generated.bytes);
  PlanetReport& report = file.report();
  const auto isPlanetLine = [](ReportLine line) {
    return KindOf(line) == ReportLineKind::PlanetLine;
  };
  std::vector<std::int64_t> oneByOne;
  for (std::int64_t n = 1;; ++n) {
    const ReportLine line = report.ReadLine(n);
    if (report.AtEnd()) break;
    if (isPlanetLine(line)) oneByOne.push_back(n);
  }
  report.Rewind();
  std::vector<std::int64_t> byRuns;
  // ReadRecords gives whole records from n on and RecordsBefore counts those before the first
  // PlanetLine; a run without one moves n past it, otherwise the PlanetLine at n is kept and the
  // search resumes after it.
  for (std::int64_t n = 1;;) {
    const std::string_view run = report.ReadRecords(n);
    if (report.AtEnd()) break;
    const std::size_t before = RecordsBefore(run, isPlanetLine);
    n += static_cast<std::int64_t>(before);
    if (before * kReportRecordLength == run.size()) continue;
    // The record picked out of the run must equal ReadLine of the same number, so run offsets and
    // record numbers agree.
    EXPECT_EQ(RecordOf(run, before), report.ReadLine(n));
    byRuns.push_back(n++);
  }
  EXPECT_EQ(oneByOne.size(), 3000u);
  EXPECT_EQ(byRuns, oneByOne);
}

// The same seed must give the same bytes and another seed others; each kind counted below must
// occur at least once, and all seven ship codes appear.
TEST(GeneratedReport, IsTheSameForTheSameSeedAndHasTheVarietyOfARealTurn) {
  const bench::GeneratedReport a = bench::GenerateReport(200, 42);
  EXPECT_EQ(a.bytes, bench::GenerateReport(200, 42).bytes);
  EXPECT_NE(a.bytes, bench::GenerateReport(200, 43).bytes);
  int starbases = 0, capped = 0, purchases = 0, permanent = 0, noneBuilding = 0, noneDocked = 0;
  int oneDigit = 0, withoutArmies = 0, severalShips = 0;
  std::set<std::string> codes;
  for (const bench::PlanetSpec& p : a.planets) {
    starbases += p.starbase;
    capped += !p.starbase && p.credits >= p.planetFigure;
    purchases += !p.purchase.empty();
    permanent += p.purchase.find('P') != std::string::npos;
    noneBuilding += p.building.empty();
    noneDocked += p.docked.empty();
    oneDigit += p.x < 10 || p.y < 10;
    withoutArmies += !p.armies;
    for (const auto* ships : {&p.building, &p.docked}) {
      for (const bench::ShipSpec& s : *ships) {
        codes.insert(s.code);
        severalShips += s.count > 1;
      }
    }
  }
  for (int count : {starbases, capped, purchases, permanent, noneBuilding, noneDocked, oneDigit,
                    withoutArmies, severalShips}) {
    EXPECT_GT(count, 0);
  }
  EXPECT_EQ(codes, (std::set<std::string>{"de", "cr", "ba", "sc", "tr", "ET", "st"}));
}

// The sample must be whole records, each 87 characters followed by CR LF.
TEST(SampleReport, EveryLineIs87CharactersAndEveryBlockIsFound) {
  const char* source = std::getenv("QUORVANE_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string bytes = test::ReadFileBytes(std::filesystem::path(source) / "examples/Planets");
  ASSERT_FALSE(bytes.empty());
  ASSERT_EQ(bytes.size() % kReportRecordLength, 0u);
  for (std::size_t at = 0; at < bytes.size(); at += kReportRecordLength) {
    EXPECT_EQ(bytes.substr(at + kReportLineLength, 2), "\r\n") << "record at byte " << at;
  }

  ReportFile file(bytes);
  PlanetReport& report = file.report();
  int planets = 0, withRecord = 0, permanent = 0, capped = 0;
  for (std::int64_t r = 1;; ++r) {
    const std::string line(report.ReadLine(r));  // kept while the scans below read on
    if (report.AtEnd()) break;
    if (KindOf(line) != ReportLineKind::PlanetLine) continue;
    ++planets;
    const bool starbase = ScanForStarbase(report, r);
    const std::int64_t figure = WholeNumberOf(PlanetFigure(line, PlanetFigureSpan::OrdersScreen));
    EXPECT_EQ(figure, WholeNumberOf(PlanetFigure(line, PlanetFigureSpan::OrdersFile)));
    // Capped means no starbase and credits, read at r + 3, reaching the planet figure.
    capped += !starbase && AvailableCreditsNumber(report.ReadLine(r + 3)) >= figure;
    const auto purchaseLine = FindPurchaseLine(report, r);
    ASSERT_TRUE(purchaseLine) << line;
    if (const auto record = PurchaseRecordOf(report.ReadLine(*purchaseLine))) {
      ++withRecord;
      for (int code : {1, 2, 3, 4, 5, 6, 7, 9, 10}) {
        const auto unit = record->Unit(static_cast<UnitCode>(code));
        permanent += unit && unit->permanent;
      }
    }
    r = *purchaseLine;
  }
  // The sample holds 8 to 12 planets, with at least one purchase record, one permanent unit and
  // one capped planet.
  EXPECT_GE(planets, 8);
  EXPECT_LE(planets, 12);
  EXPECT_GE(withRecord, 1);
  EXPECT_GE(permanent, 1);
  EXPECT_GE(capped, 1);
}

}  // namespace
}  // namespace quorvane
