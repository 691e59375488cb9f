#include "support/bench_reports.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "generator/report_generator.h"
#include "report/report_line.h"

namespace quorvane::bench {

ReportFiles::~ReportFiles() {
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

const std::filesystem::path& ReportFiles::folder() {
  if (folder_.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
  }
  return folder_;
}

std::string ReportFiles::name(int planets) {
  std::string name = "Planets" + std::to_string(planets);
  if (!made_[planets]) {
    const std::string bytes = GenerateReport(planets, 1).bytes;
    std::FILE* f = std::fopen((folder() / name).c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
      std::abort();
    }
    std::fclose(f);
    made_[planets] = true;
  }
  return name;
}

ReportFiles& Reports() {
  static ReportFiles files;
  return files;
}

void BM_PlainRead(benchmark::State& state) {
  const std::filesystem::path path =
      Reports().folder() / Reports().name(static_cast<int>(state.range(0)));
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

}  // namespace quorvane::bench
