// The ships section of a planet block: each of its lines (the BuLine first) lists ships in two
// columns, ships being built and ships docked, as a count in three columns followed by a
// two-letter type code.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "report/unit_code.h"

namespace quorvane {

// Where one ShipEntry column sits: "No" in columns noColumn and noColumn + 1 (tested on the
// BuLine only), the type code in typeColumn and typeColumn + 1, the count in the three columns in
// front of the type code.
struct ShipColumns {
  int noColumn;
  int typeColumn;
};
inline constexpr ShipColumns kDockedColumns{62, 63};
inline constexpr ShipColumns kBuildingColumns{20, 22};

// The unit of a type code ("de", "cr", "ba", "sc", "tr", "ET", "st"; exact, case-sensitive).
std::optional<UnitCode> UnitOfTypeCode(std::string_view typeCode);

// The type code of a unit that ships are listed as ("de" for Destroyer); empty for Army and
// Battery.
std::string_view TypeCodeOf(UnitCode unit);

// "No" in the column's marked columns: the column lists no ships.
bool ListsNoShips(std::string_view line, ShipColumns columns);

struct ShipEntry {
  UnitCode unit;
  std::int64_t count;  // the three count columns, rounded to a whole number
};
// The entry in the column, or nothing when the type columns hold no type code.
std::optional<ShipEntry> ShipEntryOf(std::string_view line, ShipColumns columns);

}  // namespace quorvane
