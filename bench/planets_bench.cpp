// The planets command on generated reports, beside plain reads of the same file in the same run:
// the table written to /dev/null, so that only the walk and the formatting are counted.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "batch/planets_command.h"
#include "platform/file_slots.h"
#include "support/bench_reports.h"

namespace {

using namespace quorvane;
using bench::BM_BlockRead;
using bench::BM_PlainRead;
using bench::Reports;
using bench::ReportSizes;

void Planets(benchmark::State& state, PlanetsFormat format) {
  const int planets = static_cast<int>(state.range(0));
  const std::string name = Reports().name(planets);
  const int null = ::open("/dev/null", O_WRONLY);
  if (null < 0) std::abort();
  for (auto _ : state) {
    FileSlots files(Reports().folder());
    const BatchOutcome outcome = ListPlanets(files, {.report = name, .format = format}, null);
    if (outcome.status != kExitSuccess) {
      state.SkipWithError(outcome.line.c_str());
      break;
    }
  }
  ::close(null);
  state.SetComplexityN(planets);
  state.SetBytesProcessed(state.iterations() * bench::ReportBytes(planets));
  bench::CountPeakMemory(state);
}

void BM_PlanetsCsv(benchmark::State& state) {
  Planets(state, PlanetsFormat::kCsv);
}

void BM_PlanetsJson(benchmark::State& state) {
  Planets(state, PlanetsFormat::kJson);
}

BENCHMARK(BM_PlainRead)->Apply(ReportSizes);
BENCHMARK(BM_BlockRead)->Apply(ReportSizes);
BENCHMARK(BM_PlanetsCsv)->Apply(ReportSizes);
BENCHMARK(BM_PlanetsJson)->Apply(ReportSizes);

}  // namespace

BENCHMARK_MAIN();
