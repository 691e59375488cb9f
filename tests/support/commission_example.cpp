/*
 * Builds the commissioning worked example: the report through ReportBuilder, and the orders file
 * from five rows of hexadecimal bytes.
 */
#include "support/commission_example.h"

#include <sstream>

#include "support/report_builder.h"

namespace quorvane::test {

std::string WorkedExampleReport() {
  ReportBuilder report;
  report.header();
  // Each docked call gives a count and a ship code for the planet set just before it.
  report.planet("Kessa Minor").at(5, 7).docked(1, "cr").docked(2, "sc");
  report.planet("Velthar Prime").at(12, 34).docked(1, "st").docked(1, "ET");
  return report.bytes();
}

std::string WorkedExampleOrders() {
  std::string bytes;
  for (const char* line : {
           "63 20 35 20 37 20 66 20 32 20 0D 20 0D 20 0D 20 0D 20 71 20 0D 20 20",
           "63 20 35 20 37 20 66 20 34 20 31 20 0D 20 0D 20 0D 20 71 20 0D 20 20",
           "63 20 35 20 37 20 66 20 34 20 31 20 0D 20 0D 20 0D 20 71 20 0D 20 20",
           "63 20 62 20 0D 20 0D 20 71 20 0D 20 20 20 20 20 20 20 20 20 20 20 20 20",
           "63 20 66 20 36 20 31 20 0D 20 0D 20 0D 20 71 20 0D 20 20 20 20 20 20",
       }) {
    // Each row becomes its bytes followed by CR LF.
    bytes += FromHex(line) + "\r\n";
  }
  return bytes;
}

std::string FromHex(std::string_view hex) {
  std::istringstream in{std::string(hex)};
  std::string bytes;
  // Reading stops at the first token that is not hexadecimal; each value keeps only its low byte.
  for (unsigned value; in >> std::hex >> value;) bytes += static_cast<char>(value);
  return bytes;
}

}  // namespace quorvane::test
