// The manual-build writer on generated reports where every planet has purchases and about a
// third mark them permanent, with a taldrex.cfg that already holds a record for each of those,
// against a plain sequential read of the same report and configuration file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "generator/report_generator.h"
#include "manual/manual_orders.h"
#include "platform/file_slots.h"
#include "report/planet_report.h"
#include "support/bench_reports.h"

namespace {

using namespace quorvane;
namespace fs = std::filesystem;

constexpr const char* kReport = "Planets";

ManualOrdersResult WriteOrders(const fs::path& folder, const char* ordersName) {
  FileSlots files(folder);
  files.openRecordFile(1, kReport, kReportRecordLength, RecordAccess::kReadWrite);
  files.openOutputFile(2, ordersName);
  ConfigFile config(files);
  config.Open();
  OrdersFile orders(files, 2, ordersName);
  PlanetReport report(files);
  ManualOrdersResult result = WriteManualOrders(report, orders, config);
  files.closeAll();
  return result;
}

// A folder per size holding the report and the taldrex.cfg a first run of the writer leaves.
const fs::path& Folder(int planets) {
  static std::map<int, fs::path> folders;
  fs::path& folder = folders[planets];
  if (folder.empty()) {
    folder = bench::Reports().folder() / ("orders" + std::to_string(planets));
    fs::create_directories(folder);
    const std::string bytes =
        bench::GenerateReport(planets, 1, {.purchasesEverywhere = true}).bytes;
    std::FILE* f = std::fopen((folder / kReport).c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
    if (!WriteOrders(folder, "build").ok()) std::abort();
  }
  return folder;
}

// Reads `path` in records of `length` bytes with stdio; the number of records.
std::int64_t ReadRecords(const fs::path& path, std::size_t length) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  char record[ConfigFile::kRecordLength];
  std::int64_t records = 0;
  while (std::fread(record, 1, length, f) == length) {
    benchmark::DoNotOptimize(record[0]);
    ++records;
  }
  std::fclose(f);
  return records;
}

void BM_PlainReadReportAndConfig(benchmark::State& state) {
  const fs::path& folder = Folder(static_cast<int>(state.range(0)));
  std::int64_t records = 0;
  for (auto _ : state) {
    records = ReadRecords(folder / kReport, kReportRecordLength) +
              ReadRecords(folder / ConfigFile::kName, ConfigFile::kRecordLength);
  }
  state.SetComplexityN(state.range(0));
  state.counters["records"] = static_cast<double>(records);
}

// The whole writer, end to end: the orders file on disk and taldrex.cfg read and written back.
void BM_ManualOrders(benchmark::State& state) {
  const fs::path& folder = Folder(static_cast<int>(state.range(0)));
  ManualOrdersResult result;
  for (auto _ : state) {
    result = WriteOrders(folder, "build");
    if (!result.ok()) state.SkipWithError("writing the orders failed");
  }
  state.SetComplexityN(state.range(0));
  state.counters["entries"] = static_cast<double>(result.orders.entries);
}

// The same with the orders going to /dev/null: the walk without the file system's share.
void BM_ManualOrdersWalk(benchmark::State& state) {
  const fs::path& folder = Folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!WriteOrders(folder, "/dev/null").ok()) state.SkipWithError("writing the orders failed");
  }
  state.SetComplexityN(state.range(0));
}

// A first run: taldrex.cfg is new, and a record is appended for every planet with permanent items.
void BM_ManualOrdersFirstRun(benchmark::State& state) {
  const fs::path& folder = Folder(static_cast<int>(state.range(0)));
  const fs::path copy = folder / "first";
  fs::create_directories(copy);
  fs::copy_file(folder / kReport, copy / kReport, fs::copy_options::overwrite_existing);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(copy / ConfigFile::kName);
    state.ResumeTiming();
    if (!WriteOrders(copy, "build").ok()) state.SkipWithError("writing the orders failed");
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_PlainReadReportAndConfig)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(BM_ManualOrders)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(BM_ManualOrdersWalk)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(BM_ManualOrdersFirstRun)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
