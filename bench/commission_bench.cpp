// The commissioning walk on generated reports, against a plain sequential read of the same file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "commission/commission_orders.h"
#include "generator/report_generator.h"
#include "platform/file_slots.h"
#include "report/planet_report.h"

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
      if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::abort();
      }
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
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    char record[kReportRecordLength];
    std::int64_t planets = 0;
    while (std::fread(record, 1, sizeof record, f) == sizeof record) {
      planets += record[0] == 'P' && record[1] == 'l';
    }
    std::fclose(f);
    benchmark::DoNotOptimize(planets);
  }
  state.SetComplexityN(state.range(0));
}

void BM_CommissionWalk(benchmark::State& state) {
  const std::string name = Files().name(static_cast<int>(state.range(0)));
  std::int64_t lines = 0;
  for (auto _ : state) {
    FileSlots files(Files().folder());
    files.openRecordFile(1, name, kReportRecordLength, false);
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
