/*
 * Builds planet reports of fixed-width lines, each 87 columns and ended by CR LF, that are the
 * same for the same seed and options. One seeded Random is drawn from in a fixed order: the turn,
 * the empire stem and the player first, then each planet in turn. RandomPlanet fills a PlanetSpec
 * with position, figures, credits, notes, ships and an optional purchase record. AppendPlanetBlock
 * then lays that spec out through ReportLineText, which puts each text at its 1-based column. The
 * piece-by-piece GenerateReport hands the header, every block and the footer to a callback, and
 * the other overload gathers them into one GeneratedReport. Adding or reordering any draw changes
 * the bytes a seed gives.
 */
#include "generator/report_generator.h"

#include <algorithm>
#include <array>

namespace quorvane::bench {
namespace {

// Every report line is cut or padded to this width before CR LF, so each line takes kWidth + 2
// bytes.
constexpr std::size_t kWidth = 87;

// splitmix64: small, fast, and the same on every platform (unlike the standard distributions).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number from lo to hi, both included.
  int between(int lo, int hi) {
    // The range holds hi - lo + 1 values: between(1, 100) gives next() % 100 + 1, from 1 to 100.
    // It needs hi >= lo.
    return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  // chance(25) is true for 25 of the 100 possible draws.
  bool chance(int percent) { return between(1, 100) <= percent; }
  template <typename T, std::size_t N>
  const T& pick(const std::array<T, N>& items) {
    // Entries that appear twice in a table, such as "none" in kExports, are picked twice as often.
    return items[static_cast<std::size_t>(between(0, static_cast<int>(N) - 1))];
  }

 private:
  std::uint64_t state_;
};

// Longer numbers come back whole, not cut: RightIn(1234, 3) gives "1234".
std::string RightIn(int value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

constexpr std::array<const char*, 24> kStems = {
    "Velthar", "Arcturus", "Kessa",  "Morrow", "Tau Ceti", "Ondria", "Bellan",  "Sirrah",
    "Quennel", "Hadrin",   "Ostara", "Vyre",   "Lanthe",   "Corvid", "Drescal", "Ember",
    "Ilyss",   "Nautis",   "Pyxa",   "Rhenn",  "Solace",   "Thule",  "Umbriel", "Zarek"};
constexpr std::array<const char*, 10> kSuffixes = {
    "", " Prime", " II", " IV", " Minor", " Major", "'s Rest", " Reach", " VII", " Station"};
constexpr std::array<const char*, 6> kClasses = {"Terran", "Oceanic", "Arid",
                                                 "Ice",    "Jungle",  "Barren"};
constexpr std::array<const char*, 8> kExports = {"none",     "ore 12",  "food 4", "ore 3, food 9",
                                                 "alloys 2", "spice 1", "none",   "water 7"};
constexpr std::array<const char*, 7> kTypeCodes = {"de", "cr", "ba", "sc", "tr", "ET", "st"};
constexpr std::array<const char*, 6> kNotes = {"Trade route to the core worlds open",
                                               "Unrest reported in the northern cities",
                                               "Orbital survey complete",
                                               "Colonists requesting transports",
                                               "Mining output above quota",
                                               "Refugees arriving from the frontier"};

// field is the 1-based slot among the record's ten 7-character fields. Slot 8 holds the total, so
// the catalogue never uses it.
struct CatalogueUnit {
  int field;  // the PurchaseField, which is the unit's code
  int cost;
};
constexpr std::array<CatalogueUnit, 9> kCatalogue = {
    {{1, 5}, {2, 15}, {3, 45}, {4, 15}, {5, 5}, {6, 20}, {7, 50}, {9, 2}, {10, 20}}};

// With noneChance percent the list is empty; otherwise it has 1 to maxEntries entries, and a code
// may repeat.
std::vector<ShipSpec> RandomShips(Random& random, int noneChance, int maxEntries) {
  std::vector<ShipSpec> ships;
  if (random.chance(noneChance)) return ships;
  const int entries = random.between(1, maxEntries);
  for (int i = 0; i < entries; ++i) {
    std::string code = random.pick(kTypeCodes);
    if (code == "st" && random.chance(70)) code = "de";  // starbases are rare
    const int count = random.chance(50) ? 1 : random.between(2, 12);
    ships.push_back({count, code});
  }
  return ships;
}

// Which purchases are marked permanent: each with a chance of one in four, all or none.
enum class Permanent { Sometimes, All, None };

// Always 7 characters: cost 5, quantity 3, permanent gives " 5   3P".
std::string UnitField(const CatalogueUnit& unit, int quantity, bool permanent) {
  return RightIn(unit.cost, 2) + RightIn(quantity, 4) + (permanent ? "P" : " ");
}

// A PurchaseRecord as the planet orders screen stores it, within the planet's credits. Only
// Sometimes may leave the planet without one.
std::string RandomPurchase(Random& random, const PlanetSpec& planet, Permanent marks) {
  const int spendable = SpendableCredits(planet);
  // A planet that can spend less than 2 gets no record, since 2 is the lowest cost in the
  // catalogue.
  if (spendable < 2) return {};
  std::array<std::string, 10> fields;
  int total = 0;
  const int units = random.between(1, 3);
  for (int i = 0; i < units; ++i) {
    const CatalogueUnit& unit = random.pick(kCatalogue);
    std::string& field = fields[static_cast<std::size_t>(unit.field - 1)];
    // A second draw of a unit whose slot is taken is skipped, so a record can hold fewer units
    // than were drawn.
    if (!field.empty()) continue;
    // Quantity is capped by what is left and by 25: with 100 spendable and 0 spent, a cost of 45
    // allows 1 or 2.
    const int most = (spendable - total) / unit.cost;
    if (most < 1) continue;
    const int quantity = random.between(1, std::min(most, 25));
    const bool permanent =
        marks == Permanent::Sometimes ? random.chance(25) : marks == Permanent::All;
    field = UnitField(unit, quantity, permanent);
    total += unit.cost * quantity;
  }
  // The fallback fills slot 9 (kCatalogue[7], cost 2) with as many as the credits allow, up to 25.
  // With 7 spendable that is 3, costing 6.
  if (total == 0 && marks != Permanent::Sometimes) {  // armies fit any planet that can spend 2
    const CatalogueUnit& army = kCatalogue[7];
    const int quantity = std::min(spendable / army.cost, 25);
    fields[static_cast<std::size_t>(army.field - 1)] =
        UnitField(army, quantity, marks == Permanent::All);
    total = army.cost * quantity;
  }
  if (total == 0) return {};
  // Slot 8 gets the total right-aligned in 4 columns plus 3 spaces, keeping the 7-character width.
  fields[7] = RightIn(total, 4) + "   ";
  std::string text;
  for (std::string& field : fields) {
    // Resizing turns the empty slots into 7 blanks, so the ten slots always take 70 characters.
    field.resize(7, ' ');
    text += field;
  }
  // The spendable credits follow the 70 characters without padding.
  return text + std::to_string(spendable);
}

PlanetSpec RandomPlanet(Random& random, const ReportOptions& options) {
  PlanetSpec planet;
  planet.name = std::string(random.pick(kStems)) + random.pick(kSuffixes);
  // About 15% of coordinates are single digits, so the report mixes "(3,47)" with "(12,88)".
  planet.x = random.chance(15) ? random.between(1, 9) : random.between(1, 99);
  planet.y = random.chance(15) ? random.between(1, 9) : random.between(1, 99);
  planet.planetClass = random.pick(kClasses);
  planet.planetFigure = random.between(10, 250);
  // The location figure equals the planet figure 60% of the time; otherwise it is 5 to 60 higher,
  // capped at 999.
  planet.locationFigure = random.chance(60)
                              ? planet.planetFigure
                              : std::min(999, planet.planetFigure + random.between(5, 60));
  planet.growth = random.chance(20) ? 0 : random.between(1, 12);
  planet.income = random.between(5, 300);
  planet.credits = random.chance(5) ? random.between(1000, 2400) : random.between(0, 400);
  // About 15% of planets keep armies empty, which the surface line prints as "none".
  if (!random.chance(15)) planet.armies = random.between(0, 150);
  planet.batteries = random.between(0, 6);
  planet.starbase = random.chance(25);
  const int notes = random.between(0, 3);
  for (int i = 0; i < notes; ++i) {
    switch (random.between(0, 2)) {
      case 0:
        planet.notes.push_back(GroundNote(random.between(1, 9)));
        break;
      case 1:
        planet.notes.push_back(FleetNote(random.between(1, 6)));
        break;
      default:
        planet.notes.push_back(PlainNote(random.pick(kNotes)));
    }
  }
  planet.building = RandomShips(random, 40, 3);
  planet.docked = RandomShips(random, 35, 4);
  if (options.purchasesEverywhere) {
    // Credits of 0 or 1 are raised by 10. Planet figures are at least 10, so spendable becomes at
    // least 9, and the All/None fallback always yields a record.
    if (SpendableCredits(planet) < 2) planet.credits += 10;
    planet.purchase =
        RandomPurchase(random, planet, random.chance(33) ? Permanent::All : Permanent::None);
  } else if (random.chance(15)) {
    planet.purchase = RandomPurchase(random, planet, Permanent::Sometimes);
  }
  planet.exports = random.pick(kExports);
  return planet;
}

}  // namespace

// Pieces are applied in order, so a later one overwrites an earlier one where they overlap. Text
// running past column 87 is cut off. A column past 87, or below 1, whose start wraps to a huge
// index, is dropped.
std::string ReportLineText(const std::vector<Placed>& pieces) {
  std::string line(kWidth, ' ');
  for (const Placed& piece : pieces) {
    const auto start = static_cast<std::size_t>(piece.column - 1);
    if (start >= kWidth) continue;
    const std::size_t count = std::min(piece.text.size(), kWidth - start);
    line.replace(start, count, piece.text, 0, count);
  }
  return line;
}

std::string GroundNote(int batteries) {
  return ReportLineText({{4, "Defenses"}, {22, "ground batteries " + std::to_string(batteries)}});
}

std::string FleetNote(int ships) {
  return ReportLineText(
      {{4, "Traffic"}, {40, "patrol in orbit"}, {63, "fleet of " + std::to_string(ships)}});
}

std::string PlainNote(const std::string& text) {
  return ReportLineText({{4, text}});
}

int SpendableCredits(const PlanetSpec& planet) {
  // With credits 300 and figure 120, this gives 119 without a starbase and 300 with one.
  if (planet.credits >= planet.planetFigure && !planet.starbase) return planet.planetFigure - 1;
  return planet.credits;
}

// An empty line, such as a planet with no purchase, becomes 87 blanks, so every line is exactly 89
// bytes.
void AppendLine(std::string& out, const std::string& line) {
  out.append(line, 0, std::min(kWidth, line.size()));
  out.resize(out.size() + kWidth - std::min(kWidth, line.size()), ' ');
  out += "\r\n";
}

void AppendHeader(std::string& out, const std::string& empire, int turn, int player) {
  AppendLine(out, ReportLineText({{1, "Galactic Dominion -- Planet Report"},
                                  {60, "Turn " + std::to_string(turn)}}));
  AppendLine(out, ReportLineText({{1, "Empire: " + empire},
                                  {40, "Player " + std::to_string(player)},
                                  {60, "Stardate 3412." + std::to_string(turn % 10)}}));
  AppendLine(out, std::string(kWidth, '='));
}

void AppendPlanetBlock(std::string& out, const PlanetSpec& planet) {
  AppendLine(out, ReportLineText({{1, "Planet Name: " + planet.name},
                                  {36, "Class: " + planet.planetClass},
                                  {52, "Production:"},
                                  {64, RightIn(planet.planetFigure, 3)}}));
  AppendLine(out, ReportLineText(
                      {{1, "Location:"},
                       {21, "(" + std::to_string(planet.x) + "," + std::to_string(planet.y) + ")"},
                       {33, "Sector " + std::to_string(planet.x / 10 + 1) + "-" +
                                std::to_string(planet.y / 10 + 1)},
                       {53, "Potential:"},
                       {64, RightIn(planet.locationFigure, 3)}}));
  // The population is derived, not stored: figure 100 gives 1300 % 97 + 3 = 42, so "42." plus the
  // last digit of growth and "M".
  AppendLine(
      out, ReportLineText({{1, "Population: " + std::to_string(planet.planetFigure * 13 % 97 + 3) +
                                   "." + std::to_string(planet.growth % 10) + "M"},
                           {21, planet.growth == 0 ? "Morale: restless" : "Morale: steady"},
                           {56, "Growth:"},
                           {64, RightIn(planet.growth, 3)}}));
  AppendLine(out, ReportLineText({{1, "Points Income: " + std::to_string(planet.income)},
                                  {24, "Upkeep: " + std::to_string(planet.income / 9)},
                                  {49, "Avail. Credits:"},
                                  {64, RightIn(planet.credits, 4)}}));
  std::string su = ReportLineText({{1, "Surface Forces:"},
                                   {30, "Batteries: " + std::to_string(planet.batteries)},
                                   {46, "Orbital Defense:"},
                                   {63, planet.starbase ? "starbase" : "none"}});
  // The string's index 16 is column 17: the armies right-aligned in columns 17-20 with "armies"
  // from column 22, or "none" in columns 17-20.
  if (planet.armies) {
    su.replace(16, 4, RightIn(*planet.armies, 4));
    su.replace(21, 6, "armies");
  } else {
    su.replace(16, 4, "none");
  }
  AppendLine(out, su);
  for (const std::string& note : planet.notes) AppendLine(out, note);

  // At least one row, so the Building: and Docked: labels always appear. The two lists pair up row
  // by row, and the shorter one leaves its column blank.
  const std::size_t rows = std::max<std::size_t>({planet.building.size(), planet.docked.size(), 1});
  for (std::size_t row = 0; row < rows; ++row) {
    std::vector<Placed> pieces;
    if (row == 0) {
      pieces.push_back({1, "Building:"});
      pieces.push_back({45, "Docked:"});
      if (planet.building.empty()) pieces.push_back({20, "None"});
      if (planet.docked.empty()) pieces.push_back({62, "None"});
    }
    if (row < planet.building.size()) {
      const ShipSpec& ship = planet.building[row];
      pieces.push_back({19, RightIn(ship.count, 3) + ship.code});
      pieces.push_back({25, ShipTypeName(ship.code)});
    }
    if (row < planet.docked.size()) {
      const ShipSpec& ship = planet.docked[row];
      pieces.push_back({60, RightIn(ship.count, 3) + ship.code});
      pieces.push_back({66, ShipTypeName(ship.code)});
    }
    AppendLine(out, ReportLineText(pieces));
  }
  // The purchase line is always written, blank when the planet has none, so every block keeps the
  // same line positions.
  AppendLine(out, planet.purchase);
  AppendLine(out, ReportLineText({{1, "Exports: " + planet.exports}}));
}

void AppendFooter(std::string& out, int planets) {
  AppendLine(out, std::string(kWidth, '='));
  AppendLine(out, ReportLineText({{1, "Total planets: " + std::to_string(planets)}}));
}

void GenerateReport(int planets, std::uint64_t seed, const ReportOptions& options,
                    const ReportPiece& piece) {
  // The order of draws is turn, empire stem, player, then planets. This fixes the bytes each seed
  // gives.
  Random random(seed);
  std::string bytes;
  const int turn = random.between(2, 80);
  AppendHeader(bytes, std::string(random.pick(kStems)) + " Dominion", turn, random.between(1, 12));
  // The one buffer is cleared and reused for each piece, so a callback must copy the bytes it
  // keeps before returning.
  piece(bytes, nullptr);
  for (int i = 0; i < planets; ++i) {
    const PlanetSpec planet = RandomPlanet(random, options);
    bytes.clear();
    // The rule line goes out in the same piece as the block that follows it, never after the last
    // one.
    if (i > 0) AppendLine(bytes, std::string(kWidth, '-'));
    AppendPlanetBlock(bytes, planet);
    piece(bytes, &planet);
  }
  bytes.clear();
  AppendFooter(bytes, planets);
  piece(bytes, nullptr);
}

GeneratedReport GenerateReport(int planets, std::uint64_t seed, const ReportOptions& options) {
  GeneratedReport report;
  // The reserve assumes about 14 lines of 89 bytes per planet plus 1024. The max with 0 keeps a
  // negative count from wrapping to a huge size.
  report.bytes.reserve(static_cast<std::size_t>(std::max(planets, 0)) * 14 * (kWidth + 2) + 1024);
  report.planets.reserve(static_cast<std::size_t>(std::max(planets, 0)));
  GenerateReport(planets, seed, options, [&](std::string_view bytes, const PlanetSpec* planet) {
    report.bytes.append(bytes);
    if (planet) report.planets.push_back(*planet);
  });
  return report;
}

// Unknown codes give an empty name, so the name column stays blank.
const char* ShipTypeName(std::string_view code) {
  if (code == "de") return "Destroyer";
  if (code == "cr") return "Cruiser";
  if (code == "ba") return "Battleship";
  if (code == "sc") return "Scout";
  if (code == "tr") return "Transport";
  if (code == "ET") return "ETAC";
  if (code == "st") return "Starbase";
  return "";
}

}  // namespace quorvane::bench
