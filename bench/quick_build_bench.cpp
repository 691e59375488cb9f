// The quick-build walk on generated reports, beside plain sequential reads of the same file in the
// same run: once into /dev/null, which leaves the walk itself, and once into a real orders file.
// QUORVANE_BENCH_LARGE=1 adds a report of 1,000,000 planets (about 1 GB).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/file_slots.h"
#include "quick/quick_build_orders.h"
#include "report/planet_report.h"
#include "support/bench_reports.h"

namespace {

using namespace quorvane;
using bench::BM_BlockRead;
using bench::BM_PlainRead;
using bench::Reports;
using bench::ReportSizes;

// Battleship, the credits left over on armies, at most 100 armies a planet.
QuickBuildOptions Battleships() {
  return OptionsForMenuPosition(3);
}

void Walk(benchmark::State& state, const std::string& ordersName) {
  const std::string name = Reports().name(static_cast<int>(state.range(0)));
  std::int64_t entries = 0;
  for (auto _ : state) {
    FileSlots files(Reports().folder());
    files.openRecordFile(PlanetReport::kSlot, name, kReportRecordLength, RecordAccess::kRead);
    if (!files.openOutputFile(2, ordersName)) state.SkipWithError("cannot open the orders file");
    PlanetReport report(files);
    OrdersFile orders(files, 2, ordersName);
    const OrdersFileResult result = WriteQuickBuildOrders(report, orders, Battleships());
    if (result.error) state.SkipWithError("writing the orders failed");
    entries = result.entries;
    files.closeAll();
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() *
                          bench::ReportBytes(static_cast<int>(state.range(0))));
  state.counters["entries"] = static_cast<double>(entries);
  bench::CountPeakMemory(state);
}

void BM_QuickBuildWalk(benchmark::State& state) {
  Walk(state, "/dev/null");
}
void BM_QuickBuildToFile(benchmark::State& state) {
  Walk(state, "build");
}

BENCHMARK(BM_PlainRead)->Apply(ReportSizes);
BENCHMARK(BM_BlockRead)->Apply(ReportSizes);
BENCHMARK(BM_QuickBuildWalk)->Apply(ReportSizes);
BENCHMARK(BM_QuickBuildToFile)->Apply(ReportSizes);

}  // namespace

BENCHMARK_MAIN();
