// Reading a generated planet report record by record through the reader, as the flows do, against
// a plain sequential read of the same file.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/file_slots.h"
#include "report/planet_report.h"
#include "report/report_line.h"
#include "support/bench_reports.h"

namespace {

using namespace quorvane;
using bench::BM_PlainRead;
using bench::Reports;

// The walk of the build orders writer and the quick build: every record once, by number.
void BM_ReaderWalk(benchmark::State& state) {
  const std::string name = Reports().name(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    FileSlots files(Reports().folder());
    files.openRecordFile(PlanetReport::kSlot, name, kReportRecordLength, RecordAccess::kReadWrite);
    PlanetReport report(files);
    std::int64_t planets = 0;
    for (std::int64_t r = 1;; ++r) {
      const ReportLine line = report.ReadLine(r);
      if (report.AtEnd()) break;
      planets += KindOf(line) == ReportLineKind::PlanetLine;
    }
    benchmark::DoNotOptimize(planets);
  }
  state.SetComplexityN(state.range(0));
}

// The planet orders screen's walk: every record, and for each planet the starbase scan, the
// search for its PurchaseLine and the fields it shows.
void BM_OrdersScreenWalk(benchmark::State& state) {
  const std::string name = Reports().name(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    FileSlots files(Reports().folder());
    files.openRecordFile(PlanetReport::kSlot, name, kReportRecordLength, RecordAccess::kReadWrite);
    PlanetReport report(files);
    std::int64_t sum = 0;
    std::int64_t purchaseLine = 0;
    for (std::int64_t r = 1;; ++r) {
      const ReportLine line = report.ReadLine(r);
      if (report.AtEnd()) break;
      switch (KindOf(line)) {
        case ReportLineKind::PlanetLine:
          sum += PlanetFigure(line, PlanetFigureSpan::OrdersScreen).size();
          sum += ScanForStarbase(report, r);
          purchaseLine = FindPurchaseLine(report, r).value_or(r);
          report.ReadLine(r);  // back where the walk was
          break;
        case ReportLineKind::BuLine:
          r = purchaseLine;  // the walk goes on after the ExLine
          break;
        default:
          sum += HasCreditsLabel(line);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_PlainRead)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_ReaderWalk)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_OrdersScreenWalk)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
