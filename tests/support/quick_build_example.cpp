#include "support/quick_build_example.h"

namespace quorvane::test {

std::string OrderEntries(std::initializer_list<const char*> orderLines) {
  std::string bytes;
  for (const char* line : orderLines) bytes += std::string(line) + "\rQ\r\r\n";
  return bytes;
}

std::string SampleReportBattleshipOrders() {
  return OrderEntries({
      "B 12 34 I 3 2 0",     // starbase, 45 armies already above 20
      "B 5 7 I 9 12 0",      // capped to 39: no battleship, armies up to 20
      "B 47 3 I 3 1 9 8",    // no armies yet
      "B 9 81 I 3 6 0",      // starbase: all 310 credits
      "B 66 66 I 9 15",      // 30 credits: armies only
      "B 88 12 I 3 3 0",     // 60 armies already
      "B 21 9 I 3 1 9 5 0",  // capped to 59; 15 armies, 5 more
      "B 54 40 I 3 4",       // starbase; nothing left
      "B 99 2 I 3 1",        // nothing left
  });
}

}  // namespace quorvane::test
