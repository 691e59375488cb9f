// Reading a generated planet report record by record through the reader, as the flows do, against
// a plain sequential read of the same file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "generator/report_generator.h"
#include "platform/file_slots.h"
#include "report/planet_report.h"
#include "report/report_line.h"

namespace {

using namespace quorvane;

// One report file per size, written once into a temporary folder and removed at exit.
class ReportFiles {
 public:
  ~ReportFiles() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  const std::filesystem::path& folder() {
    if (folder_.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "qv-bench-XXXXXX").string();
      if (mkdtemp(pattern.data()) == nullptr) std::abort();
      folder_ = pattern;
    }
    return folder_;
  }
  std::string name(int planets) {
    std::string name = "Planets" + std::to_string(planets);
    if (!made_[planets]) {
      const std::string bytes = bench::GenerateReport(planets, 1).bytes;
      std::FILE* f = std::fopen((folder() / name).c_str(), "wb");
      if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        std::abort();
      std::fclose(f);
      made_[planets] = true;
    }
    return name;
  }

 private:
  std::filesystem::path folder_;
  std::map<int, bool> made_;
};

ReportFiles& Files() {
  static ReportFiles files;
  return files;
}

void BM_PlainRead(benchmark::State& state) {
  const std::filesystem::path path =
      Files().folder() / Files().name(static_cast<int>(state.range(0)));
  std::int64_t records = 0;
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    char record[kReportRecordLength];
    std::int64_t planets = 0;
    records = 0;
    while (std::fread(record, 1, sizeof record, f) == sizeof record) {
      planets += record[0] == 'P' && record[1] == 'l';
      ++records;
    }
    std::fclose(f);
    benchmark::DoNotOptimize(planets);
  }
  state.SetComplexityN(state.range(0));
  state.counters["records"] = static_cast<double>(records);
}

// The walk of the build orders writer and the quick build: every record once, by number.
void BM_ReaderWalk(benchmark::State& state) {
  const std::string name = Files().name(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    FileSlots files(Files().folder());
    files.openRecordFile(PlanetReport::kSlot, name, kReportRecordLength, false);
    PlanetReport report(files);
    std::int64_t planets = 0;
    for (std::int64_t r = 1;; ++r) {
      const ReportLine& line = report.ReadLine(r);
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
  const std::string name = Files().name(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    FileSlots files(Files().folder());
    files.openRecordFile(PlanetReport::kSlot, name, kReportRecordLength, false);
    PlanetReport report(files);
    std::int64_t sum = 0;
    std::int64_t purchaseLine = 0;
    for (std::int64_t r = 1;; ++r) {
      const ReportLine& line = report.ReadLine(r);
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
