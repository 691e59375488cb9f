// The commissioning walk on generated reports, beside plain reads of the same file in the same
// run: the walk itself, with the orders going to /dev/null so that no file system work is
// counted, and end to end, with the orders written to a file made afresh each time, beside the
// read of the report with a durable write of as many bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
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
CommissionResult Commission(int planets, const char* orders) {
  FileSlots files(Reports().folder());
  if (!files.openRecordFile(1, Reports().name(planets), kReportRecordLength, RecordAccess::kRead) ||
      !files.openOutputFile(2, orders)) {
    return {};
  }
  PlanetReport report(files);
  CommissionResult result = WriteCommissionOrders(report, files, 2, orders, CommissionMode::Docked);
  if (!files.closeAll()) result.written = false;
  return result;
}

void Commission(benchmark::State& state, const char* orders) {
  const int planets = static_cast<int>(state.range(0));
  std::int64_t lines = 0;
  for (auto _ : state) {
    const CommissionResult result = Commission(planets, orders);
    if (!result.written) {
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

// The bytes of the commission orders a run writes for the report of that many planets.
std::int64_t OrdersBytes(int planets) {
  static std::map<int, std::int64_t> sizes;
  const auto [at, fresh] = sizes.try_emplace(planets, 0);
  if (fresh) {
    if (!Commission(planets, "commish-size").written) std::abort();
    at->second =
        static_cast<std::int64_t>(std::filesystem::file_size(Reports().folder() / "commish-size"));
  }
  return at->second;
}

void BM_CommissionWalk(benchmark::State& state) {
  Commission(state, "/dev/null");
}

void BM_CommissionEndToEnd(benchmark::State& state) {
  Commission(state, "commish");
}

void BM_ReadReportAndWriteOrders(benchmark::State& state) {
  const int planets = static_cast<int>(state.range(0));
  bench::ReadAndWriteDurably(state, Reports().folder() / Reports().name(planets),
                             OrdersBytes(planets));
}

BENCHMARK(BM_PlainRead)->Apply(ReportSizes);
BENCHMARK(BM_BlockRead)->Apply(ReportSizes);
BENCHMARK(BM_CommissionWalk)->Apply(ReportSizes);
BENCHMARK(BM_CommissionEndToEnd)->Apply(ReportSizes);
BENCHMARK(BM_ReadReportAndWriteOrders)->Apply(ReportSizes);

}  // namespace

BENCHMARK_MAIN();
