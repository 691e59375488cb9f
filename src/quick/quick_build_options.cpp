#include "quick/quick_build_options.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "orders/unit_catalogue.h"
#include "report/number.h"

namespace quorvane {

const std::array<std::string, 9>& QuickUnitMenuLines() {
  static const std::array<std::string, 9> lines = [] {
    std::array<std::string, 9> made;
    for (std::size_t i = 0; i < made.size(); ++i) {
      made[i] = "  " + std::string(kUnitCatalogue[i].text);
    }
    return made;
  }();
  return lines;
}

QuickBuildOptions OptionsForMenuPosition(int position) {
  const std::size_t index = static_cast<std::size_t>(position - 1);
  QuickBuildOptions options;
  options.unit = kUnitCatalogue.at(index).code;
  options.cost = static_cast<int>(kUnitCatalogue.at(index).cost);
  return options;
}

int MaxArmiesOf(std::string_view answer) {
  if (answer.empty()) return 100;
  // The field takes at most four characters; a longer text is held at the limits of an int.
  return static_cast<int>(std::clamp<std::int64_t>(WholeNumberOf(answer), INT_MIN, INT_MAX));
}

}  // namespace quorvane
