// Where ComposeManualEntry keeps the permanent build items of a planet: SavePermanentItem for each
// field marked permanent, ReleasePlanetRecord for a planet with none. taldrex.cfg (ConfigFile) is
// the keeper the program uses.
#pragma once

#include <string_view>

namespace quorvane {

// What a planet's configuration record is found by and what it copies from the report.
struct ConfigPlanet {
  std::string_view locationKey;   // columns 21-27 of the LocationLine
  std::string_view planetFigure;  // columns 64-66 of the PlanetLine, as they stand
};

class PermanentItems {
 public:
  virtual ~PermanentItems() = default;
  // Stores the 7 characters of PurchaseField `field` of the planet; `firstOfPlanet` for the
  // planet's first item in this run, which clears what earlier runs stored.
  virtual void SavePermanentItem(const ConfigPlanet& planet, int field, std::string_view text,
                                 bool firstOfPlanet) = 0;
  // For a planet without permanent items in this run.
  virtual void ReleasePlanetRecord(std::string_view locationKey,
                                   std::string_view thirdLineFigure) = 0;
};

}  // namespace quorvane
