// What every command leaves when something goes wrong on the way: a write, a sync or a rename
// that fails, a report cut short while it is read, or an output that is taldrex.cfg or the report
// under another name. Each time the files of last turn stand exactly as they were, nothing else
// is left in the folder, and the one line names the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>

#include "batch/batch_commands.h"
#include "commission/commission_orders.h"
#include "generator/report_generator.h"
#include "manual/manual_orders.h"
#include "orders/config_file.h"
#include "orders/orders_file.h"
#include "platform/file_refusal.h"
#include "quick/quick_build_orders.h"
#include "report/planet_report.h"
#include "report/report_line.h"
#include "support/bytes.h"
#include "support/config_record.h"
#include "support/folder_snapshot.h"
#include "support/report_builder.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using Command = std::variant<QuickCommand, CommissionCommand, OrdersCommand>;

BatchOutcome RunCommand(FileSlots& files, const Command& command) {
  return std::visit([&](const auto& c) { return RunBatchCommand(files, c); }, command);
}

QuickCommand Quick(std::string out = "build", std::string report = "Planets") {
  return {{std::move(report), std::move(out)}, OptionsForMenuPosition(4)};  // scouts
}
CommissionCommand Commission(std::string out = "commish", std::string report = "Planets") {
  return {{std::move(report), std::move(out)}};
}
OrdersCommand Orders(std::string report = "Planets") {
  return {{std::move(report), "build"}};
}

// A report of one planet, at (12,34), with a purchase marked permanent.
std::string OnePlanetReport() {
  test::ReportBuilder report;
  report.header().planet("Kessa").at(12, 34).credits(100).docked(1, "cr").purchase(
      test::PurchaseText({{1, " 5   3P"}, {8, "  15   "}, {11, " 40"}}));
  return report.bytes();
}

// Taldrex's own records 1 and 2 and a planet record of last turn.
const std::string kTaldrexCfg =
    std::string(240, 'T') + test::Record({{1, "(1,1)"}, {8, " 5   1P"}});

struct Writer {
  const char* name;
  Command command;
  std::string report;
  bool taldrexCfg = false;  // taldrex.cfg of last turn stands in the folder
};

class FailedWrites : public ::testing::TestWithParam<Writer> {
 protected:
  // The folder as last turn left it: the report, every output with old bytes.
  void LayLastTurn(const Writer& w) {
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
    test::WriteFileBytes(dir / "Planets", w.report);
    test::WriteFileBytes(dir / "build", "last turn's orders\r\n");
    test::WriteFileBytes(dir / "commish", "last turn's fleets\r\n");
    if (w.taldrexCfg) test::WriteFileBytes(dir / "taldrex.cfg", kTaldrexCfg);
  }

  test::TempDir dir;
};

// Every write, sync and rename of a whole run, made to fail one at a time.
TEST_P(FailedWrites, LeaveLastTurnsFilesAndNameTheFile) {
  const Writer& w = GetParam();
  LayLastTurn(w);
  FileSlots counting(dir.path());
  ASSERT_EQ(RunCommand(counting, w.command).status, kExitSuccess);
  const FileFaults made = counting.faults();
  ASSERT_GT(made.count(FileCall::kRename), 0);

  for (const FileCall call : {FileCall::kWrite, FileCall::kSync, FileCall::kRename}) {
    for (int nth = 1; nth <= made.count(call); ++nth) {
      const int error = nth % 2 == 1 ? ENOSPC : EIO;
      SCOPED_TRACE(testing::Message() << "call " << static_cast<int>(call) << " #" << nth);
      LayLastTurn(w);
      const test::Folder before = test::Snapshot(dir.path());
      FileSlots files(dir.path());
      files.faults().FailAt(call, nth, error);
      const BatchOutcome outcome = RunCommand(files, w.command);
      EXPECT_EQ(outcome.status, kExitFileFailed);
      const std::string reason = std::error_code(error, std::generic_category()).message();
      EXPECT_TRUE(outcome.line.starts_with("quorvane: cannot write \"")) << outcome.line;
      EXPECT_TRUE(outcome.line.ends_with("\": " + reason)) << outcome.line;
      EXPECT_EQ(test::Snapshot(dir.path()), before);
    }
  }
}

// A report cut short after it was opened: what was read of it is not the turn, so nothing is
// written, and the line says which file.
TEST_P(FailedWrites, ReportCutShortWhileReadWritesNothing) {
  const Writer& w = GetParam();
  LayLastTurn(w);
  const test::Folder before = test::Snapshot(dir.path());
  FileSlots files(dir.path());
  ASSERT_TRUE(files.openRecordFile(PlanetReport::kSlot, "Planets", kReportRecordLength,
                                   RecordAccess::kRead));
  ::truncate((dir / "Planets").c_str(), static_cast<off_t>(w.report.size() / 2));
  PlanetReport report(files, PlanetReport::kSlot, "Planets");
  FileError failure;
  ASSERT_TRUE(files.openOutputFile(2, "out"));
  if (const auto* quick = std::get_if<QuickCommand>(&w.command)) {
    OrdersFile orders(files, 2, "out");
    failure = WriteQuickBuildOrders(report, orders, quick->options).error;
  } else if (std::holds_alternative<CommissionCommand>(w.command)) {
    failure = WriteCommissionOrders(report, files, 2, "out", CommissionMode::Docked).error;
  } else {
    ConfigFile config(files);
    ASSERT_TRUE(config.Open());
    OrdersFile orders(files, 2, "out");
    failure = WriteManualOrders(report, orders, config).error;
  }
  files.closeAll();
  EXPECT_EQ(failure.file, "Planets");
  EXPECT_EQ(failure.code, FileRefusal::kChangedWhileRead);
  test::Folder after = test::Snapshot(dir.path());
  after["Planets"].bytes = before.at("Planets").bytes;
  EXPECT_EQ(after, before);
}

const Writer kWriters[] = {
    {"QuickBuild", Quick(), bench::GenerateReport(3000, 5).bytes},
    {"QuickBuildOfOneEntry", Quick(), OnePlanetReport()},  // the single entry's short form
    {"Commissioning", Commission(), bench::GenerateReport(3000, 5).bytes},
    {"OrdersAndTaldrexCfg", Orders(),
     bench::GenerateReport(3000, 5, {.purchasesEverywhere = true}).bytes, true},
    {"OrdersAndANewTaldrexCfg", Orders(), OnePlanetReport()},
};

INSTANTIATE_TEST_SUITE_P(Commands, FailedWrites, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

// taldrex.cfg belongs to Taldrex as much as to the program: no output is ever written over it,
// and the report reached under its name is never taken for it, whatever the letter case or link.
TEST(TaldrexCfg, IsNeverWrittenOverUnderAnyName) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> lay;  // after the report and taldrex.cfg are laid
    Command command;
    std::string refused;  // the name the line gives
  };
  const auto hardLink = [](const char* from, const char* to) {
    return [=](const fs::path& dir) { fs::create_hard_link(dir / from, dir / to); };
  };
  const auto symLink = [](const char* from, const char* to) {
    return [=](const fs::path& dir) { fs::create_symlink(from, dir / to); };
  };
  const auto nothing = [](const fs::path&) {};
  const Case cases[] = {
      {"quick, letter case", nothing, Quick("TALDREX.CFG"), "TALDREX.CFG"},
      {"quick, hard link", hardLink("taldrex.cfg", "alias"), Quick("alias"), "alias"},
      {"commission, symbolic link", symLink("taldrex.cfg", "alias"), Commission("alias"), "alias"},
      {"commission, letter case", nothing, Commission("Taldrex.Cfg"), "Taldrex.Cfg"},
      {"orders, report hard-linked", hardLink("Planets", "taldrex.cfg"), Orders(), "taldrex.cfg"},
      {"orders, report linked", symLink("Planets", "taldrex.cfg"), Orders(), "taldrex.cfg"},
      {"orders, report so named", nothing, Orders("TALDREX.CFG"), "taldrex.cfg"},
  };
  const std::string report = OnePlanetReport();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    if (std::holds_alternative<OrdersCommand>(c.command)) {
      const bool named = std::get<OrdersCommand>(c.command).files.report == "TALDREX.CFG";
      test::WriteFileBytes(dir / (named ? "TALDREX.CFG" : "Planets"), report);
    } else {
      test::WriteFileBytes(dir / "Planets", report);
      test::WriteFileBytes(dir / "taldrex.cfg", kTaldrexCfg);
    }
    c.lay(dir.path());
    const test::Folder before = test::Snapshot(dir.path());
    FileSlots files(dir.path());
    const BatchOutcome outcome = RunCommand(files, c.command);
    EXPECT_EQ(outcome.status, kExitFileFailed);
    const bool output = !std::holds_alternative<OrdersCommand>(c.command);
    EXPECT_EQ(outcome.line, "quorvane: cannot write \"" + c.refused + "\": " +
                                (output ? "it is taldrex.cfg" : "it is the planet report"));
    EXPECT_EQ(test::Snapshot(dir.path()), before);
  }
}

// A new file beside the output has a short name of its own, so a name as long as the folder
// allows works, for the single entry's short form too.
TEST(OutputNames, TheLongestNameTakesTheSingleEntry) {
  test::TempDir dir;
  const std::string name(255, 'b');
  test::WriteFileBytes(dir / "Planets", OnePlanetReport());
  test::WriteFileBytes(dir / name, "last turn");
  FileSlots files(dir.path());
  const BatchOutcome outcome = RunBatchCommand(files, Quick(name));
  EXPECT_EQ(outcome.status, kExitSuccess) << outcome.line;
  const std::string orders = test::ReadFileBytes(dir / name);
  EXPECT_TRUE(orders.starts_with("B I ")) << orders;
  EXPECT_EQ(test::Snapshot(dir.path()).size(), 2u);
}

}  // namespace
}  // namespace quorvane
