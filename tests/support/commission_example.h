// The commissioning worked example: a report of two planets with docked ships, and the exact
// commission orders file it gives in docked mode (five lines, the last planet's two rewritten in
// their short form, 126 bytes).
#pragma once

#include <string>
#include <string_view>

namespace quorvane::test {

// Planets at 5,7 (docked: 1 cruiser, 2 scouts) and 12,34 (docked: 1 starbase, 1 ETAC).
std::string WorkedExampleReport();
std::string WorkedExampleOrders();

// Bytes from hexadecimal pairs separated by blanks, e.g. "63 20 0D".
std::string FromHex(std::string_view hex);

}  // namespace quorvane::test
