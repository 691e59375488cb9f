// The manual-build writer as it has always worked, record by record: the model the one-pass writer
// is checked against.
#pragma once

#include <string>

#include "report/planet_report.h"

namespace quorvane::test {

// The orders and taldrex.cfg as the writer has always made them: for every LocationLine the
// PurchaseLine is looked for with FindPurchaseLine from the record before it, every item searches
// taldrex.cfg from record 3 (ConfigModel, starting from `config`), and a file of exactly one "B"
// line, read line by line, is rewritten in the short form. The report is read from record 1 on.
struct ReferenceOrders {
  std::string orders;
  std::string config;
};
ReferenceOrders ReferenceManualOrders(PlanetReport& report, std::string config);

}  // namespace quorvane::test
