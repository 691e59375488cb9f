// The planets of a report one row each: the fields of every block, its ships and its stored
// record, on small reports that show the block's edges and on generated reports planet by planet.
#include "report/planet_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/report_generator.h"
#include "report/purchase_record.h"
#include "support/report_builder.h"
#include "support/report_file.h"

namespace quorvane {
namespace {

using test::PurchaseText;
using test::ReportBuilder;
using test::ReportFile;
using test::ReportText;

// Reads every PlanetRow by calling Next until it returns false, then calls Next once more. A
// reader that starts over or gives one more row after the end fails here. The single row object is
// reused on each call, and push_back stores a copy of it.
std::vector<PlanetRow> Rows(const std::string& bytes) {
  ReportFile file(bytes);
  PlanetRows rows(file.report());
  std::vector<PlanetRow> all;
  for (PlanetRow row; rows.Next(row);) all.push_back(row);
  PlanetRow after;
  EXPECT_FALSE(rows.Next(after)) << "the end stays the end";
  return all;
}

// Each column's entries as "2de 1cr".
std::string Ships(const std::vector<ShipEntry>& ships) {
  std::string text;
  for (const ShipEntry& ship : ships) {
    // A blank goes before every entry except the first, so a column with no entries gives "". The
    // edge cases compare against that empty string.
    if (!text.empty()) text += " ";
    text += std::to_string(ship.count) + std::string(TypeCodeOf(ship.unit));
  }
  return text;
}

// The builder writes a header and then two blocks. Velthar sets every field the builder offers,
// and Kessa sets only a name, a location, a figure and credits, with no armies.
TEST(PlanetRows, TheFieldsOfEachBlock) {
  ReportBuilder r;
  r.header();
  r.planet("Velthar Prime")
      .at(12, 34)
      .planetFigureText("120 ")
      .locationFigure(130)
      .thirdLineFigure(4)
      .credits(96)
      .armies(45)
      .starbase()
      .building(2, "de")
      .building(1, "cr")
      .docked(3, "ba")
      .purchase(PurchaseText({{3, "45   1P"}, {8, "  45"}, {11, "96"}}));
  r.planet("Kessa").at(5, 7).planetFigureText("  40").credits(140).noArmies();
  const std::vector<PlanetRow> rows = Rows(r.bytes());
  ASSERT_EQ(rows.size(), 2u);

  const PlanetRow& velthar = rows[0];
  EXPECT_EQ(velthar.planetLine, 4);
  EXPECT_EQ(velthar.name.View(), "Velthar Prime");
  EXPECT_EQ(velthar.location.View(), "(12,34)");
  // The figure text keeps its trailing blank, "120 ", while PlanetFigureNumber reads 120 from it.
  // The credits field below keeps its leading blanks in the same way.
  EXPECT_EQ(velthar.planetFigure.View(), "120 ");
  EXPECT_EQ(velthar.PlanetFigureNumber(), 120);
  EXPECT_EQ(velthar.locationFigure, 130);
  EXPECT_EQ(velthar.thirdLineFigure, 4);
  EXPECT_EQ(velthar.credits.View(), "  96");
  EXPECT_EQ(velthar.availableCredits, 96);
  EXPECT_EQ(velthar.armies, 45);
  EXPECT_TRUE(velthar.starbase);
  EXPECT_EQ(Ships(velthar.building), "2de 1cr");
  EXPECT_EQ(Ships(velthar.docked), "3ba");
  ASSERT_TRUE(velthar.hasPurchaseLine);
  // Only the first 53 characters are compared. That is fields 1 to 7 at seven characters each
  // (49), plus the four characters of field 8. This leaves out field 11, which the expected text
  // does not set.
  EXPECT_EQ(velthar.purchaseLine.View().substr(0, 53),
            PurchaseText({{3, "45   1P"}, {8, "  45"}}).substr(0, 53));

  const PlanetRow& kessa = rows[1];
  EXPECT_EQ(kessa.name.View(), "Kessa");
  EXPECT_EQ(kessa.location.View(), "(5,7)");
  EXPECT_EQ(kessa.PlanetFigureNumber(), 40);
  EXPECT_EQ(kessa.armies, 0);
  EXPECT_FALSE(kessa.starbase);
  EXPECT_EQ(Ships(kessa.building), "");
  EXPECT_EQ(Ships(kessa.docked), "");
  // Kessa's block still has a PurchaseLine, but it is blank. HasPurchaseRecord finds no record in
  // it.
  ASSERT_TRUE(kessa.hasPurchaseLine);
  EXPECT_FALSE(HasPurchaseRecord(kessa.purchaseLine.View()));
}

const std::string kBlank = ReportText({});

// One planet block with the ships and PurchaseLine the reader should find in it. By default a case
// expects a PurchaseLine that is the blank line kBlank.
struct EdgeCase {
  const char* name;
  std::vector<std::string> lines;  // one planet's block, after the PlanetLine
  std::string building, docked;
  bool purchaseLine = true;
  std::string purchaseText = kBlank;  // the PurchaseLine, when there is one
};

// Surface Forces line with 7 armies, the count ending at column 20 and the lowercase "armies" at
// column 22.
const std::string kSu = ReportText({{1, "Surface Forces:"}, {17, "   7"}, {22, "armies"}});
// Building line with the building entry at column 19 and the docked entry at column 60. These are
// the same columns the continuation lines from Ship use.
std::string Bu(const std::string& building, const std::string& docked) {
  return ReportText({{1, "Building:"}, {19, building}, {45, "Docked:"}, {60, docked}});
}
std::string Ship(const std::string& building, const std::string& docked) {
  return ReportText({{19, building}, {60, docked}});
}
const std::string kEx = ReportText({{1, "Exports: none"}});

// clang-format off
const EdgeCase kEdges[] = {
    {"NoInAColumnListsNoShips",
     {kBlank, kBlank, kBlank, kSu, Bu(" None", "  2de"), Ship("  1cr", "  1sc"), kBlank, kEx},
     "", "2de 1sc"},
    {"ABlankEntryEndsItsColumn",
     {kBlank, kBlank, kBlank, kSu, Bu("  2de", "  1cr"), Ship("", "  4ba"), Ship("  9tr", "  1st"), kBlank, kEx},
     "2de", "1cr 4ba 1st"},
    {"ThePurchaseLineIsNoShipLine",
     {kBlank, kBlank, kBlank, kSu, Bu("  2de", "  1cr"), Ship("  5sc", "  6tr"), kEx},
     "2de", "1cr", true, Ship("  5sc", "  6tr")},
    {"AnExLineBeforePPlus6DoesNotCloseTheBlock",
     {kBlank, kBlank, kBlank, Bu("  2de", "  None"), kEx, Ship("  7cr", ""), kEx},
     "2de", "", true, Ship("  7cr", "")},
    {"ABlockWithoutExLineHasNoPurchaseLine",
     {kBlank, kBlank, kBlank, kSu, Bu("  2de", "  None"), Ship("  3cr", "")},
     "2de 3cr", "", false},
    {"ABlockWithoutBuLineHasNoShips",
     {kBlank, kBlank, kBlank, kSu, Ship("  3cr", "  1de"), kBlank, kEx},
     "", "", true, kBlank},
};
// clang-format on

class PlanetRowEdges : public ::testing::TestWithParam<EdgeCase> {};

// The cases show the rules of the block. " None" in the building column leaves that column empty
// even when ship lines follow. A blank entry ends its own column but not the other one. The line
// just before the closing ExLine is the PurchaseLine and is never read as ships. A block with no
// ExLine gives no PurchaseLine. A block with no Building line has no ships.
TEST_P(PlanetRowEdges, ShipsAndPurchaseLine) {
  const EdgeCase& c = GetParam();
  ReportBuilder r;
  r.line(ReportText({{1, "Planet Name: Alpha"}}));
  for (const std::string& line : c.lines) r.line(line);
  r.planet("Beta");  // the next planet is found after whatever the block holds
  const std::vector<PlanetRow> rows = Rows(r.bytes());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Ships(rows[0].building), c.building);
  EXPECT_EQ(Ships(rows[0].docked), c.docked);
  EXPECT_EQ(rows[0].hasPurchaseLine, c.purchaseLine);
  if (c.purchaseLine) {
    EXPECT_EQ(rows[0].purchaseLine.View(), c.purchaseText);
  }
  EXPECT_EQ(rows[1].name.View(), "Beta");
  EXPECT_EQ(rows[1].planetLine, static_cast<std::int64_t>(c.lines.size()) + 2);
}

INSTANTIATE_TEST_SUITE_P(PlanetRows, PlanetRowEdges, ::testing::ValuesIn(kEdges),
                         [](const auto& info) { return std::string(info.param.name); });

// Beta is the last block and has no ExLine. It still gives a row with its docked ships, but no
// PurchaseLine.
TEST(PlanetRows, ATruncatedLastBlockStillGivesItsPlanet) {
  ReportBuilder r;
  r.planet("Alpha").docked(2, "de");
  r.planet("Beta").docked(3, "cr").withoutExLine();
  const std::vector<PlanetRow> rows = Rows(r.bytes());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Ships(rows[1].docked), "3cr");
  EXPECT_FALSE(rows[1].hasPurchaseLine);
}

// The name and the starbase mark are read a word at a time: as PlanetName and the planet orders
// screen's StarbaseMarker read them, wherever the blanks and the mark fall in the words.
TEST(PlanetRows, NameAndStarbaseAsTheLineReadsThem) {
  const std::string names[] = {
      "A", " A", "Seven 7", "       Eight Blanks", "Twenty-two characters!", "Ab      cd", " ", ""};
  const std::pair<int, std::string> marks[] = {
      {62, "star"},  {63, "star"}, {64, "sstar"}, {70, "s star"}, {76, "ssss"},
      {78, "xstar"}, {83, "star"}, {84, "star"},  {85, "sta"},    {63, "none"},
  };
  ReportBuilder r;
  for (const std::string& name : names) {
    for (const auto& [column, mark] : marks) {
      // Each planet takes three lines: the PlanetLine, a blank line, and a Surface Forces line
      // with the mark at the case's column.
      r.line(ReportText({{1, "Planet Name: "}, {kPlanetNameColumn, name}}));
      r.line(ReportText({}));
      r.line(ReportText({{1, "Surface Forces:"}, {column, mark}}));
    }
  }
  const std::vector<PlanetRow> rows = Rows(r.bytes());
  // 8 names times 10 marks gives 80 rows.
  ASSERT_EQ(rows.size(), std::size(names) * std::size(marks));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The rows come in the order they were written: name in the outer loop, mark in the inner
    // loop. So row 23 is name 2 with mark 3.
    const std::string planetLine =
        ReportText({{1, "Planet Name: "}, {kPlanetNameColumn, names[i / std::size(marks)]}});
    const auto& [column, mark] = marks[i % std::size(marks)];
    const std::string suLine = ReportText({{1, "Surface Forces:"}, {column, mark}});
    SCOPED_TRACE(std::to_string(i));
    // The row must agree with PlanetName and StarbaseMarker, read one line at a time, for every
    // pairing.
    EXPECT_EQ(rows[i].name.View(), PlanetName(planetLine));
    EXPECT_EQ(rows[i].starbase, StarbaseMarker(suLine, StarbaseRule::OrdersScreen));
  }
}

// Every planet of generated reports, across the reader's blocks, as the generator made it.
TEST(PlanetRows, EveryPlanetOfAGeneratedReport) {
  const bench::GeneratedReport generated =
      bench::GenerateReport(2500, 5, {.purchasesEverywhere = true});
  // purchasesEverywhere is what lets the loop below require a PurchaseLine in every row.
  const std::vector<PlanetRow> rows = Rows(generated.bytes);
  ASSERT_EQ(rows.size(), generated.planets.size());
  // Formats the generator's specs the way Ships formats the reader's entries, so the two strings
  // can be compared directly.
  const auto ships = [](const std::vector<bench::ShipSpec>& specs) {
    std::string text;
    for (const bench::ShipSpec& ship : specs) {
      if (!text.empty()) text += " ";
      text += std::to_string(ship.count) + ship.code;
    }
    return text;
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bench::PlanetSpec& planet = generated.planets[i];
    const PlanetRow& row = rows[i];
    SCOPED_TRACE(planet.name + " #" + std::to_string(i));
    EXPECT_EQ(row.name.View(), planet.name);
    EXPECT_EQ(row.location.View(),
              "(" + std::to_string(planet.x) + "," + std::to_string(planet.y) + ")");
    EXPECT_EQ(row.PlanetFigureNumber(), planet.planetFigure);
    EXPECT_EQ(row.locationFigure, planet.locationFigure);
    // The third-line figure is compared with the generator's growth value.
    EXPECT_EQ(row.thirdLineFigure, planet.growth);
    EXPECT_EQ(row.availableCredits, planet.credits);
    // A planet the generator gave no armies is read as 0.
    EXPECT_EQ(row.armies, planet.armies.value_or(0));
    EXPECT_EQ(row.starbase, planet.starbase);
    EXPECT_EQ(Ships(row.building), ships(planet.building));
    EXPECT_EQ(Ships(row.docked), ships(planet.docked));
    ASSERT_TRUE(row.hasPurchaseLine);
    // Only as many characters as the generated purchase text are compared. The rest of the line is
    // left unchecked.
    EXPECT_EQ(row.purchaseLine.View().substr(0, planet.purchase.size()), planet.purchase);
  }
}

}  // namespace
}  // namespace quorvane
