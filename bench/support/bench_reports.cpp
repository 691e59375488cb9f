/*
 * Builds the fixtures the benchmarks share: one temporary folder, report files generated once per
 * planet count, and the baseline reads and durable write that the walks are measured against.
 * Reports() holds the only ReportFiles. Its folder() and name() create the folder and each file on
 * their first call, and later calls reuse them. Because that object is a function-local static,
 * its destructor removes the folder and everything in it at program exit.
 */
#include "support/bench_reports.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "generator/report_generator.h"
#include "report/report_line.h"

namespace quorvane::bench {

ReportFiles::~ReportFiles() {
  // The error code keeps a failed removal at exit from throwing; a folder never made is left
  // alone.
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

OpenReport::OpenReport(const benchmark::State& state) : files(Reports().folder()) {
  const std::string name = Reports().name(static_cast<int>(state.range(0)));
  // The walks cannot run without the report, so a failed open aborts rather than skipping.
  if (!files.openRecordFile(PlanetReport::kSlot, name, kReportRecordLength,
                            RecordAccess::kReadWrite)) {
    std::abort();
  }
}

const std::filesystem::path& ReportFiles::folder() {
  if (folder_.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-bench-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in the string's own buffer, so pattern holds the unique
    // folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
  }
  return folder_;
}

std::string ReportFiles::name(int planets) {
  std::string name = "Planets" + std::to_string(planets);
  // operator[] inserts false for a size not seen before, so its first request generates the file
  // and later ones only rebuild the name.
  if (!made_[planets]) {
    // Written as it is made: the largest report is a gigabyte.
    std::FILE* f = std::fopen((folder() / name).c_str(), "wb");
    if (f == nullptr) std::abort();
    GenerateReport(planets, 1, {}, [&](std::string_view bytes, const PlanetSpec*) {
      // Each chunk goes to disk as it is generated; a short write aborts.
      if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    });
    if (std::fclose(f) != 0) std::abort();
    made_[planets] = true;
  }
  return name;
}

void ReportSizes(benchmark::internal::Benchmark* b) {
  b->Arg(10'000)->Arg(100'000);
  // Only a set, non-empty value whose first character is not '0' adds the large size: "1" or "yes"
  // adds it, while "", "0" and "07" do not.
  if (const char* large = std::getenv("QUORVANE_BENCH_LARGE"); large && *large && *large != '0') {
    b->Arg(1'000'000);
  }
  b->Complexity(benchmark::oN)->UseRealTime()->Unit(benchmark::kMillisecond);
}

std::int64_t ReportBytes(int planets) {
  return static_cast<std::int64_t>(
      std::filesystem::file_size(Reports().folder() / Reports().name(planets)));
}

void CountPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Dividing KiB by 1024 gives MiB.
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

ReportFiles& Reports() {
  static ReportFiles files;
  return files;
}

void BM_PlainRead(benchmark::State& state) {
  const int planets = static_cast<int>(state.range(0));
  const std::filesystem::path path = Reports().folder() / Reports().name(planets);
  std::int64_t records = 0;
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    char record[kReportRecordLength];
    std::int64_t planetLines = 0;
    records = 0;
    // A short trailing record is not counted; records keeps the count of the last iteration.
    while (std::fread(record, 1, sizeof record, f) == sizeof record) {
      planetLines += record[0] == 'P' && record[1] == 'l';
      ++records;
    }
    std::fclose(f);
    benchmark::DoNotOptimize(planetLines);
  }
  state.SetComplexityN(planets);
  state.SetBytesProcessed(state.iterations() * ReportBytes(planets));
  state.counters["records"] = static_cast<double>(records);
}

void BM_BlockRead(benchmark::State& state) {
  const int planets = static_cast<int>(state.range(0));
  const std::filesystem::path path = Reports().folder() / Reports().name(planets);
  std::vector<char> block(128 * 1024);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) std::abort();
    std::int64_t total = 0;
    // Stops when read returns 0 at end of file or -1 on error.
    for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;) total += got;
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
  state.SetComplexityN(planets);
  state.SetBytesProcessed(state.iterations() * ReportBytes(planets));
}

void ReadAndWriteDurably(benchmark::State& state, const std::filesystem::path& report,
                         std::int64_t written) {
  const std::filesystem::path target = report.parent_path() / "durable-copy";
  const std::filesystem::path fresh = report.parent_path() / "durable-copy.new";
  // The one buffer takes the reads and is then the source of the writes, so no second allocation
  // is timed.
  std::vector<char> block(128 * 1024, 'c');
  for (auto _ : state) {
    const int in = ::open(report.c_str(), O_RDONLY);
    if (in < 0) std::abort();
    std::int64_t total = 0;
    for (ssize_t got; (got = ::read(in, block.data(), block.size())) > 0;) total += got;
    ::close(in);
    benchmark::DoNotOptimize(total);
    const int out = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) std::abort();
    // Writes whole blocks and then the remainder: 300 KiB goes out as 128, 128 and 44 KiB.
    for (std::int64_t left = written; left > 0;) {
      const auto size = static_cast<std::size_t>(
          std::min<std::int64_t>(left, static_cast<std::int64_t>(block.size())));
      if (::write(out, block.data(), size) != static_cast<ssize_t>(size)) std::abort();
      left -= static_cast<std::int64_t>(size);
    }
    // The sync comes before the rename, so the target is only replaced once the new file's data is
    // on disk.
    if (::fsync(out) != 0 || ::close(out) != 0) std::abort();
    std::filesystem::rename(fresh, target);
  }
  state.SetComplexityN(state.range(0));
  // Counts the bytes read plus the bytes written, so the throughput covers both halves of each
  // iteration.
  state.SetBytesProcessed(
      state.iterations() *
      (static_cast<std::int64_t>(std::filesystem::file_size(report)) + written));
  state.counters["written_MB"] = static_cast<double>(written) / 1e6;
}

}  // namespace quorvane::bench
