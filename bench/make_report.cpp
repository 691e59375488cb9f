// make_report [--purchases] N [seed]: writes a well-formed planet report of N planets to standard
// output, the same bytes for the same seed. With --purchases every planet has a stored purchase
// record and about a third of them mark their purchases permanent.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "generator/report_generator.h"

int main(int argc, char** argv) {
  quorvane::bench::ReportOptions options;
  if (argc > 1 && std::string_view(argv[1]) == "--purchases") {
    options.purchasesEverywhere = true;
    --argc;
    ++argv;
  }
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_report [--purchases] N [seed]\n");
    return 2;
  }
  char* end = nullptr;
  const long planets = std::strtol(argv[1], &end, 10);
  if (*end != '\0' || planets < 0 || planets > 1'000'000) {
    std::fprintf(stderr, "make_report: N must be a number from 0 to 1000000\n");
    return 2;
  }
  unsigned long long seed = 1;
  if (argc == 3) {
    seed = std::strtoull(argv[2], &end, 10);
    if (*end != '\0') {
      std::fprintf(stderr, "make_report: the seed must be a number\n");
      return 2;
    }
  }
  bool written = true;
  quorvane::bench::GenerateReport(
      static_cast<int>(planets), seed, options, [&](std::string_view bytes, const auto*) {
        written = written && std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
      });
  if (!written || std::fflush(stdout) != 0) {
    std::perror("make_report");
    return 1;
  }
  return 0;
}
