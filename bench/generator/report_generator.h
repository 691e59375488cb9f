// Planet reports made to order: a deterministic report of any number of planets for a seed, with
// the variety of a real turn (starbases or none, capped credits, continuation lines, ships docked
// and being built of every type, stored purchases). Used by make_report, the benchmarks and tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::bench {

// The name the report prints after a ship type code ("de" -> "Destroyer"); empty for others.
const char* ShipTypeName(std::string_view code);

struct ShipSpec {
  int count;
  std::string code;  // "de", "cr", "ba", "sc", "tr", "ET", "st"
};

// What one planet block holds; AppendPlanetBlock lays it out in the report's columns.
struct PlanetSpec {
  std::string name;
  int x = 0;
  int y = 0;
  std::string planetClass = "Terran";
  int planetFigure = 0;    // PlanetLine columns 64-66
  int locationFigure = 0;  // LocationLine columns 64-66
  int growth = 0;          // third line, columns 64-66
  int income = 0;
  int credits = 0;            // CreditsLine columns 64-67
  std::optional<int> armies;  // SuLine columns 17-20 with "armies" at 22; "none" without
  int batteries = 0;
  bool starbase = false;           // "starbase" at column 63 of the SuLine
  std::vector<std::string> notes;  // continuation lines, 87 characters each
  std::vector<ShipSpec> building;  // empty: "None" in the building column
  std::vector<ShipSpec> docked;    // empty: "None" in the docked column
  std::string purchase;            // the PurchaseLine's text from column 1; empty when none
  std::string exports = "none";
};

// An 87-character line with each text at its column (1-based).
struct Placed {
  int column;
  std::string text;
};
std::string ReportLineText(const std::vector<Placed>& pieces);

// Continuation lines of the three sorts a report carries: shown on the orders screen for "gr" at
// column 22 or "fl" at column 63, plain notes otherwise.
std::string GroundNote(int batteries);
std::string FleetNote(int ships);
std::string PlainNote(const std::string& text);

// The spendable credits the planet orders screen works out for the planet: its credits, capped
// to planet figure - 1 when they reach the figure and there is no starbase.
int SpendableCredits(const PlanetSpec& planet);

// Appends lines with CR LF.
void AppendLine(std::string& out, const std::string& line);
void AppendHeader(std::string& out, const std::string& empire, int turn, int player);
void AppendPlanetBlock(std::string& out, const PlanetSpec& planet);
void AppendFooter(std::string& out, int planets);

struct GeneratedReport {
  std::string bytes;
  std::vector<PlanetSpec> planets;
};

// What a report holds beyond the usual mix.
struct ReportOptions {
  // Every planet has a stored PurchaseRecord (about one in seven has one otherwise), and about a
  // third of them mark their purchases permanent.
  bool purchasesEverywhere = false;
};

// A well-formed report of `planets` planets; the same seed and options always give the same
// bytes.
GeneratedReport GenerateReport(int planets, std::uint64_t seed, const ReportOptions& options = {});

// The same report made piece by piece, so that a report of any size can go to a file without
// being held: `piece` gets the header, each planet's block (after the rule line that separates
// it from the one before) with that planet, and the footer. The planet is null for the header
// and the footer.
using ReportPiece = std::function<void(std::string_view bytes, const PlanetSpec* planet)>;
void GenerateReport(int planets, std::uint64_t seed, const ReportOptions& options,
                    const ReportPiece& piece);

}  // namespace quorvane::bench
