/*
 * Builds the Velthar example with ReportBuilder and the shared record helpers: the plain report,
 * the same bytes with the purchase written over its PurchaseLine, and the literal orders and
 * config.
 */
#include "support/manual_build_example.h"

#include <cstdint>

#include "support/config_record.h"
#include "support/report_builder.h"

namespace quorvane::test {
namespace {

// Three header lines and the first six lines of the block come before it, so it is record 10.
constexpr std::int64_t kVeltharPurchaseLine = 10;

}  // namespace

std::string VeltharReport() {
  ReportBuilder r;
  r.header();
  r.planet("Velthar").coordinates("(12,34)").planetFigure(99).credits(50);
  return r.bytes();
}

std::string VeltharStoredReport() {
  return WithRecordText(VeltharReport(), kVeltharPurchaseLine,
                        PurchaseText({{1, " 5   3P"}, {8, "  15"}, {11, "50"}}));
}

std::string VeltharOrders() {
  return "B I 1 3 0\rQ\r\r\n";
}

std::string VeltharConfig() {
  return std::string(240, ' ') +
         Record({{1, "(12,34)"}, {8, " 5   3P"}, {57, " 15"}, {78, "50     "}, {85, " 99"}});
}

}  // namespace quorvane::test
