// The batch commands as a script runs them: the real program started in a temporary folder, its
// exit status, its one line on standard output or standard error, and the files it leaves, byte
// for byte. What it writes is checked against the cores the screen flows run on the same files,
// and once per command against what a run on the screen writes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "commission/commission_orders.h"
#include "generator/report_generator.h"
#include "manual/manual_orders.h"
#include "orders/config_file.h"
#include "orders/orders_file.h"
#include "orders/unit_catalogue.h"
#include "quick/quick_build_options.h"
#include "quick/quick_build_orders.h"
#include "report/planet_report.h"
#include "report/report_line.h"
#include "support/bytes.h"
#include "support/child_process.h"
#include "support/commission_example.h"
#include "support/devices.h"
#include "support/folder_snapshot.h"
#include "support/manual_build_example.h"
#include "support/quick_build_example.h"
#include "support/report_builder.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Regular files by name.
using Files = std::map<std::string, std::string>;

// Writes each named file into dir byte for byte, so the core run and the program run can start
// from identical folders.
void Lay(const fs::path& dir, const Files& files) {
  for (const auto& [name, bytes] : files) test::WriteFileBytes(dir / name, bytes);
}

// Only regular files are read, so FIFOs and subfolders laid by the refusal cases are left out. The
// map keeps names sorted, so comparisons do not depend on directory order.
Files RegularFiles(const fs::path& dir) {
  Files files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file()) files[e.path().filename().string()] = test::ReadFileBytes(e.path());
  }
  return files;
}

// The program name is put first as argv[0]. The child runs with dir as its working folder, so
// default names such as Planets and build resolve inside the temporary folder.
test::ChildRun Quorvane(const fs::path& dir, std::vector<std::string> args,
                        test::ChildOptions options = {}) {
  args.insert(args.begin(), "quorvane");
  options.workDir = dir;
  return test::RunChild(QUORVANE_BINARY, args, options);
}

std::string SampleReport() {
  return test::ReadFileBytes(fs::path(QUORVANE_SOURCE_DIR) / "examples" / "Planets");
}

// purchases sets purchasesEverywhere in the generator; the orders cases ask for it.
std::string GeneratedReport(int planets, bool purchases = false) {
  return bench::GenerateReport(planets, 11, {.purchasesEverywhere = purchases}).bytes;
}

// A report of one planet that can buy something.
std::string OnePlanetReport() {
  // This report is used by QuickSingleEntryLosesItsLocation.
  test::ReportBuilder report;
  report.header().planet("Kessa").at(12, 34).credits(100).docked(1, "cr");
  return report.bytes();
}

// The line a command prints when it has written `count` orders to `out`.
std::string OrdersLine(const std::string& out, std::int64_t count, const char* what = "order") {
  // For example, OrdersLine("build", 9) gives "build: 9 orders written", a count of 1 gives
  // "order", and what = "line" gives "fleet: 5 lines written", as the screen-run tests expect.
  return out + ": " + std::to_string(count) + " " + what + (count == 1 ? "" : "s") + " written";
}

// A core of a screen flow on the files as the flows hand them over: the report open read only in
// slot 1, the output open in slot 2. Returns the line the command should print.
using Core = std::function<std::string(FileSlots&, PlanetReport&, const std::string& out)>;

// The options the screen's unit menu gives for the unit's line.
QuickBuildOptions MenuOptions(UnitCode unit) {
  // The menu position is the catalogue index plus 1, so the first catalogue line is menu position
  // 1.
  const auto line = std::find_if(kUnitCatalogue.begin(), kUnitCatalogue.end(),
                                 [&](const CatalogueLine& l) { return l.code == unit; });
  return OptionsForMenuPosition(static_cast<int>(line - kUnitCatalogue.begin()) + 1);
}

// Everything is captured by value, because the Core is stored in kWriteCases and runs long after
// this call. The options start as the menu's for the unit and then take the values the
// command-line options give.
Core QuickCore(UnitCode unit, bool extraArmies, int maxArmies) {
  return [=](FileSlots& files, PlanetReport& report, const std::string& out) {
    QuickBuildOptions options = MenuOptions(unit);
    options.extraArmies = extraArmies;
    options.maxArmies = maxArmies;
    OrdersFile orders(files, 2, out);
    return OrdersLine(out, WriteQuickBuildOrders(report, orders, options).entries);
  };
}

// The core passes slot 2 and the output name, and counts linesWritten as lines rather than orders.
Core CommissionCore(CommissionMode mode) {
  return [=](FileSlots& files, PlanetReport& report, const std::string& out) {
    return OrdersLine(out, WriteCommissionOrders(report, files, 2, out, mode).linesWritten, "line");
  };
}

// ConfigFile works on the same slots, so taldrex.cfg is read or created in the same folder as the
// report and is compared with the program's copy afterwards.
Core OrdersCore() {
  return [](FileSlots& files, PlanetReport& report, const std::string& out) {
    ConfigFile config(files);
    config.Open();
    OrdersFile orders(files, 2, out);
    const std::int64_t entries = WriteManualOrders(report, orders, config).orders.entries;
    return OrdersLine(out, entries) + ", permanent items in taldrex.cfg";
  };
}

struct CoreResult {
  std::string line;
  Files after;
};

// Runs a core in a fresh folder laid out like the program's. EXPECT_TRUE is used rather than
// ASSERT_TRUE because gtest's ASSERT macros only work in functions returning void. closeAll comes
// before the folder is read back, so every written byte is on disk when compared.
CoreResult RunCore(const Core& core, const Files& before, const std::string& report,
                   const std::string& out) {
  test::TempDir dir;
  Lay(dir.path(), before);
  FileSlots files(dir.path());
  EXPECT_TRUE(files.openRecordFile(1, report, kReportRecordLength, RecordAccess::kRead));
  EXPECT_TRUE(files.openOutputFile(2, out));
  PlanetReport planets(files);
  CoreResult result;
  result.line = core(files, planets, out);
  files.closeAll();
  result.after = RegularFiles(dir.path());
  return result;
}

// The cases give report and out in a different case from the files laid out (planets for Planets,
// turn.rpt for TURN.RPT), so both the program and the cores are expected to find a file whatever
// the case of its name.
struct WriteCase {
  const char* name;
  Files before;
  std::vector<std::string> args;
  // The files the core is given: the names the command must take, defaults included.
  std::string report;
  std::string out;
  Core core;
};

// Makes gtest print a failing case by its name instead of dumping the files' bytes.
void PrintTo(const WriteCase& c, std::ostream* out) {
  *out << c.name;
}

// 240 bytes, 120 'T' then 120 't', so any rewrite, loss or reordering of taldrex.cfg shows in the
// byte comparison.
const Files kTaldrexRecords{{"taldrex.cfg", std::string(120, 'T') + std::string(120, 't')}};

// std::map::insert keeps the existing entry on a duplicate name, so a file in `more` never
// replaces one already in `files`.
Files With(Files files, const Files& more) {
  files.insert(more.begin(), more.end());
  return files;
}

// clang-format off
const WriteCase kWriteCases[] = {
    {"QuickDefaultsReadPlanetsAndWriteBuild", {{"Planets", SampleReport()}},
     {"quick", "--unit", "battleship"}, "Planets", "build", QuickCore(UnitCode::Battleship, true, 100)},
    {"QuickNamesAndAnswersInAnyCase", {{"turn.rpt", SampleReport()}, {"Orders", "old orders"}},
     {"quick", "--unit", "DESTROYER", "--extra-armies", "No", "--report", "TURN.RPT", "--out", "orders"},
     "turn.rpt", "orders", QuickCore(UnitCode::Destroyer, false, 0)},
    {"QuickArmiesUpToTheMaximum", {{"Planets", GeneratedReport(60)}},
     {"quick", "--unit", "Army", "--max-armies", "7"}, "Planets", "build", QuickCore(UnitCode::Army, true, 7)},
    {"QuickWithoutArmiesAtAll", {{"Planets", GeneratedReport(60)}},
     {"quick", "--unit", "etac", "--max-armies", "0"}, "Planets", "build", QuickCore(UnitCode::Etac, true, 0)},
    {"QuickSingleEntryLosesItsLocation", {{"Planets", OnePlanetReport()}},
     {"quick", "--unit", "battery"}, "Planets", "build", QuickCore(UnitCode::Battery, true, 100)},
    {"CommissionDefaultsDockedFromPlanetsIntoCommish", {{"Planets", SampleReport()}},
     {"commission"}, "planets", "commish", CommissionCore(CommissionMode::Docked)},
    {"CommissionShipsBeingBuilt", {{"Planets", GeneratedReport(80)}},
     {"commission", "--mode", "Building", "--out", "fleet"}, "planets", "fleet", CommissionCore(CommissionMode::Building)},
    {"OrdersCreateTaldrexCfg", {{"Planets", GeneratedReport(80, true)}},
     {"orders"}, "Planets", "build", OrdersCore()},
    {"OrdersKeepTaldrexRecords", With({{"planets", GeneratedReport(80, true)}, {"build", "old orders"}}, kTaldrexRecords),
     {"orders", "--out", "b2"}, "Planets", "b2", OrdersCore()},
    {"OrdersOfTheSampleReport", {{"Planets", SampleReport()}},
     {"orders", "--report", "planets", "--out", "BUILD"}, "planets", "BUILD", OrdersCore()},
};
// clang-format on

class BatchWrites : public ::testing::TestWithParam<WriteCase> {};

// The expected line and files come from running the core in its own folder. The program then runs
// on an identical folder and must exit 0, print exactly that line, write nothing to stderr and
// leave the same files byte for byte.
TEST_P(BatchWrites, WhatTheCoresWriteAndOneLine) {
  const WriteCase& c = GetParam();
  const CoreResult expected = RunCore(c.core, c.before, c.report, c.out);
  test::TempDir dir;
  Lay(dir.path(), c.before);

  const test::ChildRun run = Quorvane(dir.path(), c.args);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected.line + "\n");
  EXPECT_EQ(run.err, "");
  const Files after = RegularFiles(dir.path());
  // The loop below only visits the expected names, so this count check catches files the program
  // leaves that the core does not.
  EXPECT_EQ(after.size(), expected.after.size());
  for (const auto& [name, bytes] : expected.after) {
    SCOPED_TRACE(name);
    // ASSERT stops this case when a file is missing, before at() would throw std::out_of_range.
    ASSERT_TRUE(after.contains(name));
    test::ExpectBytes(after.at(name), bytes);
  }
}

// Each case's name becomes its test name, so names must stay unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, BatchWrites, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same bytes as the runs on the screen (the end-to-end tests' expectations).
TEST(BatchCommands, QuickWritesWhatTheScreenRunWrites) {
  test::TempDir dir;
  Lay(dir.path(), {{"Planets", SampleReport()}});
  const test::ChildRun run =
      Quorvane(dir.path(), {"quick", "--unit", "battleship", "--max-armies", "20"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "build: 9 orders written\n");
  test::ExpectFileBytes(dir / "build", test::SampleReportBattleshipOrders());
  test::ExpectFileBytes(dir / "Planets", SampleReport());
}

TEST(BatchCommands, CommissionWritesWhatTheScreenRunWrites) {
  test::TempDir dir;
  Lay(dir.path(), {{"Planets", test::WorkedExampleReport()}});
  const test::ChildRun run =
      Quorvane(dir.path(), {"commission", "--mode", "docked", "--out", "fleet"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "fleet: 5 lines written\n");
  test::ExpectFileBytes(dir / "fleet", test::WorkedExampleOrders());
}

// The orders command writes both build and taldrex.cfg; each is compared with the screen run's
// bytes, and the stored report must stay unchanged.
TEST(BatchCommands, OrdersWriteWhatTheScreenRunWrites) {
  test::TempDir dir;
  Lay(dir.path(), {{"Planets", test::VeltharStoredReport()}});
  const test::ChildRun run = Quorvane(dir.path(), {"orders"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "build: 1 order written, permanent items in taldrex.cfg\n");
  test::ExpectFileBytes(dir / "build", test::VeltharOrders());
  test::ExpectFileBytes(dir / "taldrex.cfg", test::VeltharConfig());
  test::ExpectFileBytes(dir / "Planets", test::VeltharStoredReport());
}

// A file that cannot be used: one line naming it, status 1, and the folder as it was.
struct RefusalCase {
  const char* name;
  Files files;
  std::vector<std::string> args;
  std::string err;
  const char* fifo = nullptr;    // a FIFO of this name stands in the folder too
  const char* folder = nullptr;  // and a folder of this name
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

// Two lines of 87 characters ended by LF alone, so the report fails the CR LF check in
// NotAPlanetReport.
const std::string kLfLines = std::string(87, 'x') + "\n" + std::string(87, 'y') + "\n";

// clang-format off
const RefusalCase kRefusals[] = {
    {"MissingReport", {{"build", "old orders"}}, {"quick", "--unit", "scout"},
     R"(cannot read "Planets": No such file or directory)"},
    {"EmptyReportIsKept", {{"Planets", ""}}, {"commission"},
     R"(cannot read "planets": the file is empty)"},
    {"NotAPlanetReport", {{"Planets", kLfLines}}, {"orders"},
     R"("Planets" is not a planet report: its lines do not end in CR LF)"},
    {"ReportIsAFifo", {}, {"quick", "--unit", "scout"},
     R"(cannot read "Planets": No such device or address)", "Planets"},
    {"ReportIsAFolder", {}, {"orders", "--report", "turn"},
     R"(cannot read "turn": Is a directory)", nullptr, "turn"},
    {"OutputIsTheReport", {{"Planets", SampleReport()}}, {"quick", "--unit", "scout", "--out", "PLANETS"},
     R"(cannot write "PLANETS": it is the planet report)"},
    {"OutputInAMissingFolder", {{"Planets", SampleReport()}}, {"commission", "--out", "nowhere/commish"},
     R"(cannot write "nowhere/commish": No such file or directory)"},
    {"OutputIsAFifo", {{"Planets", SampleReport()}}, {"commission"},
     R"(cannot write "commish": No such device or address)", "commish"},
    {"OrdersRefusedLeaveNoTaldrexCfg", {{"Planets", SampleReport()}}, {"orders", "--out", "nowhere/build"},
     R"(cannot write "nowhere/build": No such file or directory)"},
    {"OrdersOverANewTaldrexCfg", {{"Planets", SampleReport()}}, {"orders", "--out", "TALDREX.CFG"},
     R"(cannot write "TALDREX.CFG": it is taldrex.cfg)"},
    {"OrdersOverTaldrexCfg", With({{"Planets", SampleReport()}}, kTaldrexRecords), {"orders", "--out", "taldrex.cfg"},
     R"(cannot write "taldrex.cfg": it is taldrex.cfg)"},
    {"TaldrexCfgIsAFolder", {{"Planets", SampleReport()}}, {"orders"},
     R"(cannot write "taldrex.cfg": Is a directory)", nullptr, "taldrex.cfg"},
};
// clang-format on

class BatchRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(BatchRefusals, OneLineNamingTheFileAndNothingChanged) {
  const RefusalCase& c = GetParam();
  test::TempDir dir;
  Lay(dir.path(), c.files);
  // The FIFO is created with no reader. The case expects the program to refuse it with the quoted
  // message rather than wait on it.
  if (c.fifo) {
    ASSERT_EQ(::mkfifo((dir / c.fifo).c_str(), 0666), 0);
  }
  if (c.folder) fs::create_directory(dir / c.folder);
  // The snapshot is taken after the FIFO and the folder exist, so comparing it afterwards proves
  // that the refusal created, removed and changed nothing.
  const test::Folder before = test::Snapshot(dir.path());

  const test::ChildRun run = Quorvane(dir.path(), c.args);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "quorvane: " + c.err + "\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(test::Snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Commands, BatchRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Writing to /dev/full fails with ENOSPC. Each command must name the device in its message and
// exit 1, and the case is skipped where the device is absent.
TEST(BatchCommands, AFailedWriteIsNamed) {
  QV_SKIP_WITHOUT_DEV_FULL();
  test::TempDir dir;
  Lay(dir.path(), {{"Planets", SampleReport()}});
  for (const std::vector<std::string>& args : {
           std::vector<std::string>{"quick", "--unit", "scout", "--out", test::kDevFull},
           {"commission", "--out", test::kDevFull},
           {"orders", "--out", test::kDevFull},
       }) {
    SCOPED_TRACE(args.front());
    const test::ChildRun run = Quorvane(dir.path(), args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quorvane: cannot write \"/dev/full\": No space left on device\n");
    EXPECT_EQ(run.out, "");
  }
}

// Bad usage: status 2, one line that says what is wrong and which help to read, nothing written.
struct UsageCase {
  // says only needs to appear somewhere in the line; help names the command whose --help the line
  // must point to, the whole program by default.
  const char* name;
  std::vector<std::string> args;
  std::string says;  // a part of the line
  std::string help = "quorvane";
};

void PrintTo(const UsageCase& c, std::ostream* out) {
  *out << c.name;
}

// clang-format off
const UsageCase kUsageErrors[] = {
    {"UnknownCommand",             {"build"},                                        "build"},
    {"OptionWithoutCommand",       {"--unit", "scout"},                              "--unit"},
    {"UnitMissing",                {"quick"},                                        "--unit is required", "quorvane quick"},
    {"UnknownUnit",                {"quick", "--unit", "frigate"},                   "frigate", "quorvane quick"},
    {"MaximumTooLarge",            {"quick", "--unit", "scout", "--max-armies", "10000"}, "10000", "quorvane quick"},
    {"MaximumNotANumber",          {"quick", "--unit", "scout", "--max-armies", "ten"},   "ten", "quorvane quick"},
    {"ExtraArmiesNeitherYesNorNo", {"quick", "--unit", "scout", "--extra-armies", "maybe"}, "maybe", "quorvane quick"},
    {"ExtraArmiesForArmies",       {"quick", "--unit", "army", "--extra-armies", "yes"},
     "--extra-armies does not apply to --unit army", "quorvane quick"},
    {"MaximumWithoutExtraArmies",  {"quick", "--unit", "scout", "--extra-armies", "no", "--max-armies", "5"},
     "--max-armies applies only with --extra-armies yes", "quorvane quick"},
    {"UnknownMode",                {"commission", "--mode", "parked"},               "parked", "quorvane commission"},
    {"EmptyFileName",              {"orders", "--report", ""},  "--report: a file name cannot be empty", "quorvane orders"},
    {"NameOutsideCodePage437",     {"orders", "--out", "\xE6\x97\xA5"},             "--out", "quorvane orders"},
    {"NameNotUtf8",                {"orders", "--out", "b\xFF"},                     "--out", "quorvane orders"},
    {"ExtraArgument",              {"orders", "extra"},                              "extra", "quorvane orders"},
};
// clang-format on

class BatchUsage : public ::testing::TestWithParam<UsageCase> {};

// A valid Planets is laid out, so any status 2 comes from the arguments and not from a missing
// report.
TEST_P(BatchUsage, OneLineAndNothingWritten) {
  const UsageCase& c = GetParam();
  test::TempDir dir;
  Lay(dir.path(), {{"Planets", SampleReport()}});
  const test::Folder before = test::Snapshot(dir.path());

  const test::ChildRun run = Quorvane(dir.path(), c.args);
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.err.starts_with("quorvane: ")) << run.err;
  EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  // ends_with together with the single newline counted below makes the message exactly one line
  // ending in the help pointer.
  EXPECT_TRUE(run.err.ends_with("; see " + c.help + " --help\n")) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(test::Snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Commands, BatchUsage, ::testing::ValuesIn(kUsageErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// Only substrings are checked, so the help text can be reworded as long as it names each command,
// option, value and default shown. The empty folder at the end shows that help and version write
// no files.
TEST(BatchCommands, HelpForTheProgramAndEachCommandAndTheVersion) {
  test::TempDir dir;
  const test::ChildRun program = Quorvane(dir.path(), {"--help"});
  EXPECT_EQ(program.status, 0);
  for (const char* command : {"quick", "commission", "orders", "Exit status"}) {
    EXPECT_NE(program.out.find(command), std::string::npos) << command;
  }
  const test::ChildRun quick = Quorvane(dir.path(), {"quick", "--help"});
  EXPECT_EQ(quick.status, 0);
  for (const char* option :
       {"--unit", "battleship", "--extra-armies", "--max-armies", "=100", "=Planets", "=build"}) {
    EXPECT_NE(quick.out.find(option), std::string::npos) << option;
  }
  const test::ChildRun commission = Quorvane(dir.path(), {"commission", "--help"});
  for (const char* option : {"--mode", "docked", "building", "=planets", "=commish"}) {
    EXPECT_NE(commission.out.find(option), std::string::npos) << option;
  }
  EXPECT_NE(Quorvane(dir.path(), {"orders", "-h"}).out.find("taldrex.cfg"), std::string::npos);
  const test::ChildRun version = Quorvane(dir.path(), {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("quorvane ")) << version.out;
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Without arguments the program is the full-screen one, which needs a terminal on both sides.
TEST(BatchCommands, NoArgumentsWithoutATerminalSaySoAndPointToTheHelp) {
  test::TempDir dir;
  // Only combinations lacking a terminal on at least one side are run; with both it would start
  // the full-screen program. Each must give status 2, the same line and no files.
  for (const auto& [in, out] : {std::pair{false, false}, {true, false}, {false, true}}) {
    SCOPED_TRACE(testing::Message() << "terminal in " << in << ", out " << out);
    const test::ChildRun run = Quorvane(dir.path(), {}, {.terminalIn = in, .terminalOut = out});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "quorvane: the full-screen program needs a terminal on standard input and output; "
              "see quorvane --help for the commands that run without one\n");
    EXPECT_EQ(run.out, "");
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace quorvane
