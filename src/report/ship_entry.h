// The ships section of a planet block: each of its lines (the BuLine first) lists ships in two
// columns, ships being built and ships docked, as a count in three columns followed by a
// two-letter type code. The walks read the ship entries of every planet, so the readers of one
// line are defined here.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "report/number.h"
#include "report/report_line.h"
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

namespace ship_detail {

struct TypeCode {
  char first;
  char second;
  UnitCode unit;
};
inline constexpr std::array<TypeCode, 7> kTypeCodes{{
    {'d', 'e', UnitCode::Destroyer},
    {'c', 'r', UnitCode::Cruiser},
    {'b', 'a', UnitCode::Battleship},
    {'s', 'c', UnitCode::Scout},
    {'t', 'r', UnitCode::Transport},
    {'E', 'T', UnitCode::Etac},
    {'s', 't', UnitCode::Starbase},
}};

// The low five bits of both characters tell the seven codes apart, so a code is found with one
// look-up in a small table and one comparison, without a branch per code: ship entries come in
// no order a processor could guess.
constexpr unsigned SlotOf(char first, char second) {
  return (static_cast<unsigned char>(first) & 31u) << 5 |
         (static_cast<unsigned char>(second) & 31u);
}
// The slot's code, counted from 1; 0 for a slot no code has.
inline constexpr std::array<std::uint8_t, 1024> kCodeInSlot = [] {
  std::array<std::uint8_t, 1024> table{};
  for (std::size_t i = 0; i < kTypeCodes.size(); ++i) {
    table[SlotOf(kTypeCodes[i].first, kTypeCodes[i].second)] = static_cast<std::uint8_t>(i + 1);
  }
  return table;
}();
static_assert(std::count_if(kCodeInSlot.begin(), kCodeInSlot.end(),
                            [](std::uint8_t code) { return code != 0; }) == kTypeCodes.size(),
              "two type codes share a slot");

// The type codes by unit code: empty for a unit no ship is listed as.
inline constexpr auto kCodeOfUnit = [] {
  std::array<std::array<char, 2>, ToInt(UnitCode::Battery) + 1> codes{};
  for (const TypeCode& code : kTypeCodes) {
    codes[static_cast<std::size_t>(ToInt(code.unit))] = {code.first, code.second};
  }
  return codes;
}();

}  // namespace ship_detail

// The unit of a type code ("de", "cr", "ba", "sc", "tr", "ET", "st"; exact, case-sensitive).
constexpr std::optional<UnitCode> UnitOfTypeCode(std::string_view typeCode) {
  using ship_detail::kTypeCodes;
  if (typeCode.size() != 2) return std::nullopt;
  const unsigned code = ship_detail::kCodeInSlot[ship_detail::SlotOf(typeCode[0], typeCode[1])];
  if (code == 0) return std::nullopt;
  const ship_detail::TypeCode& found = kTypeCodes[code - 1];
  if (found.first != typeCode[0] || found.second != typeCode[1]) return std::nullopt;
  return found.unit;
}

// The type code of a unit that ships are listed as ("de" for Destroyer); empty for Army and
// Battery.
constexpr std::string_view TypeCodeOf(UnitCode unit) {
  using ship_detail::kCodeOfUnit;
  const auto n = static_cast<std::size_t>(ToInt(unit));
  if (n >= kCodeOfUnit.size() || kCodeOfUnit[n][0] == '\0') return {};
  return std::string_view(kCodeOfUnit[n].data(), 2);
}

// "No" in the column's marked columns: the column lists no ships.
constexpr bool ListsNoShips(std::string_view line, ShipColumns columns) {
  return Field(line, columns.noColumn, 2) == "No";
}

struct ShipEntry {
  UnitCode unit;
  std::int64_t count;  // the three count columns, rounded to a whole number
};
// The entry in the column, or nothing when the type columns hold no type code.
inline std::optional<ShipEntry> ShipEntryOf(std::string_view line, ShipColumns columns) {
  const std::optional<UnitCode> unit = UnitOfTypeCode(Field(line, columns.typeColumn, 2));
  if (!unit) return std::nullopt;
  return ShipEntry{*unit, ColumnsNumber<3>(line, columns.typeColumn - 3)};
}

}  // namespace quorvane
