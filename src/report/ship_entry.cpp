#include "report/ship_entry.h"

#include "report/number.h"
#include "report/report_line.h"

namespace quorvane {

std::optional<UnitCode> UnitOfTypeCode(std::string_view typeCode) {
  if (typeCode == "de") return UnitCode::Destroyer;
  if (typeCode == "cr") return UnitCode::Cruiser;
  if (typeCode == "ba") return UnitCode::Battleship;
  if (typeCode == "sc") return UnitCode::Scout;
  if (typeCode == "tr") return UnitCode::Transport;
  if (typeCode == "ET") return UnitCode::Etac;
  if (typeCode == "st") return UnitCode::Starbase;
  return std::nullopt;
}

bool ListsNoShips(std::string_view line, ShipColumns columns) {
  return Field(line, columns.noColumn, 2) == "No";
}

std::optional<ShipEntry> ShipEntryOf(std::string_view line, ShipColumns columns) {
  const std::optional<UnitCode> unit = UnitOfTypeCode(Field(line, columns.typeColumn, 2));
  if (!unit) return std::nullopt;
  return ShipEntry{*unit, WholeNumberOf(Field(line, columns.typeColumn - 3, 3))};
}

}  // namespace quorvane
