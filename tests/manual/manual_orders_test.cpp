// The manual-build writer over small reports, byte for byte in the orders file and in
// taldrex.cfg; its one pass against the record-by-record writer; and its failures.
#include "manual/manual_orders.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "generator/report_generator.h"
#include "manual/reference_orders.h"
#include "orders/order_entry.h"
#include "support/bytes.h"
#include "support/config_record.h"
#include "support/devices.h"
#include "support/file_size_limit.h"
#include "support/folder_snapshot.h"
#include "support/report_builder.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

using test::PurchaseText;
using test::Record;
using test::ReportBuilder;

// One blank taldrex.cfg record; the expected files are built from 120-byte records, which matches
// the 4 * 120 size check in the second-run test.
const std::string kBlank(120, ' ');
const std::string kTwoBlank = kBlank + kBlank;  // what a new file starts with
// Taldrex's own records, with bytes this program must never change (even a key of a planet).
const std::string kTaldrex = Record({{1, "(12,34) Taldrex"}}, std::string(32, 'T')) +
                             Record({{1, "\x01\x02 settings"}}, std::string(32, '\xff'));
// A 32-byte tail after a config record. The cases keep it when a record is rewritten or freed, and
// drop it when a new planet takes a free record.
const std::string kTail(32, 't');

// What one run leaves: the result, the orders file's bytes, and taldrex.cfg's bytes. The orders
// bytes stay empty when the orders name is an absolute path.
struct Written {
  ManualOrdersResult result;
  std::string orders;
  std::optional<std::string> config;  // nothing when there is no file
};

// Writes the orders of the report to `ordersName` with taldrex.cfg as given (nothing: no file).
Written Write(const std::string& report, const std::optional<std::string>& config,
              const std::string& ordersName = "build") {
  test::TempDir dir;
  test::WriteFileBytes(dir / "Planets", report);
  if (config) test::WriteFileBytes(dir / "taldrex.cfg", *config);
  FileSlots files(dir.path());
  // Slot 1 is the report, opened read-write with report-sized records; slot 2 is the orders
  // output. A failed open marks the test failed but lets it carry on.
  EXPECT_TRUE(files.openRecordFile(1, "Planets", kReportRecordLength, RecordAccess::kReadWrite));
  EXPECT_TRUE(files.openOutputFile(2, ordersName));
  ConfigFile cfg(files);
  // The configuration is opened before the writer runs. When no taldrex.cfg was written above, the
  // cases expect the run to create one.
  cfg.Open();
  OrdersFile orders(files, 2, ordersName);
  PlanetReport planets(files);
  Written written{WriteManualOrders(planets, orders, cfg), {}, {}};
  // Everything is closed before the files are read back, so the comparisons see the bytes as the
  // run left them.
  files.closeAll();
  // An absolute name points outside the temporary folder, so nothing is read back for it.
  if (ordersName.front() != '/') written.orders = test::ReadFileBytes(dir / ordersName);
  // Read only when taldrex.cfg exists as a regular file; when it is missing or is a folder, config
  // stays empty.
  if (std::filesystem::is_regular_file(dir / "taldrex.cfg")) {
    written.config = test::ReadFileBytes(dir / "taldrex.cfg");
  }
  return written;
}

// The worked example: 10 Destroyers, 2 Battleships (permanent) and 5 Armies for 150 of 153
// credits.
const std::string kExample =
    PurchaseText({{1, " 5  10 "}, {3, "45   2P"}, {8, " 150   "}, {9, " 2   5 "}, {11, "153    "}});
// The record the worked example leaves in taldrex.cfg. It holds the location at column 1 and the
// permanent Battleship field copied to column 22 (item n's field starts at column 7n+1). It also
// holds their cost 45 * 2 = 90 at column 57, the 153 credits at column 78 and the planet figure at
// column 85, which defaults to 50. The Destroyers and Armies are not permanent and leave no field.
const std::string kExampleRecord =
    Record({{1, "(12,34)"}, {22, "45   2P"}, {57, " 90"}, {78, "153    "}, {85, " 50"}});
// Three Destroyers bought for 15 of 40 credits.
const std::string kDestroyers = PurchaseText({{1, " 5   3 "}, {8, "  15   "}, {11, "40"}});

// Each order line becomes one entry, followed by the bytes \rQ\r\r\n that the writer puts after
// every entry.
std::string Entries(std::initializer_list<std::string> orderLines) {
  std::string bytes;
  for (const std::string& line : orderLines) bytes += line + "\rQ\r\r\n";
  return bytes;
}

// One table case: how the report's planets are built, taldrex.cfg before the run (nothing: no
// file), and the exact orders and taldrex.cfg bytes expected after it.
struct WriterCase {
  const char* name;
  std::function<void(ReportBuilder&)> planets;
  std::optional<std::string> configBefore;
  std::string orders;
  std::string configAfter;
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const WriterCase& c, std::ostream* out) {
  *out << c.name;
}

// Each expected entry is B, the coordinates, I, then item and quantity pairs; the coordinates are
// left out when a run writes a single entry. A trailing 0 follows when two or more credits are
// left: 153 - 150 = 3 gives one, 21 - 20 = 1 gives none. Only fields marked P reach taldrex.cfg.
const WriterCase kCases[] = {
    {"TheWorkedExampleAloneLosesItsLocation",
     [](ReportBuilder& r) { r.header().planet("Kessa").coordinates("(12,34)").purchase(kExample); },
     kTaldrex, Entries({"B I 1 10 3 2 9 5 0"}), kTaldrex + kExampleRecord},
    {"TwoPlanetsKeepTheirLocationsInReportOrder",
     [](ReportBuilder& r) {
       // Kessa has a permanent purchase and Vyre none. With no taldrex.cfg before the run, only
       // Kessa's record follows the two new blank records.
       r.planet("Kessa").coordinates("(12,34)").purchase(kExample);
       r.planet("Vyre").coordinates("(5,7)").purchase(kDestroyers);
     },
     std::nullopt, Entries({"B 12 34 I 1 10 3 2 9 5 0", "B 5 7 I 1 3 0"}),
     kTwoBlank + kExampleRecord},
    {"PlanetsWithoutPurchasesGiveAnEmptyFile",
     [](ReportBuilder& r) {
       // Two planets and no orders: the orders file is empty, yet taldrex.cfg is still made with
       // its two blank records.
       r.planet("A");
       r.planet("B").purchase(PurchaseText({{8, "   0   "}, {11, "40"}}));  // nothing bought
     },
     std::nullopt, "", kTwoBlank},
    {"OneCreditLeftGivesNoLeftoverMarkTwoDo",
     [](ReportBuilder& r) {
       // Both planets spend 20. A keeps 1 credit and gets no trailing 0; B at (1,2) keeps 2 and
       // gets one.
       r.planet("A").purchase(PurchaseText({{9, " 2  10 "}, {8, "  20   "}, {11, "21"}}));
       r.planet("B").at(1, 2).purchase(PurchaseText({{9, " 2  10 "}, {8, "  20   "}, {11, "22"}}));
     },
     kTwoBlank, Entries({"B 10 20 I 9 10", "B 1 2 I 9 10 0"}), kTwoBlank + kBlank},
    {"BatteriesAreItemTenAndQuantitiesLoseTheirBlanks",
     [](ReportBuilder& r) {
       // Item 7 costs 50 * 1 and the Batteries 20 * 10, 250 in all. That spends every credit, so
       // there is no trailing 0, and the quantity field "20  10 " becomes just 10.
       r.planet("A").purchase(
           PurchaseText({{10, "20  10 "}, {7, "50   1 "}, {8, " 250   "}, {11, "250"}}));
       r.planet("B").at(1, 2).purchase(kDestroyers);
     },
     kTwoBlank, Entries({"B 10 20 I 7 1 10 10", "B 1 2 I 1 3 0"}), kTwoBlank + kBlank},
    {"TwoPermanentFieldsCostOneHundredWithTheirCredits",
     [](ReportBuilder& r) {
       // Items 3 and 9 are both permanent. Their cost, 45 * 2 + 2 * 5 = 100, goes to column 57;
       // that is above the 99 credits, so there is no trailing 0. The planet figure 120 lands in
       // column 85.
       r.planet("A").planetFigureText("120 ").purchase(
           PurchaseText({{3, "45   2P"}, {9, " 2   5P"}, {8, " 100   "}, {11, "99"}}));
     },
     kTwoBlank, Entries({"B I 3 2 9 5"}),
     kTwoBlank + Record({{1, "(10,20)"},
                         {22, "45   2P"},
                         {57, " 100"},
                         {64, " 2   5P"},
                         {78, "99"},
                         {85, "120"}})},
    {"ARemovedMarkFreesTheRecordWhenTheThirdLineFigureIs0",
     [](ReportBuilder& r) {
       // A's old record marks item 1 permanent but the new purchase does not. With third-line
       // figure 0 that record, and B's record, are blanked down to their tails.
       r.planet("A").thirdLineFigure(0).purchase(kDestroyers);
       r.planet("B").at(1, 2).thirdLineFigure(0);  // no purchases at all
     },
     kTaldrex + Record({{1, "(10,20)"}, {8, " 5   3P"}}, kTail) + Record({{1, "(1,2)"}}, kTail),
     Entries({"B I 1 3 0"}), kTaldrex + Record({}, kTail) + Record({}, kTail)},
    {"ARemovedMarkKeepsTheRecordWhenTheThirdLineFigureIsNot0",
     [](ReportBuilder& r) { r.planet("A").thirdLineFigure(4).purchase(kDestroyers); },
     kTaldrex + Record({{1, "(10,20)"}, {8, " 5   3P"}}, kTail), Entries({"B I 1 3 0"}),
     kTaldrex + Record({{1, "(10,20)"}, {8, " 5   3P"}}, kTail)},
    {"ARewrittenRecordKeepsTaldrexColumns",
     [](ReportBuilder& r) {
       // The new permanent item 1 replaces the old item 7 field at column 50. Column 57 becomes 5
       // * 3 = 15 and column 78 the 40 credits, the planet figure is added at 85, and the tail is
       // kept.
       r.planet("A").purchase(PurchaseText({{1, " 5   3P"}, {8, "  15   "}, {11, "40"}}));
     },
     kTaldrex + Record({{1, "(10,20)"}, {50, "50   1P"}, {57, " 50"}, {78, "90"}}, kTail),
     Entries({"B I 1 3 0"}),
     kTaldrex +
         Record({{1, "(10,20)"}, {8, " 5   3P"}, {57, " 15"}, {78, "40"}, {85, " 50"}}, kTail)},
    {"ANewPlanetTakesTheLowestFreeRecord",
     [](ReportBuilder& r) {
       // The third record is the lowest free one, so it takes the new planet without its old tail;
       // the later free record keeps its tail.
       r.planet("A").purchase(PurchaseText({{1, " 5   3P"}, {8, "  15   "}, {11, "40"}}));
     },
     kTaldrex + Record({{1, "(1,1)"}}, kTail) + Record({}, kTail) + Record({}, kTail),
     Entries({"B I 1 3 0"}),
     kTaldrex + Record({{1, "(1,1)"}}, kTail) +
         Record({{1, "(10,20)"}, {8, " 5   3P"}, {57, " 15"}, {78, "40"}, {85, " 50"}}) +
         Record({}, kTail)},
    {"ANewPlanetIsAppendedWhenNoRecordIsFree",
     [](ReportBuilder& r) {
       // With every record after Taldrex's taken, the new record goes at the end, with no tail.
       r.planet("A").purchase(PurchaseText({{1, " 5   3P"}, {8, "  15   "}, {11, "40"}}));
     },
     kTaldrex + Record({{1, "(1,1)"}}, kTail), Entries({"B I 1 3 0"}),
     kTaldrex + Record({{1, "(1,1)"}}, kTail) +
         Record({{1, "(10,20)"}, {8, " 5   3P"}, {57, " 15"}, {78, "40"}, {85, " 50"}})},
    {"ABlockWithoutAnExLineAtTheEndGivesNoEntry",
     [](ReportBuilder& r) {
       // B has no Ex line and so no entry, but its (1,2) record is still freed because its
       // third-line figure is 0.
       r.planet("A").purchase(kDestroyers);
       r.planet("B").at(1, 2).thirdLineFigure(0).withoutExLine();
     },
     kTwoBlank + Record({{1, "(1,2)"}}, kTail), Entries({"B I 1 3 0"}),
     kTwoBlank + Record({}, kTail)},
};

class WriterTable : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterTable, WritesTheseOrdersAndThisConfiguration) {
  const WriterCase& c = GetParam();
  ReportBuilder report;
  c.planets(report);
  const Written written = Write(report.bytes(), c.configBefore);
  test::ExpectBytes(written.orders, c.orders);
  // Every case expects a taldrex.cfg afterwards, including those that start without one.
  ASSERT_TRUE(written.config);
  test::ExpectBytes(*written.config, c.configAfter);
  EXPECT_TRUE(written.result.ok());
}

INSTANTIATE_TEST_SUITE_P(Cases, WriterTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ManualOrders, ASecondRunGivesTheSameRecordInTheSamePlace) {
  ReportBuilder report;
  // A buys permanent item 4 for 15 * 2 = 30 of 30 credits and B the worked example. So the first
  // run adds two records after Taldrex's two: 4 * 120 bytes.
  report.planet("A").at(1, 1).purchase(PurchaseText({{4, "15   2P"}, {8, "  30   "}, {11, "30"}}));
  report.planet("B").at(2, 2).purchase(kExample);
  const Written first = Write(report.bytes(), kTaldrex);
  ASSERT_TRUE(first.config);
  EXPECT_EQ(first.config->size(), 4 * 120u);
  // The second run finds both planets' records by location and rewrites them in place, so nothing
  // is added or moved.
  const Written second = Write(report.bytes(), first.config);
  test::ExpectBytes(*second.config, *first.config);
  test::ExpectBytes(second.orders, first.orders);
}

// ---- the one pass against the record-by-record writer

// The orders and taldrex.cfg as the record-by-record writer makes them from these files.
test::ReferenceOrders ReferenceRun(const std::string& report, const std::string& config) {
  // The reference takes taldrex.cfg as a string and returns both outputs. Only the report goes on
  // disk, and no orders slot is opened.
  test::TempDir dir;
  test::WriteFileBytes(dir / "Planets", report);
  FileSlots files(dir.path());
  EXPECT_TRUE(files.openRecordFile(1, "Planets", kReportRecordLength, RecordAccess::kReadWrite));
  PlanetReport planets(files);
  return test::ReferenceManualOrders(planets, config);
}

// Reports of every shape: generated turns, and blocks in odd places.
std::vector<std::pair<std::string, std::string>> Reports() {
  std::vector<std::pair<std::string, std::string>> reports;
  // Three seeds with a purchase on every planet, then one report generated with the default
  // options.
  for (std::uint64_t seed : {1, 2, 3}) {
    reports.emplace_back("generated with purchases everywhere, seed " + std::to_string(seed),
                         bench::GenerateReport(400, seed, {.purchasesEverywhere = true}).bytes);
  }
  reports.emplace_back("generated the usual way", bench::GenerateReport(400, 5).bytes);
  const std::string permanent = PurchaseText({{1, " 5   3P"}, {8, "  15   "}, {11, "40"}});
  ReportBuilder odd;
  odd.line(test::ReportText({{1, "Location:"}, {21, "(3,3)"}}));  // a LocationLine at record 1
  // Five stray Ex lines before the first planet.
  odd.line("Ex").line("Ex").line("Ex").line("Ex").line("Ex");
  odd.planet("A").at(4, 4).purchase(permanent);
  // A LocationLine among the ship lines starts a second planet whose block ends with A's.
  odd.planet("B").at(5, 5).purchase(permanent).shipLine(
      test::ReportText({{1, "Lo"}, {21, "(6,6)"}}));
  // C has no Ex line of its own and a third-line figure of 0.
  odd.planet("C").at(7, 7).thirdLineFigure(0).withoutExLine().purchase(permanent);
  odd.planet("D").at(8, 8).purchase(kDestroyers);  // C's search ends at D's "Ex" line
  // A location line followed by blanks and an early Ex line, then E at A's coordinates (4,4)
  // without an Ex line, and a final location line.
  odd.line(test::ReportText({{1, "Location:"}, {21, "(9,9)"}}));
  odd.line("  ").line("  ").line("  ").line("  ").line("Ex too early");
  odd.planet("E").at(4, 4).withoutExLine();
  odd.line(test::ReportText({{1, "Location:"}, {21, "(1,1)"}}));
  reports.emplace_back("odd blocks", odd.bytes());
  return reports;
}

TEST(ManualOrders, OnePassWritesWhatTheRecordByRecordWriterWrites) {
  const std::vector<std::string> configs = {
      "", kTaldrex + Record({{1, "(4,4)"}}) + Record({}) + Record({{1, "(8,8)"}}, kTail)};
  for (const auto& [name, report] : Reports()) {
    for (const std::string& config : configs) {
      std::string before = config;
      // Twice: the second run starts from the configuration the first one left.
      for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(name + ", run " + std::to_string(run));
        const test::ReferenceOrders expected = ReferenceRun(report, before);
        const Written written = Write(report, before);
        ASSERT_TRUE(written.config);
        // The first difference ends the test instead of repeating for every later report and run.
        ASSERT_TRUE(test::BytesMatch(written.orders, expected.orders));
        ASSERT_TRUE(test::BytesMatch(*written.config, expected.config));
        // The next run starts from the reference's configuration, which the assert above has shown
        // equal to this run's.
        before = expected.config;
      }
    }
  }
}

TEST(ManualOrders, AGeneratedTurnWithPurchasesEverywhereGivesAnEntryForEveryPlanet) {
  const bench::GeneratedReport report =
      bench::GenerateReport(600, 9, {.purchasesEverywhere = true});
  // Counts planets whose purchase text holds a P, that is, a permanent item; between 150 and 240
  // of the 600 are expected.
  int permanent = 0;
  for (const bench::PlanetSpec& planet : report.planets) {
    permanent += planet.purchase.find('P') != std::string::npos;
  }
  EXPECT_GT(permanent, 600 / 4);
  EXPECT_LT(permanent, 600 * 2 / 5);
  const Written written = Write(report.bytes, std::nullopt);
  EXPECT_TRUE(written.result.ok());
  // With purchases everywhere, each of the 600 planets gives one entry.
  EXPECT_EQ(written.result.orders.entries, 600);
  ASSERT_TRUE(written.config);
  // More than 240 + 120 * 150 = 18240 bytes: the two blank records plus over 150 planet records,
  // in line with the permanent buyers counted above.
  EXPECT_GT(written.config->size(), 240u + 120u * 150);  // a record for most of them
}

// ---- failures

TEST(ManualOrders, AFullDiskForTheOrdersIsAnErrorNamingTheFile) {
  QV_SKIP_WITHOUT_DEV_FULL();
  ReportBuilder report;
  report.planet("A").purchase(kDestroyers);
  // The orders go to the full device, named by an absolute path, so Write reads nothing back for
  // them.
  const Written written = Write(report.bytes(), std::nullopt, test::kDevFull);
  EXPECT_FALSE(written.result.ok());
  EXPECT_EQ(written.result.error.file, test::kDevFull);
  EXPECT_EQ(written.result.error.code, std::errc::no_space_on_device);
  EXPECT_EQ(written.config, std::nullopt);  // taldrex.cfg was not made either
}

// One run, one outcome: when taldrex.cfg cannot be read or written, the orders file is not
// replaced either, and the result names taldrex.cfg.
TEST(ManualOrders, NeitherFileChangesWhenTaldrexCfgCannotBeWritten) {
  ReportBuilder report;
  // A's permanent purchase needs a taldrex.cfg record; B's Destroyers do not.
  report.planet("A").purchase(PurchaseText({{1, " 5   3P"}, {8, "  15   "}, {11, "40"}}));
  report.planet("B").at(1, 2).purchase(kDestroyers);
  struct Case {
    const char* what;
    bool folder;      // taldrex.cfg is a folder
    rlim_t fileSize;  // writes past this size fail
    std::errc code;
  };
  // A taldrex.cfg needs at least two 120-byte blank records, 240 bytes, so the 200-byte limit
  // makes writing it fail.
  const Case cases[] = {
      {"a folder", true, RLIM_INFINITY, std::errc::is_a_directory},
      {"a full disk", false, 200, std::errc::file_too_large},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    test::WriteFileBytes(dir / "Planets", report.bytes());
    // An earlier orders file that must still hold these bytes after the failed run.
    test::WriteFileBytes(dir / "build", "last turn");
    if (c.folder) std::filesystem::create_directory(dir / "taldrex.cfg");
    // Taken before the limit is set and before any file is opened, so opening build for output
    // must itself leave the folder as it was.
    const test::Folder before = test::Snapshot(dir.path());
    // The limit holds for the rest of this iteration; RLIM_INFINITY leaves sizes unlimited in the
    // folder case.
    const test::FileSizeLimit limit(c.fileSize);
    FileSlots files(dir.path());
    ASSERT_TRUE(files.openRecordFile(1, "Planets", kReportRecordLength, RecordAccess::kReadWrite));
    ASSERT_TRUE(files.openOutputFile(2, "build"));
    ConfigFile config(files);
    config.Open();
    OrdersFile ordersFile(files, 2, "build");
    PlanetReport planets(files);
    const ManualOrdersResult result = WriteManualOrders(planets, ordersFile, config);
    // Closed before the second snapshot, so it sees the files as the run left them.
    files.closeAll();
    // Both cases name taldrex.cfg, not build, though build is where the orders go.
    EXPECT_EQ(result.error.file, "taldrex.cfg");
    EXPECT_EQ(result.error.code, c.code);
    EXPECT_EQ(test::Snapshot(dir.path()), before);
  }
}

}  // namespace
}  // namespace quorvane
