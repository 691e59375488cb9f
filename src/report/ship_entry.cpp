#include "report/ship_entry.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "report/number.h"
#include "report/report_line.h"

namespace quorvane {

namespace {

struct TypeCode {
  char first;
  char second;
  UnitCode unit;
};
constexpr std::array<TypeCode, 7> kTypeCodes{{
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
constexpr std::array<std::uint8_t, 1024> kCodeInSlot = [] {
  std::array<std::uint8_t, 1024> table{};
  for (std::size_t i = 0; i < kTypeCodes.size(); ++i) {
    table[SlotOf(kTypeCodes[i].first, kTypeCodes[i].second)] = static_cast<std::uint8_t>(i + 1);
  }
  return table;
}();
static_assert(std::count_if(kCodeInSlot.begin(), kCodeInSlot.end(),
                            [](std::uint8_t code) { return code != 0; }) == kTypeCodes.size(),
              "two type codes share a slot");

}  // namespace

std::optional<UnitCode> UnitOfTypeCode(std::string_view typeCode) {
  if (typeCode.size() != 2) return std::nullopt;
  const unsigned code = kCodeInSlot[SlotOf(typeCode[0], typeCode[1])];
  if (code == 0) return std::nullopt;
  const TypeCode& found = kTypeCodes[code - 1];
  if (found.first != typeCode[0] || found.second != typeCode[1]) return std::nullopt;
  return found.unit;
}

std::string_view TypeCodeOf(UnitCode unit) {
  // The table above by unit code.
  static constexpr auto kByUnit = [] {
    std::array<std::array<char, 2>, ToInt(UnitCode::Battery) + 1> codes{};
    for (const TypeCode& code : kTypeCodes) {
      codes[static_cast<std::size_t>(ToInt(code.unit))] = {code.first, code.second};
    }
    return codes;
  }();
  const auto n = static_cast<std::size_t>(ToInt(unit));
  if (n >= kByUnit.size() || kByUnit[n][0] == '\0') return {};
  return std::string_view(kByUnit[n].data(), 2);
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
