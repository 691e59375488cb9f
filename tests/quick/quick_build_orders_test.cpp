// The quick build's walk over whole reports: which records it reads for each planet, and the
// exact orders file it writes.

#include "quick/quick_build_orders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/quick_build_example.h"
#include "support/report_builder.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

using test::OrderEntries;
using test::ReportBuilder;
using test::ReportText;

// The report open in slot 1 and the orders file in slot 2, as the flow leaves them.
class QuickBuildWalk : public ::testing::Test {
 protected:
  // Writes the bytes to a file named Planets, opens it as fixed-length records in slot 1 and
  // "build" as output in slot 2, runs the walk and returns what build holds. The result stays in
  // the fixture so tests can check its entry count and compaction flag, and Planets is read back
  // to show the walk never wrote to it.
  std::string Orders(const std::string& reportBytes, const QuickBuildOptions& options) {
    test::WriteFileBytes(dir / "Planets", reportBytes);
    FileSlots files(dir.path());
    EXPECT_TRUE(files.openRecordFile(1, "Planets", kReportRecordLength, RecordAccess::kRead));
    EXPECT_TRUE(files.openOutputFile(2, "build"));
    PlanetReport report(files);
    OrdersFile orders(files, 2, "build");
    result = WriteQuickBuildOrders(report, orders, options);
    EXPECT_FALSE(result.error) << result.error.code.message();
    // Both files are closed before either is read back, so the bytes compared are those the closed
    // files hold.
    files.closeAll();
    EXPECT_EQ(test::ReadFileBytes(dir / "Planets"), reportBytes);  // only read
    return test::ReadFileBytes(dir / "build");
  }

  test::TempDir dir;
  OrdersFileResult result;
};

// Keeps the unit and cost of the menu position and sets only the two answers.
QuickBuildOptions Options(int menuPosition, bool extraArmies, int maxArmies) {
  QuickBuildOptions options = OptionsForMenuPosition(menuPosition);
  options.extraArmies = extraArmies;
  options.maxArmies = maxArmies;
  return options;
}
// Positions on the unit menu: 3 is Battleship at 45, 8 is Army at 2.
constexpr int kBattleshipPosition = 3;
constexpr int kArmyPosition = 8;

TEST_F(QuickBuildWalk, SampleReport) {
  // The sample report is found under examples/Planets in the source tree, so the test needs
  // QUORVANE_SOURCE_DIR set.
  const char* source = std::getenv("QUORVANE_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string sample =
      test::ReadFileBytes(std::filesystem::path(source) / "examples" / "Planets");
  ASSERT_FALSE(sample.empty());

  test::ExpectBytes(Orders(sample, Options(kBattleshipPosition, true, 20)),
                    test::SampleReportBattleshipOrders());
  EXPECT_EQ(result.entries, 9);

  // The same sample with extra armies off writes seven battleship entries.
  test::ExpectBytes(
      Orders(sample, Options(kBattleshipPosition, false, 0)),
      OrderEntries({"B 12 34 I 3 2 0", "B 47 3 I 3 1 0", "B 9 81 I 3 6 0", "B 88 12 I 3 3 0",
                    "B 21 9 I 3 1 0", "B 54 40 I 3 4", "B 99 2 I 3 1"}));

  // Army orders at a cap of 100 armies a planet.
  test::ExpectBytes(
      Orders(sample, Options(kArmyPosition, true, 100)),
      OrderEntries({"B 12 34 I 9 48", "B 5 7 I 9 19", "B 47 3 I 9 31", "B 66 66 I 9 15",
                    "B 88 12 I 9 40 0", "B 21 9 I 9 29", "B 54 40 I 9 70 0", "B 99 2 I 9 22"}));
}

// All three have 200 credits against a planet figure of 100. Only A's starbase lifts the cap, so
// its 200 credits buy 4 battleships at 45; B, whose text starts at 62, and C, with only "star" at
// 63, are held to the 100, which buys 2.
TEST_F(QuickBuildWalk, OnlyTheWordStarbaseFromColumn63LiftsTheCap) {
  ReportBuilder report;
  report.header();
  report.planet("A").at(1, 2).planetFigure(100).locationFigure(100).credits(200).starbase();
  report.planet("B").at(3, 4).planetFigure(100).locationFigure(100).credits(200).starbaseText(
      62, "starbase");
  report.planet("C").at(5, 6).planetFigure(100).locationFigure(100).credits(200).starbaseText(
      63, "star");
  test::ExpectBytes(Orders(report.bytes(), Options(kBattleshipPosition, false, 0)),
                    OrderEntries({"B 1 2 I 3 4 0", "B 3 4 I 3 2 0", "B 5 6 I 3 2 0"}));
}

// All three have 20 credits, enough for 10 armies at 2. Only the first block, lowercase "armies"
// starting at column 22, has its 8 armies counted and gets 10 - 8 = 2; capital "Armies" there, or
// "armies" from column 23, count as none and get the full 10.
TEST_F(QuickBuildWalk, ArmiesCountOnlyWithAnAInColumn22) {
  const auto block = [](const char* coordinates, const std::string& suLine) {
    return std::vector<std::string>{
        ReportText({{1, "Planet Name: A"}, {64, "500"}}),
        ReportText({{1, "Location:"}, {21, coordinates}, {64, "500"}}),
        ReportText({{1, "Population:"}}),
        ReportText({{1, "Points Income:"}, {49, "Avail. Credits:"}, {64, "  20"}}),
        suLine,
    };
  };
  // Each block is five CR LF records: planet line, location line, population, credits line and
  // SuLine.
  std::string bytes;
  for (const auto& lines : {block("(1,1)", ReportText({{17, "   8"}, {22, "armies"}})),
                            block("(2,2)", ReportText({{17, "   8"}, {22, "Armies"}})),
                            block("(3,3)", ReportText({{17, "   8"}, {23, "armies"}}))}) {
    for (const auto& line : lines) bytes += line + "\r\n";
  }
  // Army at most 10 armies a planet: 8 there already leave room for 2.
  test::ExpectBytes(Orders(bytes, Options(kArmyPosition, true, 10)),
                    OrderEntries({"B 1 1 I 9 2 0", "B 2 2 I 9 10", "B 3 3 I 9 10"}));
}

TEST_F(QuickBuildWalk, FiguresComeFromTheRecordsAroundTheLocationLine) {
  // The planet figure is the record before the LocationLine, whatever its kind; the credits two
  // records after it, unchecked; the walk goes on with the record three after it.
  const std::vector<std::string> lines = {
      ReportText({{1, "Location:"}, {21, "(7,7)"}, {64, " 40"}}),  // no record before: no cap
      ReportText({{1, "Population:"}}),
      ReportText({{1, "Anything"}, {64, "100 "}}),
      ReportText({{1, "Location:"}, {21, "(8,8)"}, {64, " 40"}}),  // planet figure 100 above
      ReportText({{1, "Location:"}, {21, "(9,9)"}}),               // passed over
      ReportText({{64, " 150"}}),
      ReportText({{64, " 300"}}),
      ReportText({{1, "Location:"}, {21, "(1,2)"}}),  // its credits line is past the end
      ReportText({{1, "Population:"}}),
  };
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  // (7,7) reads 100 credits two records on and buys 2 at 45; (8,8) reads 150, three battleships'
  // worth, but the 100 above it caps it at 2.
  test::ExpectBytes(Orders(bytes, Options(kBattleshipPosition, false, 0)),
                    OrderEntries({"B 7 7 I 3 2 0", "B 8 8 I 3 2 0"}));
}

// B's block stops at its credits line with no SuLine after it, yet its 90 credits still buy 2
// battleships; A's 45 buy 1.
TEST_F(QuickBuildWalk, AReportEndingAfterTheCreditsLineStillGetsItsOrder) {
  ReportBuilder report;
  report.planet("A").at(1, 1).credits(45);
  std::string bytes = report.bytes();
  for (const std::string& line :
       {ReportText({{1, "Planet Name: B"}, {64, "100"}}),
        ReportText({{1, "Location:"}, {21, "(4,5)"}, {64, "100"}}),
        ReportText({{1, "Population:"}}), ReportText({{49, "Avail. Credits:"}, {64, "  90"}})}) {
    bytes += line + "\r\n";
  }
  test::ExpectBytes(Orders(bytes, Options(kBattleshipPosition, true, 100)),
                    OrderEntries({"B 1 1 I 3 1", "B 4 5 I 3 2"}));
}

// A has 0 credits and C only 1, so B alone gets an order, and a lone entry is written in the
// compacted form without its coordinates.
TEST_F(QuickBuildWalk, ASingleEntryLosesItsLocation) {
  ReportBuilder report;
  report.header();
  report.planet("A").at(12, 34).credits(0);
  report.planet("B").at(5, 7).planetFigure(120).locationFigure(50).credits(100).armies(10);
  report.planet("C").at(9, 9).credits(1);
  test::ExpectBytes(Orders(report.bytes(), Options(kBattleshipPosition, true, 100)),
                    "B I 3 2 9 5\rQ\r\r\n");
  EXPECT_TRUE(result.compacted);
}

// Credits of 0 and 1 buy no battleship at 45, so nothing is written, not even the compacted form.
TEST_F(QuickBuildWalk, PlanetsWithoutCreditsGiveAnEmptyFile) {
  ReportBuilder report;
  report.header();
  report.planet("A").credits(0);
  report.planet("B").credits(1);
  EXPECT_EQ(Orders(report.bytes(), Options(kBattleshipPosition, true, 100)), "");
  EXPECT_EQ(result.entries, 0);
  EXPECT_FALSE(result.compacted);
}

}  // namespace
}  // namespace quorvane
