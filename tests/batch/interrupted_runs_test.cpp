// The batch commands interrupted: the real program killed or ended by a signal at random moments
// of a large run, and two runs at once in one folder. Every file a run writes (build orders,
// commission orders, taldrex.cfg) is afterwards exactly the old file or exactly the new one; a
// kill -9 may leave new files under their temporary names, an ending signal leaves none; a second
// run waits for the first or is refused, and no record of either is lost. Last, an ending signal
// at the exact moments between two steps of the file layer, which random ones rarely hit.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "generator/report_generator.h"
#include "support/bytes.h"
#include "support/child_process.h"
#include "support/report_builder.h"
#include "support/temp_dir.h"
#include "support/traced_child.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Regular files by name.
using Files = std::map<std::string, std::string>;

// Large enough that a run takes tens of milliseconds in the default build, so that most kills
// land while the new files are being written.
constexpr int kPlanets = 20'000;
constexpr int kKills = 16;               // SIGKILLs per command
constexpr int kRunsPerEndingSignal = 3;  // SIGTERM, SIGHUP and SIGINT runs per command

const std::string kTaldrexRecords = std::string(120, 'T') + std::string(120, 't');

// Reports with stored purchases everywhere, a third of them permanent.
std::string Report(int planets, std::uint64_t seed) {
  return bench::GenerateReport(planets, seed, {.purchasesEverywhere = true}).bytes;
}

// Last turn's report only makes the old outputs, so it is smaller: the sanitizer build makes
// reports slowly.
const std::string& LastTurnReport() {
  static const std::string report = Report(kPlanets / 10, 1);
  return report;
}
const std::string& ThisTurnReport() {
  static const std::string report = Report(kPlanets, 2);
  return report;
}

std::vector<std::string> Argv(std::vector<std::string> args) {
  args.insert(args.begin(), "quorvane");
  return args;
}

test::ChildRun Quorvane(const fs::path& dir, const std::vector<std::string>& args) {
  return test::RunChild(QUORVANE_BINARY, Argv(args), {.workDir = dir});
}

void Lay(const fs::path& dir, const Files& files) {
  for (const auto& [name, bytes] : files) test::WriteFileBytes(dir / name, bytes);
}

Files With(Files files, const Files& more) {
  files.insert(more.begin(), more.end());
  return files;
}

Files Read(const fs::path& dir, const std::vector<std::string>& names) {
  Files files;
  for (const std::string& name : names) files[name] = test::ReadFileBytes(dir / name);
  return files;
}

std::int64_t Micros(Clock::duration d) {
  return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

bool IsTemporary(const std::string& name) {
  return name.starts_with("quorvane-") && name.ends_with(".tmp");
}

// Starts the command in `dir` and sends it `sig` at `at` after the start. A signal the program
// handles is sent only once its handlers are in place (before that it ends the program by its
// default action, and nothing has been written yet).
test::ChildRun RunAndSignal(const fs::path& dir, const std::vector<std::string>& args, int sig,
                            Clock::duration at) {
  const Clock::time_point start = Clock::now();
  test::RunningChild child(QUORVANE_BINARY, Argv(args), dir);
  if (sig != SIGKILL) {
    while (!child.catches(sig) && !child.ended()) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  std::this_thread::sleep_until(start + at);
  child.signal(sig);
  return child.wait();
}

struct KilledCommand {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> outputs;
};

void PrintTo(const KilledCommand& c, std::ostream* out) {
  *out << c.name;
}

const KilledCommand kCommands[] = {
    {"Orders", {"orders"}, {"build", "taldrex.cfg"}},
    {"QuickBuild", {"quick", "--unit", "scout"}, {"build"}},
    {"Commission", {"commission"}, {"commish"}},
};

// A folder as last turn left it: this turn's report and last turn's outputs (taldrex.cfg began
// with two records of Taldrex's own). The run on it is measured once uninterrupted, in a copy,
// for the new outputs and the time it takes.
class InterruptedRuns : public ::testing::TestWithParam<KilledCommand> {
 protected:
  void SetUp() override {
    const KilledCommand& c = GetParam();
    test::TempDir copy;
    Lay(copy.path(), {{"Planets", LastTurnReport()}});
    if (c.args.front() == "orders") Lay(copy.path(), {{"taldrex.cfg", kTaldrexRecords}});
    ASSERT_EQ(Quorvane(copy.path(), c.args).status, 0);
    old_ = Read(copy.path(), c.outputs);

    Lay(copy.path(), {{"Planets", ThisTurnReport()}});
    const Clock::time_point start = Clock::now();
    const test::ChildRun run = Quorvane(copy.path(), c.args);
    runTime_ = Clock::now() - start;
    ASSERT_EQ(run.status, 0) << run.err;
    fresh_ = Read(copy.path(), c.outputs);
    for (const std::string& name : c.outputs) ASSERT_NE(old_[name], fresh_[name]) << name;

    Lay(dir_.path(), {{"Planets", ThisTurnReport()}});
  }

  // Puts last turn's outputs back and removes what a kill left.
  void Restore() {
    for (const auto& e : fs::directory_iterator(dir_.path())) {
      if (IsTemporary(e.path().filename())) fs::remove(e.path());
    }
    Lay(dir_.path(), old_);
  }

  // A moment in [0, 1.1 T], T the time of an uninterrupted run.
  Clock::duration RandomMoment() {
    return std::uniform_int_distribution<Clock::rep>(0, runTime_.count() * 11 / 10)(random_) *
           Clock::duration(1);
  }

  // Checks what the run left: each output exactly old or exactly new, at most one temporary file
  // per output and nothing else. Returns the outcome, e.g. "build new, taldrex.cfg old, 1 temp";
  // `temps` is the number of temporary files.
  std::string Outcome(int& temps) {
    temps = 0;
    std::string outcome;
    for (const auto& e : fs::directory_iterator(dir_.path())) {
      const std::string name = e.path().filename();
      if (IsTemporary(name)) {
        ++temps;
      } else {
        EXPECT_TRUE(name == "Planets" || old_.contains(name)) << "a stray file: " << name;
      }
    }
    for (const auto& [name, bytes] : old_) {
      const std::string now = test::ReadFileBytes(dir_ / name);
      const bool isOld = now == bytes;
      EXPECT_TRUE(isOld || now == fresh_[name])
          << name << " is neither the old file nor the new one (" << now.size() << " bytes, old "
          << bytes.size() << ", new " << fresh_[name].size() << ")";
      outcome += name + (isOld ? " old, " : " new, ");
    }
    EXPECT_LE(temps, static_cast<int>(old_.size()));
    return outcome + std::to_string(temps) + " temp";
  }

  void Print(const std::string& what, const std::map<std::string, int>& counts) {
    std::string text;
    for (const auto& [outcome, n] : counts) text += "\n  " + std::to_string(n) + " x " + outcome;
    RecordProperty(what, text);
    std::cout << GetParam().name << ", " << what << " (an uninterrupted run takes "
              << std::chrono::duration_cast<std::chrono::milliseconds>(runTime_).count()
              << " ms):" << text << "\n";
  }

  test::TempDir dir_;
  Files old_;
  Files fresh_;
  Clock::duration runTime_{};
  std::mt19937_64 random_{21};
};

TEST_P(InterruptedRuns, KilledAnywhereEachOutputIsOldOrNewAndOnlyTemporaryFilesAreLeft) {
  const KilledCommand& c = GetParam();
  std::map<std::string, int> counts;
  int killedWhileWriting = 0;  // the old files still stood and a new one was being written
  for (int i = 0; i < kKills; ++i) {
    Restore();
    const Clock::duration at = RandomMoment();
    SCOPED_TRACE(testing::Message() << "killed after " << Micros(at) << " us");
    const test::ChildRun run = RunAndSignal(dir_.path(), c.args, SIGKILL, at);
    ASSERT_FALSE(run.timedOut);
    int temps = 0;
    const std::string outcome = Outcome(temps);
    if (run.status == 0) {
      for (const std::string& name : c.outputs) test::ExpectFileBytes(dir_ / name, fresh_[name]);
    } else {
      EXPECT_EQ(run.status, -SIGKILL) << run.err;
    }
    ++counts[outcome];
    if (temps > 0 && outcome.find(" old, ") != std::string::npos) ++killedWhileWriting;
  }
  Print("sigkill_outcomes", counts);
  EXPECT_GE(killedWhileWriting, 1) << "no kill landed during the write: make the report larger";
  test::ExpectFileBytes(dir_ / "Planets", ThisTurnReport());
}

// A signal that arrives while a system call runs is taken when the call returns, so random
// signals also hit the moments SignalBetweenTwoSteps below picks: while a new file is made, and
// between the swaps of a commit.
TEST_P(InterruptedRuns, EndedBySignalEachOutputIsOldOrNewAndNoTemporaryFileIsLeft) {
  const KilledCommand& c = GetParam();
  std::map<std::string, int> counts;
  int endedBySignal = 0;
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    for (int i = 0; i < kRunsPerEndingSignal; ++i) {
      Restore();
      const Clock::duration at = RandomMoment();
      SCOPED_TRACE(testing::Message() << sigabbrev_np(sig) << " after " << Micros(at) << " us");
      const test::ChildRun run = RunAndSignal(dir_.path(), c.args, sig, at);
      ASSERT_FALSE(run.timedOut);
      int temps = 0;
      const std::string outcome = Outcome(temps);
      EXPECT_EQ(temps, 0);
      if (run.status == 0 || run.status == -sig) {
        // It finished first; or the signal came after its work was done and its handlers gone,
        // and ended it by the default action (which a shell reports as 128 + the signal too).
        for (const std::string& name : c.outputs) {
          test::ExpectFileBytes(dir_ / name, fresh_[name]);
        }
      } else {
        EXPECT_EQ(run.status, 128 + sig) << run.err;
        ++endedBySignal;
      }
      ++counts[std::string(sigabbrev_np(sig)) + " status " + std::to_string(run.status) + ": " +
               outcome];
    }
  }
  Print("ending_signal_outcomes", counts);
  EXPECT_GE(endedBySignal, 1) << "no signal landed during the run: make the report larger";
}

INSTANTIATE_TEST_SUITE_P(Commands, InterruptedRuns, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

// Waits until `run` holds the lock on `dir` that guards taldrex.cfg: true once another holder
// refuses the lock, false when the run ended first. A lock taken while looking is let go at once.
bool HoldsTheLock(const fs::path& dir, test::RunningChild& run) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  EXPECT_GE(fd, 0);
  bool held = false;
  while (!held && !run.ended()) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::flock(fd, LOCK_UN);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    } else {
      held = errno == EWOULDBLOCK;
    }
  }
  ::close(fd);
  return held;
}

std::string SmallReport() {
  test::ReportBuilder report;
  report.header().planet("Kessa").at(12, 34).credits(100).purchase(
      test::PurchaseText({{1, " 5   2P"}, {8, "  10   "}, {11, "100"}}));
  return report.bytes();
}

// The planet records of taldrex.cfg: its 120-byte records from the third on.
std::multiset<std::string> Records(const std::string& config) {
  std::multiset<std::string> records;
  for (std::size_t at = 240; at + 120 <= config.size(); at += 120) {
    records.insert(config.substr(at, 120));
  }
  return records;
}

TEST(TwoRunsAtOnce, TheSecondWaitsOrIsRefusedAndNoRecordIsLost) {
  const std::vector<std::string> first{"orders"};
  const std::vector<std::string> second{"orders", "--report", "small"};
  for (int planets = kPlanets;; planets *= 2) {
    ASSERT_LE(planets, 16 * kPlanets) << "the first run ends before a second one can start";
    const Files before{{"Planets", Report(planets, 3)},
                       {"small", SmallReport()},
                       {"taldrex.cfg", kTaldrexRecords}};
    test::TempDir dir;
    Lay(dir.path(), before);
    test::RunningChild firstRun(QUORVANE_BINARY, Argv(first), dir.path());
    if (!HoldsTheLock(dir.path(), firstRun)) continue;
    test::RunningChild secondRun(QUORVANE_BINARY, Argv(second), dir.path());
    // The first run holds the lock until it ends: still running, it is ahead of the second.
    const bool together = !firstRun.ended();
    const test::ChildRun one = firstRun.wait();
    const test::ChildRun two = secondRun.wait();
    if (!together) continue;

    EXPECT_EQ(one.status, 0) << one.err;
    const bool waited = two.status == 0;
    if (!waited) {
      EXPECT_EQ(two.status, 1);
      EXPECT_EQ(two.err,
                "quorvane: cannot write \"taldrex.cfg\": another quorvane is writing it\n");
    }
    std::cout << planets << " planets: the second run " << (waited ? "waited" : "was refused")
              << "\n";
    RecordProperty("second_run", waited ? "waited" : "was refused");

    // The same two runs one after the other.
    test::TempDir alone;
    Lay(alone.path(), before);
    ASSERT_EQ(Quorvane(alone.path(), first).status, 0);
    const Files afterFirst = Read(alone.path(), {"build", "taldrex.cfg"});
    ASSERT_EQ(Quorvane(alone.path(), second).status, 0);
    const Files afterBoth = Read(alone.path(), {"build", "taldrex.cfg"});

    const std::string config = test::ReadFileBytes(dir / "taldrex.cfg");
    EXPECT_EQ(config.size() % 120, 0u);
    EXPECT_TRUE(config.starts_with(kTaldrexRecords));
    const std::multiset<std::string> records = Records(config);
    for (const std::string& record : Records(afterFirst.at("taldrex.cfg"))) {
      if (record.starts_with("(") && !record.starts_with("(12,34)")) {
        EXPECT_TRUE(records.contains(record)) << record;
      }
    }
    if (waited) {
      EXPECT_TRUE(std::ranges::any_of(
          records, [](const std::string& r) { return r.starts_with("(12,34)"); }));
    }
    const Files& expected = waited ? afterBoth : afterFirst;
    test::ExpectBytes(config, expected.at("taldrex.cfg"));
    test::ExpectFileBytes(dir / "build", expected.at("build"));
    return;
  }
}

// An ending signal at the two moments of an orders run where the file layer stands between two
// steps: the first new file has just been created, and the commit has swapped the new build in
// but not yet the new taldrex.cfg. The run must still leave both outputs old or both new, and no
// temporary file.
//
// - JustAfterTheFirstNewFileIsCreated: the new file is made and listed for removal in one step.
// - BetweenTheRenamesOfTheCommit: the commit runs whole, with the ending signals held back.
struct Moment {
  const char* name;
  test::CallMoment call;
};

const Moment kMoments[] = {
    {"JustAfterTheFirstNewFileIsCreated",
     {SYS_openat, [](const auto& args) { return (args[2] & O_EXCL) != 0; }}},
    {"BetweenTheRenamesOfTheCommit", {SYS_renameat2}},
};

TEST(SignalBetweenTwoSteps, OrdersLeaveBothOutputsOldOrBothNewAndNoTemporaryFile) {
  const std::vector<std::string> orders{"orders"};
  const std::vector<std::string> outputs{"build", "taldrex.cfg"};
  for (const Moment& moment : kMoments) {
    SCOPED_TRACE(moment.name);
    test::TempDir dir;
    Lay(dir.path(), {{"Planets", Report(100, 1)}, {"taldrex.cfg", kTaldrexRecords}});
    ASSERT_EQ(Quorvane(dir.path(), orders).status, 0);
    const Files old = Read(dir.path(), outputs);
    Lay(dir.path(), {{"Planets", Report(200, 2)}});
    test::TempDir copy;
    Lay(copy.path(), With(old, {{"Planets", Report(200, 2)}}));
    ASSERT_EQ(Quorvane(copy.path(), orders).status, 0);
    const Files fresh = Read(copy.path(), outputs);

    const test::TracedRun run =
        test::SignalAfterCall(QUORVANE_BINARY, Argv(orders), dir.path(), moment.call, SIGTERM);
    ASSERT_TRUE(run.reached);
    EXPECT_EQ(run.status, 128 + SIGTERM);
    const Files now = Read(dir.path(), outputs);
    EXPECT_TRUE(now == old || now == fresh)
        << "build " << (now.at("build") == old.at("build") ? "old" : "new") << ", taldrex.cfg "
        << (now.at("taldrex.cfg") == old.at("taldrex.cfg") ? "old" : "new");
    for (const auto& e : fs::directory_iterator(dir.path())) {
      EXPECT_FALSE(IsTemporary(e.path().filename())) << e.path();
    }
  }
}

}  // namespace
}  // namespace quorvane
