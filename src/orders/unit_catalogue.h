// The nine units a planet can build, as the purchase screens list them: one fixed 29-character
// line each (name, dot leader, cost), in the order of the list rows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "report/unit_code.h"

namespace quorvane {

struct CatalogueLine {
  std::string_view text;  // 29 characters; the cost stands in the last three
  UnitCode code;
  std::int64_t cost;
};

inline constexpr std::array<CatalogueLine, 9> kUnitCatalogue{{
    {" Destroyer  ...........    5 ", UnitCode::Destroyer, 5},
    {" Cruiser    ...........   15 ", UnitCode::Cruiser, 15},
    {" Battleship ...........   45 ", UnitCode::Battleship, 45},
    {" Scout      ...........   15 ", UnitCode::Scout, 15},
    {" Transport  ...........    5 ", UnitCode::Transport, 5},
    {" ETAC       ...........   20 ", UnitCode::Etac, 20},
    {" Starbase   ...........   50 ", UnitCode::Starbase, 50},
    {" Army       ...........    2 ", UnitCode::Army, 2},
    {" Battery    ...........   20 ", UnitCode::Battery, 20},
}};

}  // namespace quorvane
