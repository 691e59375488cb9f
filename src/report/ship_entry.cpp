#include "report/ship_entry.h"

#include "report/number.h"
#include "report/report_line.h"

namespace quorvane {

std::optional<UnitCode> UnitOfTypeCode(std::string_view typeCode) {
  if (typeCode.size() != 2) return std::nullopt;
  switch (TwoCharacters(typeCode[0], typeCode[1])) {
    case TwoCharacters('d', 'e'):
      return UnitCode::Destroyer;
    case TwoCharacters('c', 'r'):
      return UnitCode::Cruiser;
    case TwoCharacters('b', 'a'):
      return UnitCode::Battleship;
    case TwoCharacters('s', 'c'):
      return UnitCode::Scout;
    case TwoCharacters('t', 'r'):
      return UnitCode::Transport;
    case TwoCharacters('E', 'T'):
      return UnitCode::Etac;
    case TwoCharacters('s', 't'):
      return UnitCode::Starbase;
    default:
      return std::nullopt;
  }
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
