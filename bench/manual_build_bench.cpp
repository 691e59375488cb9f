// Down through every planet of generated reports on the planet orders screen: each step reads
// only the planet's own records, so the cost per step stays flat as the report grows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "manual/manual_build.h"
#include "manual/planet_walk.h"
#include "manual/purchase_state.h"
#include "platform/file_slots.h"
#include "platform/keyboard.h"
#include "report/planet_report.h"
#include "shell/main_menu.h"
#include "support/bench_reports.h"

namespace {

using namespace quorvane;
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

BENCHMARK(BM_WalkDown)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_ManualBuildDown)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
