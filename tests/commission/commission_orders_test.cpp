/*
 * Checks WriteCommissionOrders byte for byte. Each case builds a report, stores it as "Planets" in
 * a fresh folder, opens it in slot 1 and the output in slot 2, runs the writer, and reads the
 * output back. The expected lines show two forms: planets before the last one with ships get long
 * lines carrying their coordinates, and the last such planet gets short lines without them. Lines
 * are cut or padded with spaces to 23 characters; the short starbase line is 24. Other tests cover
 * truncated reports, offsets past 16 bits and writes that fail on a full device.
 */
#include "commission/commission_orders.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/bytes.h"
#include "support/commission_example.h"
#include "support/devices.h"
#include "support/report_builder.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

using test::ReportBuilder;
using test::ReportText;

// The writer's result, plus the output's bytes read back after closing; bytes stays empty for a
// device.
struct Outcome {
  CommissionResult result;
  std::string bytes;
};

// Runs the walk on a report in a temporary folder, writing to `output` (a name in the folder or
// a device path).
Outcome Commission(const std::string& report, CommissionMode mode,
                   const std::string& output = "commish") {
  // A fresh folder per call, so no case sees another's files.
  test::TempDir dir;
  test::WriteFileBytes(dir / "Planets", report);
  FileSlots files(dir.path());
  // The opens are EXPECTs, so a failed open is recorded and the call still goes on.
  EXPECT_TRUE(files.openRecordFile(1, "Planets", kReportRecordLength, RecordAccess::kReadWrite));
  EXPECT_TRUE(files.openOutputFile(2, output));
  PlanetReport planets(files);
  // The output's slot and name are both passed on; the name is what a failed result reports as its
  // file.
  Outcome outcome{WriteCommissionOrders(planets, files, 2, output, mode), {}};
  // The output is read only after every slot has been closed.
  files.closeAll();
  // A path starting with '/' is taken as a device, whose bytes are not read back.
  if (output.front() != '/') outcome.bytes = test::ReadFileBytes(dir / output);  // not a device
  return outcome;
}

// Each line text with its CR LF.
std::string Lines(std::initializer_list<std::string> texts) {
  // Lines({"a","b"}) gives "a\r\nb\r\n", and no texts give "".
  std::string bytes;
  for (const std::string& text : texts) bytes += text + "\r\n";
  return bytes;
}

TEST(CommissionOrders, TheWorkedExampleGivesItsExactBytes) {
  const Outcome outcome = Commission(test::WorkedExampleReport(), CommissionMode::Docked);
  const std::string expected = test::WorkedExampleOrders();
  ASSERT_EQ(expected.size(), 126u);
  test::ExpectBytes(outcome.bytes, expected);
  EXPECT_TRUE(outcome.result.written);
  // Five lines, two of them in the short form.
  EXPECT_EQ(outcome.result.linesWritten, 5);
  EXPECT_EQ(outcome.result.shortLines, 2);
}

// The long lines of a planet at the builder's default coordinates (10,20), and the short line of
// the one-destroyer planet that closes most cases below.
const std::string kFleet1 = "c 10 20 f 1 \r \r \r \r q \r";
const std::string kFleet2 = "c 10 20 f 2 \r \r \r \r q \r";
const std::string kFleet3 = "c 10 20 f 3 \r \r \r \r q \r";
const std::string kFleet4 = "c 10 20 f 4 \r \r \r \r q \r";
const std::string kFleet5 = "c 10 20 f 5 \r \r \r \r q \r";
const std::string kFleet6 = "c 10 20 f 6 \r \r \r \r q \r";
// The digit after "f" is the ship type (de 1, cr 2, ba 3, sc 4, tr 5, ET 6, as the cases show). A
// single-ship line adds "1" and drops one "\r " to stay at 23 characters.
const std::string kSingle4 = "c 10 20 f 4 1 \r \r \r q \r";
const std::string kSingle6 = "c 10 20 f 6 1 \r \r \r q \r";
const std::string kStarbase = "c 10 20 b \r \r q \r      ";
const std::string kShortFleet1 = "c f 1 \r \r \r \r q \r      ";
const std::string kShortFleet2 = "c f 2 \r \r \r \r q \r      ";
const std::string kShortSingle4 = "c f 4 1 \r \r \r q \r      ";
const std::string kShortSingle6 = "c f 6 1 \r \r \r q \r      ";
// Thirteen spaces bring the short starbase line to 24 characters, not 23; the size check in the
// 16-bit test relies on this.
const std::string kShortStarbase = "c b \r \r q \r             ";

struct CommissionCase {
  const char* name;
  // Adds planets after the header that the test writes first.
  std::function<void(ReportBuilder&)> planets;
  CommissionMode mode;
  std::string expected;
};

// A last planet with one docked destroyer keeps the planets before it in their long form.
void Closing(ReportBuilder& report) {
  // Tail is the last planet with ships, so its destroyer gives the short line that closes most
  // expected outputs.
  report.planet("Tail").at(1, 2).docked(1, "de");
}

const CommissionCase kCases[] = {
    {"OtherTypesGiveOneLineWhateverTheCount",
     [](ReportBuilder& r) {
       // Five of each of four types give one line per type, and the count is not written.
       r.planet("A").docked(5, "de").docked(5, "cr").docked(5, "ba").docked(5, "tr");
       Closing(r);
     },
     CommissionMode::Docked, Lines({kFleet1, kFleet2, kFleet3, kFleet5, kShortFleet1})},
    {"ScoutsAndEtacsOfOneGiveAFleetLine",
     [](ReportBuilder& r) {
       r.planet("A").docked(1, "sc").docked(1, "ET");
       Closing(r);
     },
     CommissionMode::Docked, Lines({kFleet4, kFleet6, kShortFleet1})},
    {"ScoutsAndEtacsOfThreeGiveThreeSingleShipLines",
     [](ReportBuilder& r) {
       // Three scouts, then three etacs, give three single-ship lines each.
       r.planet("A").docked(3, "sc").docked(3, "ET");
       Closing(r);
     },
     CommissionMode::Docked,
     Lines({kSingle4, kSingle4, kSingle4, kSingle6, kSingle6, kSingle6, kShortFleet1})},
    {"AStarbaseGivesAStarbaseLine",
     [](ReportBuilder& r) {
       r.planet("A").docked(2, "st");
       Closing(r);
     },
     CommissionMode::Docked, Lines({kStarbase, kShortFleet1})},
    {"BuildingModeReadsTheBuildingColumn",
     [](ReportBuilder& r) {
       r.planet("A").building(2, "sc").building(1, "ba").docked(4, "tr");
       // In building mode, A's docked transports are ignored and Tail's building destroyer gives
       // the closing short line.
       r.planet("Tail").at(1, 2).building(1, "de");
     },
     CommissionMode::Building, Lines({kSingle4, kSingle4, kFleet3, kShortFleet1})},
    {"DockedModeReadsTheDockedColumn",
     [](ReportBuilder& r) {
       r.planet("A").building(2, "sc").building(1, "ba").docked(4, "tr");
       Closing(r);
     },
     CommissionMode::Docked, Lines({kFleet5, kShortFleet1})},
    {"ABlankEntryEndsThePlanet",
     [](ReportBuilder& r) {
       // The empty ship line ends A, so the cruiser line after it gives nothing.
       r.planet("A").docked(1, "de").shipLine(ReportText({})).shipLine(ReportText({{60, "  1cr"}}));
       Closing(r);
     },
     CommissionMode::Docked, Lines({kFleet1, kShortFleet1})},
    {"NoOnTheBuLineGivesNothingWhateverFollows",
     [](ReportBuilder& r) {
       // In docked mode neither A's building destroyer nor the later cruiser line gives a line;
       // only Tail's short line is written.
       r.planet("A").building(1, "de").shipLine(ReportText({{60, "  2cr"}}));
       Closing(r);
     },
     CommissionMode::Docked, Lines({kShortFleet1})},
    {"NoIsTestedOnTheBuLineOnly",
     [](ReportBuilder& r) {
       // "No" at columns 20-21 of a later line is read as a count in front of "de".
       r.planet("A").building(1, "cr").shipLine(ReportText({{20, "Node"}}));
       r.planet("Tail").at(1, 2).building(1, "de");
     },
     CommissionMode::Building, Lines({kFleet2, kFleet1, kShortFleet1})},
    {"ACoordinateOf0KeepsItsBlank",
     [](ReportBuilder& r) {
       // A coordinate of 0 is written as "0" with its blank, and two spaces pad the line to 23.
       r.planet("A").at(0, 0).docked(1, "cr");
       Closing(r);
     },
     CommissionMode::Docked, Lines({"c 0 0 f 2 \r \r \r \r q \r  ", kShortFleet1})},
    {"NoPlanetWithShipsGivesAnEmptyFile",
     [](ReportBuilder& r) {
       // Docked mode with no docked ships anywhere gives an empty file, and the result still
       // counts as written.
       r.planet("A");
       r.planet("B").building(3, "de");
     },
     CommissionMode::Docked, ""},
    {"OnlyTheFirstPlanetWithShipsIsAllShort",
     [](ReportBuilder& r) {
       // A is the only planet with docked ships, so all its lines are short; its two scouts give
       // two single lines.
       r.planet("A").docked(1, "cr").docked(2, "sc").docked(1, "st").docked(1, "ET");
       r.planet("B");
       r.planet("C").building(1, "ba");
     },
     CommissionMode::Docked,
     Lines({kShortFleet2, kShortSingle4, kShortSingle4, kShortStarbase, kShortSingle6})},
    {"LongCoordinatesAreCutAt23Characters",
     [](ReportBuilder& r) {
       r.planet("A").coordinates("(123,45)").docked(1, "de").docked(1, "st");
       r.planet("B").coordinates("(-5,-12)").docked(2, "sc");
       r.planet("C").coordinates("(-15,-27)").docked(1, "cr");
       Closing(r);
     },
     CommissionMode::Docked,
     Lines({"c 123 45 f 1 \r \r \r \r q ", "c 123 45 b \r \r q \r     ",
            // y is read from the two characters after the comma: "-1", then "-2".
            "c-5-1 f 4 1 \r \r \r q \r  ", "c-5-1 f 4 1 \r \r \r q \r  ",
            "c-15-2 f 2 \r \r \r \r q \r ", kShortFleet1})},
    {"OnlyPlanetNamLinesStartAPlanet",
     [](ReportBuilder& r) {
       // None of these lines starts a planet, so nothing is written.
       r.line("Planets: the Velthar Dominion");
       r.line("Location:           (10,20)");
       r.line("Building:                                                  1de");
       r.line("Exports: none");
     },
     CommissionMode::Docked, ""},
};

class CommissionTable : public ::testing::TestWithParam<CommissionCase> {};

TEST_P(CommissionTable, WritesExactlyTheseBytes) {
  ReportBuilder report;
  report.header();
  GetParam().planets(report);
  const Outcome outcome = Commission(report.bytes(), GetParam().mode);
  test::ExpectBytes(outcome.bytes, GetParam().expected);
  // Written holds for every case, the empty file included.
  EXPECT_TRUE(outcome.result.written);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommissionTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommissionOrders, ATruncatedReportEndsTheWalkCleanly) {
  ReportBuilder full;
  full.planet("A").docked(1, "cr");
  full.planet("B").docked(2, "sc");
  const std::vector<std::string> lines = full.lines();
  // The record index where B's block starts; firstLines(n) keeps the report's first n lines with
  // their CR LF.
  const std::int64_t b = full.planetRecord(1);
  auto firstLines = [&](std::int64_t count) {
    std::string bytes;
    for (std::int64_t i = 0; i < count; ++i) bytes += lines[static_cast<std::size_t>(i)] + "\r\n";
    return bytes;
  };
  // B's PlanetLine is the last record: A's lines are the last planet's, all short.
  EXPECT_EQ(Commission(firstLines(b), CommissionMode::Docked).bytes, Lines({kShortFleet2}));
  // B's LocationLine is the last record.
  EXPECT_EQ(Commission(firstLines(b + 1), CommissionMode::Docked).bytes, Lines({kShortFleet2}));
  // B's BuLine is the last record: its entry is written, then the walk ends.
  const Outcome atBuLine = Commission(firstLines(b + 6), CommissionMode::Docked);
  EXPECT_TRUE(atBuLine.result.written);
  // A is no longer the last planet with ships, so its cruiser takes the long form, and B's two
  // scouts give two short single lines.
  EXPECT_EQ(atBuLine.bytes, Lines({kFleet2, kShortSingle4, kShortSingle4}));
}

TEST(CommissionOrders, OffsetsBeyond16BitsLandOnTheLastPlanet) {
  // 1400 lines before the last planet's: the rewrite starts at byte 35000.
  ReportBuilder report;
  // Each planet gives one 25-byte long line, so 1400 of them put the last planet's line at byte
  // 35000, past 32767, the largest signed 16-bit value.
  for (int i = 0; i < 1400; ++i) report.planet("P" + std::to_string(i)).docked(1, "de");
  report.planet("Last").docked(1, "st");
  const Outcome outcome = Commission(report.bytes(), CommissionMode::Docked);
  EXPECT_TRUE(outcome.result.written);
  EXPECT_EQ(outcome.result.linesWritten, 1401);
  // 1400 long lines of 25 bytes, then the 26-byte short starbase line.
  ASSERT_EQ(outcome.bytes.size(), 1400u * 25 + 26);
  EXPECT_EQ(outcome.bytes.substr(0, 25), kFleet1 + "\r\n");
  EXPECT_EQ(outcome.bytes.substr(1399 * 25, 25), kFleet1 + "\r\n");
  EXPECT_EQ(outcome.bytes.substr(35000), kShortStarbase + "\r\n");
}

TEST(CommissionOrders, AFailedWriteIsReportedAsAFailure) {
  QV_SKIP_WITHOUT_DEV_FULL();
  ReportBuilder small;
  small.planet("A").docked(2, "sc");
  // A small report to the full device: not written, with the no-space error and the device path as
  // the file.
  const Outcome few = Commission(small.bytes(), CommissionMode::Docked, test::kDevFull);
  EXPECT_FALSE(few.result.written);
  EXPECT_EQ(few.result.error.code, std::errc::no_space_on_device);
  EXPECT_EQ(few.result.error.file, test::kDevFull);

  // Enough lines (300 KB) that writing fails during the walk, not only at the end.
  constexpr int kPlanets = 1000;
  ReportBuilder large;
  for (int i = 0; i < kPlanets; ++i) large.planet("P" + std::to_string(i)).docked(12, "ET");
  const Outcome many = Commission(large.bytes(), CommissionMode::Docked, test::kDevFull);
  EXPECT_FALSE(many.result.written);
  // The count stays below the lines a full write would reach, so the walk stops once writing
  // fails.
  EXPECT_LT(many.result.linesWritten, kPlanets * 12);
}

}  // namespace
}  // namespace quorvane
