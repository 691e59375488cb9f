// What the benchmarks share: generated report files, made once per size in a temporary folder,
// and the plain sequential read of such a file that the reader and the flows are measured
// against.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/file_slots.h"
#include "report/planet_report.h"

namespace quorvane::bench {

class ReportFiles {
 public:
  ReportFiles() = default;
  ~ReportFiles();
  ReportFiles(const ReportFiles&) = delete;
  ReportFiles& operator=(const ReportFiles&) = delete;

  // The folder the files are in, made on first use and removed with everything in it at exit.
  const std::filesystem::path& folder();
  // The name, inside folder(), of a generated report of that many planets (seed 1).
  std::string name(int planets);

 private:
  std::filesystem::path folder_;
  std::map<int, bool> made_;
};

// The one set of report files of a benchmark program.
ReportFiles& Reports();

// The report sizes every benchmark runs at: 10,000 and 100,000 planets, and 1,000,000 (a report
// of about a gigabyte) when the environment variable QUORVANE_BENCH_LARGE is set to anything but
// 0. Times are wall-clock times.
void ReportSizes(benchmark::internal::Benchmark* b);

// The size in bytes of the report of that many planets.
std::int64_t ReportBytes(int planets);

// The generated report of state.range(0) planets, open for reading and writing in the report's
// slot, as the manual build opens it.
struct OpenReport {
  explicit OpenReport(const benchmark::State& state);
  FileSlots files;
  PlanetReport report{files};
};

// Adds the counter peak_MB: the most memory the benchmark program has held so far.
void CountPeakMemory(benchmark::State& state);

// The plain reads a walk is measured against, of the report of state.range(0) planets: in 89-byte
// records with stdio, counting planets, and in 128 KiB blocks with read(2), as cat does.
void BM_PlainRead(benchmark::State& state);
void BM_BlockRead(benchmark::State& state);

// What a command that reads a report and writes `written` bytes as a whole-or-untouched file
// cannot do with less: the report read in 128 KiB blocks, and a new file of that size written in
// 128 KiB blocks beside it, synced and renamed over the old one. The baseline of a walk measured
// end to end.
void ReadAndWriteDurably(benchmark::State& state, const std::filesystem::path& report,
                         std::int64_t written);

}  // namespace quorvane::bench
