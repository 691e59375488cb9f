// The quick build over any report, for every unit, both answers to the extra-armies question and
// a maximum of the input's choosing: every entry of the orders file is well formed ("B",
// location, " I", the unit's pair, an optional army pair, an optional " 0", CR "Q" CR and CR LF,
// the location gone when the file holds one entry), the writer's counts are the file's, and the
// report never changes. The allocation of one planet, on figures of the input's choosing, never
// spends more than the planet has (nor, without a starbase, more than its planet figure), never
// raises the armies past the maximum, and marks credits left over only when 2 or more remain.
#include <cstdint>
#include <filesystem>
#include <string>

#include "orders/orders_file.h"
#include "orders/unit_catalogue.h"
#include "platform/file_slots.h"
#include "quick/allocate_planet.h"
#include "quick/quick_build_options.h"
#include "quick/quick_build_orders.h"
#include "report/planet_report.h"
#include "support/fuzz_input.h"

namespace quorvane::fuzz {
namespace {

constexpr int kArmy = ToInt(UnitCode::Army);

// Reads a decimal number without sign or leading zero from the front of `text`.
bool TakeCount(std::string_view& text, int& value) {
  std::size_t n = 0;
  while (n < text.size() && n < 5 && text[n] >= '0' && text[n] <= '9') ++n;
  if (n == 0 || text[0] == '0') return false;
  value = std::stoi(std::string(text.substr(0, n)));
  text.remove_prefix(n);
  return true;
}

bool TakeText(std::string_view& text, std::string_view piece) {
  if (!text.starts_with(piece)) return false;
  text.remove_prefix(piece.size());
  return true;
}

// One coordinate of an OrderLocation: the last two characters of its decimal form.
bool TakeCoordinate(std::string_view& text) {
  const std::size_t n = text.find(' ');
  if (n == 0 || n > 2 || text.substr(0, n).find_first_not_of("-0123456789") != std::string::npos) {
    return false;
  }
  text.remove_prefix(n);
  return true;
}

// The OrderLine of one entry: "B " [x " " y " "] "I" " unit q" [" 9 e"] [" 0"].
void CheckOrderLine(std::string_view line, bool withLocation, const QuickBuildOptions& options) {
  Check(TakeText(line, "B "), "an entry begins with B");
  if (withLocation) {
    Check(
        TakeCoordinate(line) && TakeText(line, " ") && TakeCoordinate(line) && TakeText(line, " "),
        "the location is x and y");
  }
  int unit = 0, quantity = 0, armies = 0;
  Check(TakeText(line, "I ") && TakeCount(line, unit) && TakeText(line, " ") &&
            TakeCount(line, quantity),
        "the item pair follows I");
  Check(unit == ToInt(options.unit) || (unit == kArmy && options.extraArmies),
        "the item is the chosen unit, or armies when extra armies are wanted");
  if (unit != kArmy && TakeText(line, " 9 ")) {
    Check(TakeCount(line, armies) && options.extraArmies, "an army pair only for extra armies");
  }
  if (!line.empty()) Check(line == " 0", "only the LeftoverMark may end the line");
}

void CheckOrdersFile(std::string_view file, const OrdersFileResult& result,
                     const QuickBuildOptions& options) {
  Check(static_cast<std::int64_t>(file.size()) == result.bytes, "the file is as long as it says");
  constexpr std::string_view kEnd = "\rQ\r\r\n";
  std::int64_t entries = 0;
  for (std::string_view rest = file; !rest.empty(); ++entries) {
    const std::size_t end = rest.find(kEnd);
    Check(end != std::string_view::npos, "every entry ends with CR Q CR and CR LF");
    CheckOrderLine(rest.substr(0, end), result.entries != 1, options);
    rest.remove_prefix(end + kEnd.size());
  }
  Check(entries == result.entries, "the file holds the entries the writer counts");
  Check(result.compacted == (entries == 1), "a single entry, and only one, loses its location");
}

void CheckAllocation(const PlanetFigures& planet, const QuickBuildOptions& options) {
  const QuickOrder order = AllocatePlanet(planet, options);
  if (!order.ordered) return;
  const int cost = order.unit == kArmy ? 2 : options.cost;
  const int armies = order.unit == kArmy ? order.quantity : order.armyPair ? order.extraArmies : 0;
  const int spent = cost * order.quantity + (order.armyPair ? 2 * order.extraArmies : 0);
  Check(order.quantity >= 1 && (!order.armyPair || order.extraArmies >= 1),
        "an order is for one unit or more");
  Check(order.unit == ToInt(options.unit) || (order.unit == kArmy && options.extraArmies),
        "the order is for the chosen unit, or for armies when extra armies are wanted");
  Check(spent <= planet.credits, "a planet never spends more than its credits");
  if (!planet.starbase && planet.planetFigure > 0 && planet.credits >= planet.planetFigure) {
    Check(spent <= planet.planetFigure, "without a starbase a planet spends at most its figure");
  }
  if (armies > 0)
    Check(planet.armies + armies <= options.maxArmies, "armies stay within the maximum");
  if (order.leftover) Check(planet.credits - spent >= 2, "the LeftoverMark means 2 credits left");
}

}  // namespace

void FuzzOne(FuzzInput& in) {
  const int maxArmies = in.intIn(-999, 9999);
  const PlanetFigures figures{.credits = in.intIn(-999, 9999),
                              .planetFigure = in.intIn(-99, 999),
                              .locationFigure = in.intIn(-99, 999),
                              .starbase = in.flag(),
                              .armies = in.intIn(-999, 9999)};
  const std::string_view report = in.rest();
  const std::filesystem::path folder = ScratchFolder();
  WriteFileBytes(folder / "Planets", report);

  for (int position = 1; position <= 9; ++position) {
    for (const bool extraArmies : {true, false}) {
      QuickBuildOptions options = OptionsForMenuPosition(position);
      if (!extraArmies && options.unit == UnitCode::Army) continue;  // Army always builds armies
      options.extraArmies = extraArmies;
      options.maxArmies = extraArmies ? maxArmies : 0;
      CheckAllocation(figures, options);

      FileSlots files(folder);
      Check(files.openRecordFile(PlanetReport::kSlot, "Planets", kReportRecordLength,
                                 RecordAccess::kReadWrite) &&
                files.openOutputFile(2, "build"),
            "the report and the orders file open");
      PlanetReport planets(files);
      OrdersFile orders(files, 2, "build");
      const OrdersFileResult result = WriteQuickBuildOrders(planets, orders, options);
      Check(!result.error && files.closeAll(), "the orders are written");
      CheckOrdersFile(ReadFileBytes(folder / "build"), result, options);
    }
  }
  Check(ReadFileBytes(folder / "Planets") == report, "the report never changes");
}

}  // namespace quorvane::fuzz
