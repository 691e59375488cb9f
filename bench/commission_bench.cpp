// The commissioning walk on generated reports, beside plain reads of the same file in the same
// run: the walk itself, with the orders going to /dev/null so that no file system work is
// counted, and end to end, with the orders written to a file made afresh each time.
#include <benchmark/benchmark.h>

#include <string>

#include "commission/commission_orders.h"
#include "platform/file_slots.h"
#include "report/planet_report.h"
#include "support/bench_reports.h"

namespace {

using namespace quorvane;
using bench::BM_BlockRead;
using bench::BM_PlainRead;
using bench::Reports;
using bench::ReportSizes;

// Opens the report and the orders file as the flow does and runs the walk in Docked mode.
void Commission(benchmark::State& state, const char* orders) {
  const int planets = static_cast<int>(state.range(0));
  const std::string name = Reports().name(planets);
  std::int64_t lines = 0;
  for (auto _ : state) {
    FileSlots files(Reports().folder());
    if (!files.openRecordFile(1, name, kReportRecordLength, RecordAccess::kRead) ||
        !files.openOutputFile(2, orders)) {
      state.SkipWithError("cannot open the files");
      break;
    }
    PlanetReport report(files);
    const CommissionResult result =
        WriteCommissionOrders(report, files, 2, orders, CommissionMode::Docked);
    if (!files.closeAll() || !result.written) {
      state.SkipWithError("writing the orders failed");
      break;
    }
    lines = result.linesWritten;
  }
  state.SetComplexityN(planets);
  state.SetBytesProcessed(state.iterations() * bench::ReportBytes(planets));
  state.counters["lines"] = static_cast<double>(lines);
  bench::CountPeakMemory(state);
}

void BM_CommissionWalk(benchmark::State& state) {
  Commission(state, "/dev/null");
}

void BM_CommissionEndToEnd(benchmark::State& state) {
  Commission(state, "commish");
}

BENCHMARK(BM_PlainRead)->Apply(ReportSizes);
BENCHMARK(BM_BlockRead)->Apply(ReportSizes);
BENCHMARK(BM_CommissionWalk)->Apply(ReportSizes);
BENCHMARK(BM_CommissionEndToEnd)->Apply(ReportSizes);

}  // namespace

BENCHMARK_MAIN();
