// What the benchmarks share: generated report files, made once per size in a temporary folder,
// and the plain sequential read of such a file that the reader and the flows are measured
// against.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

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

// Reads the report of state.range(0) planets in 89-byte records with stdio, counting planets:
// the floor a walk over the report can reach.
void BM_PlainRead(benchmark::State& state);

}  // namespace quorvane::bench
