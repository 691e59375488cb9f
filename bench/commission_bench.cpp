// The commissioning walk on generated reports, against a plain sequential read of the same file.
#include <benchmark/benchmark.h>

#include <string>

#include "commission/commission_orders.h"
#include "platform/file_slots.h"
#include "report/planet_report.h"
#include "support/bench_reports.h"

namespace {

using namespace quorvane;
using bench::BM_PlainRead;
using bench::Reports;

void BM_CommissionWalk(benchmark::State& state) {
  const std::string name = Reports().name(static_cast<int>(state.range(0)));
  std::int64_t lines = 0;
  for (auto _ : state) {
    FileSlots files(Reports().folder());
    files.openRecordFile(1, name, kReportRecordLength, RecordAccess::kReadWrite);
    files.openOutputFile(2, "commish");
    PlanetReport report(files);
    const CommissionResult result = WriteCommissionOrders(report, files, 2, CommissionMode::Docked);
    if (!result.written) state.SkipWithError("writing the orders failed");
    lines = result.linesWritten;
    files.closeAll();
  }
  state.SetComplexityN(state.range(0));
  state.counters["lines"] = static_cast<double>(lines);
}

BENCHMARK(BM_PlainRead)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_CommissionWalk)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
