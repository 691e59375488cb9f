// The quick-build walk on generated reports, beside plain sequential reads of the same file in the
// same run: once into /dev/null, which leaves the walk itself, and once into a real orders file,
// beside the read of the report with a durable write of as many bytes.
// QUORVANE_BENCH_LARGE=1 adds a report of 1,000,000 planets (about 1 GB).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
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

OrdersFileResult QuickBuild(int planets, const std::string& ordersName) {
  FileSlots files(Reports().folder());
  files.openRecordFile(PlanetReport::kSlot, Reports().name(planets), kReportRecordLength,
                       RecordAccess::kRead);
  if (!files.openOutputFile(2, ordersName)) std::abort();
  PlanetReport report(files);
  OrdersFile orders(files, 2, ordersName);
  OrdersFileResult result = WriteQuickBuildOrders(report, orders, Battleships());
  files.closeAll();
  return result;
}

void Walk(benchmark::State& state, const std::string& ordersName) {
  const int planets = static_cast<int>(state.range(0));
  std::int64_t entries = 0;
  for (auto _ : state) {
    const OrdersFileResult result = QuickBuild(planets, ordersName);
    if (result.error) state.SkipWithError("writing the orders failed");
    entries = result.entries;
  }
  state.SetComplexityN(planets);
  state.SetBytesProcessed(state.iterations() * bench::ReportBytes(planets));
  state.counters["entries"] = static_cast<double>(entries);
  bench::CountPeakMemory(state);
}

// The bytes of the orders file a run writes for the report of that many planets.
std::int64_t OrdersBytes(int planets) {
  static std::map<int, std::int64_t> sizes;
  const auto [at, fresh] = sizes.try_emplace(planets, 0);
  if (fresh) {
    if (QuickBuild(planets, "build-size").error) std::abort();
    at->second =
        static_cast<std::int64_t>(std::filesystem::file_size(Reports().folder() / "build-size"));
  }
  return at->second;
}

void BM_QuickBuildWalk(benchmark::State& state) {
  Walk(state, "/dev/null");
}
void BM_QuickBuildToFile(benchmark::State& state) {
  Walk(state, "build");
}
void BM_ReadReportAndWriteOrders(benchmark::State& state) {
  const int planets = static_cast<int>(state.range(0));
  bench::ReadAndWriteDurably(state, Reports().folder() / Reports().name(planets),
                             OrdersBytes(planets));
}

BENCHMARK(BM_PlainRead)->Apply(ReportSizes);
BENCHMARK(BM_BlockRead)->Apply(ReportSizes);
BENCHMARK(BM_QuickBuildWalk)->Apply(ReportSizes);
BENCHMARK(BM_QuickBuildToFile)->Apply(ReportSizes);
BENCHMARK(BM_ReadReportAndWriteOrders)->Apply(ReportSizes);

}  // namespace

BENCHMARK_MAIN();
