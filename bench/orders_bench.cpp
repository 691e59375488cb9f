// The manual-build writer on generated reports where every planet has purchases and about a
// third mark them permanent, with a taldrex.cfg that already holds a record for each of those,
// beside what the writer cannot do with less: a read of the same report in 128 KiB blocks and a
// copy of as many bytes as it writes (the orders and taldrex.cfg), in the same run.
// QUORVANE_BENCH_LARGE=1 adds a report of 1,000,000 planets (about 1 GB).
//
// BM_ManualOrdersLargeConfig writes the orders with a taldrex.cfg of 100 MB (870,000 records) of
// which the report's planets hit one in 87, spread over the whole file. Its peak_MB is the
// program's most memory so far: run it alone (--benchmark_filter=LargeConfig) to read the
// writer's own, beside BM_BlockRead's alone for what reading the report takes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "generator/report_generator.h"
#include "manual/manual_orders.h"
#include "platform/file_slots.h"
#include "report/planet_report.h"
#include "support/bench_reports.h"

namespace {

using namespace quorvane;
namespace fs = std::filesystem;
using bench::ReportSizes;

constexpr const char* kReport = "Planets";
constexpr std::size_t kBlock = 128 * 1024;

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

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
      std::fclose(f) != 0) {
    std::abort();
  }
}

// A folder per size holding the report and the orders and taldrex.cfg a first run of the writer
// leaves.
const fs::path& Folder(int planets) {
  static std::map<int, fs::path> folders;
  fs::path& folder = folders[planets];
  if (folder.empty()) {
    folder = bench::Reports().folder() / ("orders" + std::to_string(planets));
    fs::create_directories(folder);
    // Written as it is made: the largest report is a gigabyte.
    std::FILE* f = std::fopen((folder / kReport).c_str(), "wb");
    if (f == nullptr) std::abort();
    bench::GenerateReport(planets, 1, {.purchasesEverywhere = true},
                          [&](std::string_view bytes, const bench::PlanetSpec*) {
                            if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
                              std::abort();
                          });
    if (std::fclose(f) != 0) std::abort();
    if (!WriteOrders(folder, "build").ok()) std::abort();
  }
  return folder;
}

std::int64_t FileBytes(const fs::path& path) {
  return static_cast<std::int64_t>(fs::file_size(path));
}

// Reads the file in blocks, as cat does; the bytes read.
std::int64_t ReadBlocks(const fs::path& path, std::vector<char>& block) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  std::int64_t total = 0;
  for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;) total += got;
  ::close(fd);
  return total;
}

// Copies the file in blocks to a new file, as cp does.
void CopyBlocks(const fs::path& from, const fs::path& to, std::vector<char>& block) {
  const int in = ::open(from.c_str(), O_RDONLY);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) std::abort();
  for (ssize_t got; (got = ::read(in, block.data(), block.size())) > 0;) {
    if (::write(out, block.data(), static_cast<std::size_t>(got)) != got) std::abort();
  }
  ::close(in);
  if (::close(out) != 0) std::abort();
}

// The baseline: the report read in 128 KiB blocks, and a file as large as the orders and
// taldrex.cfg together copied in 128 KiB blocks.
void BM_ReadReportAndCopyOutputs(benchmark::State& state) {
  const fs::path& folder = Folder(static_cast<int>(state.range(0)));
  const std::int64_t written = FileBytes(folder / "build") + FileBytes(folder / ConfigFile::kName);
  const fs::path source = folder / "copy-source";
  const fs::path target = folder / "copy-target";
  if (!fs::exists(source)) WriteFile(source, std::string(static_cast<std::size_t>(written), 'c'));
  std::vector<char> block(kBlock);
  std::int64_t read = 0;
  for (auto _ : state) {
    read = ReadBlocks(folder / kReport, block);
    CopyBlocks(source, target, block);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * (read + 2 * written));
  state.counters["written_MB"] = static_cast<double>(written) / 1e6;
  bench::CountPeakMemory(state);
}

// The same bytes read and written, with the write made durable as the writer's files are: the
// baseline of the writer end to end.
void BM_ReadReportAndWriteOutputsDurably(benchmark::State& state) {
  const fs::path& folder = Folder(static_cast<int>(state.range(0)));
  bench::ReadAndWriteDurably(state, folder / kReport,
                             FileBytes(folder / "build") + FileBytes(folder / ConfigFile::kName));
}

// The whole writer, end to end: the orders file on disk and taldrex.cfg read and written back.
void BM_ManualOrders(benchmark::State& state) {
  const fs::path& folder = Folder(static_cast<int>(state.range(0)));
  ManualOrdersResult result;
  for (auto _ : state) {
    result = WriteOrders(folder, "build");
    if (!result.ok()) state.SkipWithError("writing the orders failed");
  }
  const std::int64_t written = FileBytes(folder / "build") + FileBytes(folder / ConfigFile::kName);
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * (FileBytes(folder / kReport) + 2 * written));
  state.counters["entries"] = static_cast<double>(result.orders.entries);
  bench::CountPeakMemory(state);
}

// The same with the orders going to /dev/null: the walk without the orders file's share.
void BM_ManualOrdersWalk(benchmark::State& state) {
  const fs::path& folder = Folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!WriteOrders(folder, "/dev/null").ok()) state.SkipWithError("writing the orders failed");
  }
  state.SetComplexityN(state.range(0));
  bench::CountPeakMemory(state);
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
  fs::remove_all(copy);
  state.SetComplexityN(state.range(0));
}

// A taldrex.cfg of 100 MB: Taldrex's two records, then 870,000 planet records of which every
// 87th is one the first run left for the report's planets (while they last) and every tenth is
// free; the others carry keys of their own, which no planet of the report has.
constexpr std::int64_t kLargeConfigRecords = 870'000;

// Written record by record: the file is never held whole.
void LayLargeConfig(const fs::path& folder, const std::string& firstRun) {
  constexpr std::size_t kLength = ConfigFile::kRecordLength;
  const std::size_t planetRecords = firstRun.size() / kLength - 2;
  std::FILE* f = std::fopen((folder / ConfigFile::kName).c_str(), "wb");
  if (f == nullptr) std::abort();
  std::string record = std::string(2 * kLength, 'T');
  std::fwrite(record.data(), 1, record.size(), f);
  std::size_t next = 0;
  for (std::int64_t r = 3; r <= kLargeConfigRecords; ++r) {
    if (r % 87 == 0 && next < planetRecords) {
      record = firstRun.substr((2 + next++) * kLength, kLength);
    } else if (r % 10 == 0) {
      record = std::string(88, ' ') + std::string(32, 'f');
    } else {
      char key[16];
      std::snprintf(key, sizeof key, "(%06lld", static_cast<long long>(r));
      record = std::string(key, 7) + " 5  10P" + std::string(42, ' ') + " 50" +
               std::string(kLength - 59, 'o');
    }
    if (std::fwrite(record.data(), 1, kLength, f) != kLength) std::abort();
  }
  if (std::fclose(f) != 0) std::abort();
}

void BM_ManualOrdersLargeConfig(benchmark::State& state) {
  const fs::path& folder = Folder(static_cast<int>(state.range(0)));
  const fs::path large = folder / "large";
  fs::create_directories(large);
  fs::copy_file(folder / kReport, large / kReport, fs::copy_options::overwrite_existing);
  {
    std::FILE* f = std::fopen((folder / ConfigFile::kName).c_str(), "rb");
    std::string firstRun(static_cast<std::size_t>(FileBytes(folder / ConfigFile::kName)), '\0');
    if (f == nullptr || std::fread(firstRun.data(), 1, firstRun.size(), f) != firstRun.size())
      std::abort();
    std::fclose(f);
    LayLargeConfig(large, firstRun);
  }
  for (auto _ : state) {
    if (!WriteOrders(large, "build").ok()) state.SkipWithError("writing the orders failed");
  }
  state.SetComplexityN(state.range(0));
  state.counters["config_MB"] = static_cast<double>(FileBytes(large / ConfigFile::kName)) / 1e6;
  bench::CountPeakMemory(state);
  fs::remove_all(large);
}

BENCHMARK(BM_ReadReportAndCopyOutputs)->Apply(ReportSizes);
BENCHMARK(BM_ReadReportAndWriteOutputsDurably)->Apply(ReportSizes);
BENCHMARK(BM_ManualOrders)->Apply(ReportSizes);
BENCHMARK(BM_ManualOrdersWalk)->Apply(ReportSizes);
BENCHMARK(BM_ManualOrdersFirstRun)->Apply(ReportSizes);
BENCHMARK(BM_ManualOrdersLargeConfig)->Apply(ReportSizes);

}  // namespace

BENCHMARK_MAIN();
