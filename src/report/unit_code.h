// The number the program gives each kind of unit: in ship entries of the report, in purchase
// fields (the field number of a unit is its code) and in order lines.
#pragma once

namespace quorvane {

enum class UnitCode : int {
  Destroyer = 1,
  Cruiser = 2,
  Battleship = 3,
  Scout = 4,
  Transport = 5,
  Etac = 6,
  Starbase = 7,
  Army = 9,
  Battery = 10,
};

constexpr int ToInt(UnitCode code) {
  return static_cast<int>(code);
}

}  // namespace quorvane
