// Down through every planet of generated reports on the planet orders screen: each step reads
// only the planet's own records, so the cost per step stays flat as the report grows. And going
// to any planet: the index of the walk's stops (one pass, made when the first of Home, End,
// PgUp, PgDn or F2 is pressed), the list of planets opened on it, and one jump.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "manual/manual_build.h"
#include "manual/planet_list.h"
#include "manual/planet_walk.h"
#include "manual/purchase_state.h"
#include "manual/stop_index.h"
#include "platform/file_slots.h"
#include "platform/keyboard.h"
#include "report/planet_report.h"
#include "shell/main_menu.h"
#include "support/bench_reports.h"

namespace {

using namespace quorvane;
using bench::OpenReport;
using bench::Reports;

// A display that drops every frame: the benchmark measures the program, not a terminal.
class NullConsole : public Console {
 public:
  void present(const Frame&) override {}
  void setCursor(int, int, bool, int) override {}
  void bell() override {}
};

// Types the report name and Enter, presses Down `downs` times, then Esc.
class DownKeyboard : public Keyboard {
 public:
  DownKeyboard(std::string name, std::int64_t downs) : name_(std::move(name)), downs_(downs) {}
  std::string readKey() override {
    if (typed_ < name_.size()) return std::string(1, name_[typed_++]);
    if (typed_++ == name_.size()) return kEnter;
    return downs_-- > 0 ? kDown : kEsc;
  }
  bool insertMode() const override { return false; }
  void setInsertMode(bool) override {}

 private:
  std::string name_;
  std::size_t typed_ = 0;
  std::int64_t downs_;
};

// Answers every key with Esc.
class EscKeyboard : public Keyboard {
 public:
  std::string readKey() override { return kEsc; }
  bool insertMode() const override { return false; }
  void setInsertMode(bool) override {}
};

// Seconds per Down step, shown beside the time of the whole run.
void CountSteps(benchmark::State& state, std::int64_t steps) {
  state.SetComplexityN(state.range(0));
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// The whole flow on a screen: the report prompt, Down through every planet back to the first,
// Esc.
void BM_ManualBuildDown(benchmark::State& state) {
  const std::int64_t planets = state.range(0);
  const std::string name = Reports().name(static_cast<int>(planets));
  for (auto _ : state) {
    NullConsole console;
    DownKeyboard keyboard(name, planets);
    Screen screen(console);
    FileSlots files(Reports().folder());
    App app(screen, keyboard, files);
    StartUp(app);
    RunManualBuild(app);
  }
  CountSteps(state, planets);
}

// The walk alone: each stop and the loading of the planet's stored purchases.
void BM_WalkDown(benchmark::State& state) {
  const std::int64_t planets = state.range(0);
  const std::string name = Reports().name(static_cast<int>(planets));
  for (auto _ : state) {
    FileSlots files(Reports().folder());
    files.openRecordFile(1, name, kReportRecordLength, RecordAccess::kRead);
    PlanetReport report(files);
    PlanetWalk walk(report);
    for (std::int64_t i = 0; i < planets; ++i) {
      const std::optional<PlanetStop> stop = walk.NextStop();
      PurchaseState purchases = FreshPurchases(stop->spendableCredits, stop->startingCredits);
      if (stop->purchaseLine) LoadPurchases(purchases, report.ReadLine(*stop->purchaseLine));
      benchmark::DoNotOptimize(purchases);
    }
  }
  CountSteps(state, planets);
}

// The one pass that finds every stop: what the first of the new keys waits for.
void BM_StopIndex(benchmark::State& state) {
  OpenReport open(state);
  std::size_t stops = 0;
  for (auto _ : state) {
    const StopIndex index = StopIndex::Build(open.report);
    stops = index.size();
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() *
                          bench::ReportBytes(static_cast<int>(state.range(0))));
  state.counters["stops"] = static_cast<double>(stops);
  bench::CountPeakMemory(state);
}

// F2 with the index made: the list opened on the middle planet, its page read and drawn, Esc.
void BM_OpenPlanetList(benchmark::State& state) {
  OpenReport open(state);
  const StopIndex index = StopIndex::Build(open.report);
  NullConsole console;
  EscKeyboard keyboard;
  Screen screen(console);
  App app(screen, keyboard, open.files);
  StartUp(app);
  for (auto _ : state) {
    benchmark::DoNotOptimize(PickPlanet(app, open.report, index, index.size() / 2));
  }
  state.SetComplexityN(state.range(0));
}

// One jump: the walk moved to a stop far from the last one, the planet read with its credits
// and its stored purchases, as the screen arrives there.
void BM_JumpToPlanet(benchmark::State& state) {
  OpenReport open(state);
  const StopIndex index = StopIndex::Build(open.report);
  PlanetWalk walk(open.report);
  std::size_t i = 0;
  for (auto _ : state) {
    i = (i + index.size() / 2 + 7) % index.size();  // back and forth across the report
    walk.MoveTo(index[i].from);
    const std::optional<PlanetStop> stop = walk.NextStop();
    PurchaseState purchases = FreshPurchases(stop->spendableCredits, stop->startingCredits);
    if (stop->purchaseLine) LoadPurchases(purchases, open.report.ReadLine(*stop->purchaseLine));
    benchmark::DoNotOptimize(purchases);
  }
  state.SetComplexityN(state.range(0));
}

// The stop index is one walk through the whole report: measured beside the plain reads of it.
BENCHMARK(bench::BM_PlainRead)->Apply(bench::ReportSizes);
BENCHMARK(bench::BM_BlockRead)->Apply(bench::ReportSizes);
BENCHMARK(BM_StopIndex)->Apply(bench::ReportSizes);
BENCHMARK(BM_OpenPlanetList)->Apply(bench::ReportSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumpToPlanet)->Apply(bench::ReportSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkDown)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_ManualBuildDown)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
