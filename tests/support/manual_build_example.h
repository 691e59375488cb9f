// The manual build of one planet: 3 Destroyers bought for 15 of Velthar's 50 credits and marked
// permanent. The report before and after the purchase is stored in it, and the build orders and
// taldrex.cfg that writing the orders then gives.
#pragma once

#include <string>

namespace quorvane::test {

// Velthar at (12,34), planet figure 99, 50 credits, nothing bought yet.
std::string VeltharReport();
// The report with the purchase stored in Velthar's PurchaseLine.
std::string VeltharStoredReport();
// The build orders: the only entry, without its location.
std::string VeltharOrders();
// A new taldrex.cfg: two blank records and Velthar's with its permanent Destroyers.
std::string VeltharConfig();

}  // namespace quorvane::test
