// Reading a generated planet report record by record through the reader, as the flows do, against
// a plain sequential read of the same file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/file_slots.h"
#include "report/planet_report.h"
#include "report/report_line.h"
#include "support/bench_reports.h"

namespace {

using namespace quorvane;
using bench::BM_BlockRead;
using bench::BM_PlainRead;
using bench::OpenReport;
using bench::Reports;
using bench::ReportSizes;

void CountReportRead(benchmark::State& state) {
  const int planets = static_cast<int>(state.range(0));
  state.SetComplexityN(planets);
  state.SetBytesProcessed(state.iterations() * bench::ReportBytes(planets));
}

// The walk of the build orders writer and the quick build: every record once, by number.
void BM_ReaderWalk(benchmark::State& state) {
  for (auto _ : state) {
    OpenReport open(state);
    PlanetReport& report = open.report;
    std::int64_t planets = 0;
    for (std::int64_t r = 1;; ++r) {
      const ReportLine line = report.ReadLine(r);
      if (report.AtEnd()) break;
      planets += KindOf(line) == ReportLineKind::PlanetLine;
    }
    benchmark::DoNotOptimize(planets);
  }
  CountReportRead(state);
}

// The planet orders screen's walk: every record, and for each planet the starbase scan, the
// search for its PurchaseLine and the fields it shows.
void BM_OrdersScreenWalk(benchmark::State& state) {
  for (auto _ : state) {
    OpenReport open(state);
    PlanetReport& report = open.report;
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
  CountReportRead(state);
}

// The Up key from the end of the report to its start: for each planet the search back for its
// PlanetLine, then its lines read forward to the BuLine, as the planet orders screen shows them.
// Stepping back must not cost a block read per record.
void BM_UpWalk(benchmark::State& state) {
  for (auto _ : state) {
    OpenReport open(state);
    PlanetReport& report = open.report;
    std::int64_t sum = 0;
    for (std::int64_t p = FindPlanetLineBackward(report, report.RecordCount()); p > 1;
         p = FindPlanetLineBackward(report, p - 1)) {
      for (std::int64_t r = p;; ++r) {
        const ReportLine line = report.ReadLine(r);
        if (report.AtEnd() || KindOf(line) == ReportLineKind::BuLine) break;
        sum += HasCreditsLabel(line);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  CountReportRead(state);
}

BENCHMARK(BM_PlainRead)->Apply(ReportSizes);
BENCHMARK(BM_BlockRead)->Apply(ReportSizes);
BENCHMARK(BM_ReaderWalk)->Apply(ReportSizes);
BENCHMARK(BM_OrdersScreenWalk)->Apply(ReportSizes);
BENCHMARK(BM_UpWalk)->Apply(ReportSizes);

}  // namespace

BENCHMARK_MAIN();
