/*
 * Tests the readers that take one line of a report at a time. They cover the line's kind, taken
 * from its first two characters, and fields at fixed columns: the planet name, the three-column
 * figures, credits, the starbase mark, armies and coordinates. They also cover the ship entries in
 * the building and docked columns, and the eleven-field purchase record, which is formatted and
 * parsed back. ReportText places text at 1-based columns in an 87-column line filled with blanks,
 * so each case names the columns it means. The tests share no state.
 */
#include "report/report_line.h"

#include <gtest/gtest.h>

#include "report/purchase_record.h"
#include "report/ship_entry.h"
#include "support/report_builder.h"

namespace quorvane {
namespace {

using test::ReportText;

TEST(KindOf, DecidedByTheFirstTwoCharactersExactly) {
  const struct {
    const char* head;
    ReportLineKind kind;
  } cases[] = {
      {"Planet Name: X", ReportLineKind::PlanetLine},
      {"Location:", ReportLineKind::LocationLine},
      {"Population", ReportLineKind::PoLine},
      {"Surface", ReportLineKind::SuLine},
      {"Building:", ReportLineKind::BuLine},
      {"Exports", ReportLineKind::ExLine},
      {"  gr", ReportLineKind::ContinuationLine},
      {"planet name", ReportLineKind::Other},
      {"PL", ReportLineKind::Other},
      {"pl", ReportLineKind::Other},
      {" P", ReportLineKind::Other},
      {"EX", ReportLineKind::Other},
      {"P", ReportLineKind::Other},
      {"", ReportLineKind::ContinuationLine},
  };
  // ReportText pads each head to a full line. An empty head is a blank line, which counts as a
  // continuation, while the bare "P" below differs only in its length.
  for (const auto& c : cases) {
    EXPECT_EQ(KindOf(ReportText({{1, c.head}})), c.kind) << "line «" << c.head << "»";
  }
  EXPECT_EQ(KindOf("P"), ReportLineKind::Other);  // a line shorter than two characters
}

TEST(StartsPlanetName, NeedsTheTenCharacters) {
  EXPECT_TRUE(StartsPlanetName(ReportText({{1, "Planet Name: Vega"}})));
  // "Planet Na" is nine characters, one short of the ten the check needs. "Planets owned" already
  // differs at the seventh character.
  EXPECT_FALSE(StartsPlanetName(ReportText({{1, "Planet Na"}})));
  EXPECT_FALSE(StartsPlanetName(ReportText({{1, "Planets owned: 4"}})));
}

TEST(Field, TakesColumnsAsTheyStandAndStopsAtTheEnd) {
  const std::string line = ReportText({{64, "1 2x"}});
  EXPECT_EQ(Field(line, 64, 4), "1 2x");
  // The line is 87 columns wide. A 5-column field from column 86 gets only columns 86 and 87, and
  // a field from 88 gets nothing.
  EXPECT_EQ(Field(line, 86, 5), "  ");
  EXPECT_EQ(Field(line, 88, 2), "");
  EXPECT_EQ(Field(line, 0, 2), "");
}

TEST(PlanetName, Columns14To35WithoutTheBlanksAround) {
  EXPECT_EQ(PlanetName(ReportText({{1, "Planet Name: Morrow's Rest"}, {36, "Class: Ice"}})),
            "Morrow's Rest");
  EXPECT_EQ(PlanetName(ReportText({{1, "Planet Name:"}, {15, "Tau Ceti"}, {36, "Class"}})),
            "Tau Ceti");
  // Twenty-two x's fill columns 14 to 35 exactly. "Class" at column 36 falls outside the name.
  EXPECT_EQ(PlanetName(ReportText({{1, "Planet Name: "}, {14, std::string(22, 'x') + "Class"}})),
            std::string(22, 'x'));
  EXPECT_EQ(PlanetName(ReportText({{1, "Planet Name:"}, {36, "Class: Ice"}})), "");
  EXPECT_EQ(PlanetName("Planet Name: Vy"), "Vy");  // a line cut short
}

TEST(PlanetFigure, TheOrdersScreenReadsFourColumnsTheWritersThree) {
  const std::string line = ReportText({{1, "Planet Name: Vega"}, {64, "1234"}});
  // The orders screen reads columns 64 to 67, and the orders file reads only 64 to 66, so it drops
  // the "4".
  EXPECT_EQ(PlanetFigure(line, PlanetFigureSpan::OrdersScreen), "1234");
  EXPECT_EQ(PlanetFigure(line, PlanetFigureSpan::OrdersFile), "123");
}

TEST(Figures, TheThreeColumnFiguresAreColumns64To66) {
  // Digits in columns 63 and 67 as well, so a field one column off reads «412» or «235».
  const std::string line = ReportText({{63, "41235"}});
  EXPECT_EQ(ThirdLineFigure(line), "123");
  EXPECT_EQ(LocationFigure(line), "123");
  EXPECT_EQ(PlanetFigure(line, PlanetFigureSpan::OrdersFile), "123");
  EXPECT_EQ(FigureNumber(line), 123);
  // A line that ends inside the figure reads what it holds of it.
  EXPECT_EQ(FigureNumber(line.substr(0, 65)), 12);
  EXPECT_EQ(FigureNumber(line.substr(0, 60)), 0);
}

TEST(AvailableCredits, DropsTrailingBlanksOnlyAndReadsTheNumber) {
  const std::string leading = ReportText({{49, "Avail. Credits:"}, {64, "  75"}});
  const std::string trailing = ReportText({{49, "Avail. Credits:"}, {64, "75  "}});
  const std::string blank = ReportText({{49, "Avail. Credits:"}});
  EXPECT_TRUE(HasCreditsLabel(leading));
  // The leading blanks of the four-column field are kept, and only trailing blanks are dropped. A
  // field that is all blank reads as "" and the number 0.
  EXPECT_EQ(AvailableCredits(leading), "  75");
  EXPECT_EQ(AvailableCredits(trailing), "75");
  EXPECT_EQ(AvailableCredits(blank), "");
  EXPECT_EQ(AvailableCreditsNumber(leading), 75);
  EXPECT_EQ(AvailableCreditsNumber(trailing), 75);
  EXPECT_EQ(AvailableCreditsNumber(blank), 0);
  // The label must start exactly at column 49, with this exact spelling.
  EXPECT_FALSE(HasCreditsLabel(ReportText({{48, "Avail. Credits:"}})));
  EXPECT_FALSE(HasCreditsLabel(ReportText({{49, "av"}})));
}

TEST(StarbaseMarker, EachRuleLooksFromColumn63) {
  const struct {
    int column;
    const char* text;
    bool ordersScreen;
    bool quickBuild;
  } cases[] = {
      {70, "starbase", true, true},   {63, "starbase", true, true}, {62, "starbase", false, false},
      {62, "star", false, false},     {63, "star", true, false},    {80, "star", true, false},
      {63, "Starbase", false, false}, {63, "none", false, false},
  };
  // The orders screen rule accepts "star" from column 63 on. The quick build rule needs the whole
  // word "starbase". A mark starting at column 62, or written with a capital S, fails both rules.
  for (const auto& c : cases) {
    const std::string su = ReportText({{1, "Surface Forces:"}, {c.column, c.text}});
    EXPECT_EQ(StarbaseMarker(su, StarbaseRule::OrdersScreen), c.ordersScreen)
        << c.text << " at " << c.column;
    EXPECT_EQ(StarbaseMarker(su, StarbaseRule::QuickBuild), c.quickBuild)
        << c.text << " at " << c.column;
  }
}

TEST(ArmyCount, CountsOnlyWithAnAInColumn22) {
  // The count in columns 17 to 20 counts only when column 22 holds a lowercase "a". "Armies",
  // "armies" one column late, and a blank count each give 0.
  EXPECT_EQ(ArmyCount(ReportText({{1, "Surface Forces:"}, {17, "  12"}, {22, "armies"}})), 12);
  EXPECT_EQ(ArmyCount(ReportText({{1, "Surface Forces:"}, {17, "  12"}, {22, "Armies"}})), 0);
  EXPECT_EQ(ArmyCount(ReportText({{1, "Surface Forces:"}, {17, "  12"}, {23, "armies"}})), 0);
  EXPECT_EQ(ArmyCount(ReportText({{1, "Surface Forces:"}, {17, "none"}})), 0);
  EXPECT_EQ(ArmyCount(ReportText({{1, "Surface Forces:"}, {17, "    "}, {22, "a"}})), 0);
}

TEST(Coordinates, TheWritersTakeFiveColumnsTheCommissionSix) {
  const std::string line = ReportText({{1, "Location:"}, {21, "(123,45)"}});
  // With "(" at column 21, the orders file takes five columns from 22, "123,4". The commission
  // takes six, "123,45". LocationKey takes seven from 21, including the parenthesis.
  EXPECT_EQ(Coordinates(line, CoordinatesSpan::OrdersFile), "123,4");
  EXPECT_EQ(Coordinates(line, CoordinatesSpan::Commission), "123,45");
  EXPECT_EQ(LocationKey(line), "(123,45");
}

TEST(ParseCoordinates, ReadsXBeforeTheCommaAndTwoCharactersAfterIt) {
  const struct {
    const char* text;
    CoordinatePair pair;
  } cases[] = {
      {"12,34", {12, 34}}, {"5,7) ", {5, 7}},    {"12,7)", {12, 7}},   {"5,7)  ", {5, 7}},
      {"123,4", {123, 4}}, {"-5,-12", {-5, -1}}, {"1 2,3 4", {12, 3}}, {",5,7", {0, 7}},
      {"57)  ", {57, 57}}, {"", {0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseCoordinates(c.text), c.pair) << "«" << c.text << "»";
  }
}

// The shapes read straight off against the scan, over every text of five and six characters
// from the characters that decide them.
TEST(ParseCoordinates, ReadsEveryShortTextAsTheScanDoes) {
  // Every text of five and six characters from these nine characters is tried: 9⁵ = 59049 texts
  // and 9⁶ = 531441 texts. The ASSERT stops at the first text where the two parsers disagree.
  constexpr std::string_view kAlphabet = "0 19,)-.x";
  for (const std::size_t length : {5u, 6u}) {
    std::string text(length, ' ');
    std::size_t count = 1;
    for (std::size_t i = 0; i < length; ++i) count *= kAlphabet.size();
    for (std::size_t n = 0; n < count; ++n) {
      // n is written in base 9, one digit per character position. Its lowest digit picks text[0],
      // so n = 10 gives "  " at position 1 and " " at 0 in terms of kAlphabet[1] and kAlphabet[1].
      for (std::size_t i = 0, rest = n; i < length; ++i, rest /= kAlphabet.size()) {
        text[i] = kAlphabet[rest % kAlphabet.size()];
      }
      ASSERT_EQ(ParseCoordinates(text), ParseCoordinatesScanned(text)) << "«" << text << "»";
    }
  }
}

TEST(HasDisplayMark, GrAtColumn22OrFlAtColumn63) {
  // "gr" must start at column 22, or "fl" at column 63. Starting one column off gives no mark.
  EXPECT_TRUE(HasDisplayMark(ReportText({{22, "ground defenses"}})));
  EXPECT_FALSE(HasDisplayMark(ReportText({{21, "ground defenses"}})));
  EXPECT_TRUE(HasDisplayMark(ReportText({{63, "fleet in orbit"}})));
  EXPECT_FALSE(HasDisplayMark(ReportText({{64, "fleet in orbit"}})));
}

TEST(ShipEntry, ReadsBothColumns) {
  const std::string line = ReportText({{19, "  2de"}, {60, " 12ET"}});
  EXPECT_EQ(ShipEntryOf(line, kBuildingColumns)->unit, UnitCode::Destroyer);
  EXPECT_EQ(ShipEntryOf(line, kBuildingColumns)->count, 2);
  EXPECT_EQ(ShipEntryOf(line, kDockedColumns)->unit, UnitCode::Etac);
  EXPECT_EQ(ShipEntryOf(line, kDockedColumns)->count, 12);
  // The code must match exactly: lowercase "et" is not the ET code, and a count with no code gives
  // no entry.
  EXPECT_FALSE(ShipEntryOf(ReportText({{60, "  2et"}}), kDockedColumns));
  EXPECT_FALSE(ShipEntryOf(ReportText({{60, "  2"}}), kDockedColumns));
}

TEST(ShipEntry, EachShipUnitHasItsTypeCodeBack) {
  for (const char* code : {"de", "cr", "ba", "sc", "tr", "ET", "st"}) {
    EXPECT_EQ(TypeCodeOf(*UnitOfTypeCode(code)), code);
  }
  // Army and Battery have unit codes but no ship type code, so TypeCodeOf gives "".
  EXPECT_EQ(TypeCodeOf(UnitCode::Army), "");
  EXPECT_EQ(TypeCodeOf(UnitCode::Battery), "");
}

TEST(ShipEntry, TypeCodesAreExact) {
  const struct {
    const char* code;
    int unit;
  } codes[] = {{"de", 1}, {"cr", 2}, {"ba", 3}, {"sc", 4}, {"tr", 5}, {"ET", 6}, {"st", 7}};
  for (const auto& c : codes) EXPECT_EQ(ToInt(*UnitOfTypeCode(c.code)), c.unit) << c.code;
  // "De" and "$%" share the low bits of "de", "eT" those of "ET".
  for (const char* other : {"DE", "et", "St", "  ", "d", "No", "De", "$%", "eT"}) {
    EXPECT_FALSE(UnitOfTypeCode(other)) << other;
  }
}

TEST(ShipEntry, NoIsTestedInItsOwnColumns) {
  // "None" must start at column 20 for building and at column 62 for docked. One column later, or
  // written as "NO", lists ships instead.
  const std::string bu = ReportText({{1, "Building:"}, {20, "None"}, {62, "None"}});
  EXPECT_TRUE(ListsNoShips(bu, kBuildingColumns));
  EXPECT_TRUE(ListsNoShips(bu, kDockedColumns));
  EXPECT_FALSE(ListsNoShips(ReportText({{21, "None"}, {61, "None"}}), kBuildingColumns));
  EXPECT_FALSE(ListsNoShips(ReportText({{21, "None"}, {61, "None"}}), kDockedColumns));
  EXPECT_FALSE(ListsNoShips(ReportText({{20, "NO"}}), kBuildingColumns));
}

TEST(PurchaseRecord, BlankCreditsUsedMeansNoRecord) {
  EXPECT_FALSE(HasPurchaseRecord(ReportText({})));
  // A line with unit and starting credit fields but a blank credits-used field has no record. Any
  // figure in that field, even a lone 0 at column 53, makes one.
  EXPECT_FALSE(PurchaseRecordOf(ReportText({{1, " 5   3 "}, {71, "40"}})));
  EXPECT_TRUE(HasPurchaseRecord(ReportText({{50, "   0"}})));
  EXPECT_TRUE(HasPurchaseRecord(ReportText({{53, "0"}})));
}

TEST(PurchaseRecord, ReadsItsElevenFields) {
  // 10 Destroyers, 2 permanent Battleships, 5 Armies; 150 of 153 credits used.
  const std::string line =
      ReportText({{1, " 5  10 "}, {15, "45   2P"}, {50, " 150   "}, {57, " 2   5 "}, {71, "153"}});
  const auto record = PurchaseRecordOf(line);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Field(1), " 5  10 ");
  EXPECT_EQ(record->Field(11), "153    ");
  EXPECT_EQ(record->CreditsUsed(), 150);
  EXPECT_EQ(record->StartingCredits(), 153);
  EXPECT_FALSE(record->Unit(UnitCode::Cruiser));
  const auto battleships = record->Unit(UnitCode::Battleship);
  ASSERT_TRUE(battleships);
  EXPECT_EQ(battleships->cost, 45);
  EXPECT_EQ(battleships->quantity, "   2");
  EXPECT_TRUE(battleships->permanent);
  // Credits() is cost times quantity: 45 × 2 = 90.
  EXPECT_EQ(battleships->Credits(), 90);
  EXPECT_EQ(record->Unit(UnitCode::Army)->QuantityNumber(), 5);
  EXPECT_FALSE(record->Unit(UnitCode::Army)->permanent);
}

TEST(PurchaseRecord, FiguresReadInPlace) {
  const std::string line = test::PurchaseText(
      {{1, " 5   3P"}, {3, "45  12 "}, {8, " 555   "}, {9, " 2  00 "}, {11, "600xyz"}});
  const auto destroyers = UnitPurchaseFiguresOf(PurchaseField(line, 1));
  ASSERT_TRUE(destroyers);
  EXPECT_EQ(destroyers->cost, 5);
  EXPECT_EQ(destroyers->quantity, 3);
  EXPECT_TRUE(destroyers->permanent);
  EXPECT_EQ(destroyers->Credits(), 15);
  // Field 3 reads cost 45 and quantity 12, so Credits() is 45 × 12 = 540. A blank field 2 gives no
  // figures at all.
  EXPECT_EQ(UnitPurchaseFiguresOf(PurchaseField(line, 3))->Credits(), 540);
  EXPECT_FALSE(UnitPurchaseFiguresOf(PurchaseField(line, 3))->permanent);
  EXPECT_EQ(UnitPurchaseFiguresOf(PurchaseField(line, 9))->quantity, 0);  // two zeros: bought
  EXPECT_FALSE(UnitPurchaseFiguresOf(PurchaseField(line, 2)));
  EXPECT_EQ(CreditsUsedOf(line), 555);
  // Field 11, "600xyz", reads 600 from its digits and ignores the letters after them.
  EXPECT_EQ(StartingCreditsOf(line), 600);
}

TEST(UnitPurchase, FormatsAndParsesBackTheSameCharacters) {
  // A field is seven characters: the cost right-aligned in two columns, the quantity right-aligned
  // in four, and "P" or a blank for permanent. The credits-used field is the number right-aligned
  // in four columns, followed by three blanks.
  EXPECT_EQ(FormatUnitPurchase(5, "3", false), " 5   3 ");
  EXPECT_EQ(FormatUnitPurchase(45, "12", true), "45  12P");
  EXPECT_EQ(FormatUnitPurchase(15, "00", false), "15  00 ");  // zero units, not a cancel
  EXPECT_EQ(FormatCreditsUsed(0), "   0   ");
  EXPECT_EQ(FormatCreditsUsed(150), " 150   ");
  for (const char* field : {" 5   3 ", "45  12P", "15  00 ", "20   1P"}) {
    EXPECT_EQ(FormatUnitPurchase(*ParseUnitPurchase(field)), field);
  }
  EXPECT_FALSE(ParseUnitPurchase("       "));
  EXPECT_FALSE(ParseUnitPurchase(""));
}

TEST(PurchaseRecordText, TenFieldsOfSevenThenTheStartingCredits) {
  std::vector<std::string> fields(11);
  fields[0] = " 5   3";  // padded to 7
  fields[7] = "  15";
  fields[8] = " 2   2P";
  fields[10] = "ignored";
  const std::string text = PurchaseRecordText(fields, "75");
  // Field 1 is padded to seven characters, and the empty fields 2 to 7 give 42 blanks. Field 11 in
  // the vector is ignored, and the starting credits argument follows the ten fields: 70 + 2 = 72.
  EXPECT_EQ(text,
            " 5   3 " + std::string(42, ' ') + "  15   " + " 2   2P" + std::string(7, ' ') + "75");
  EXPECT_EQ(text.size(), 72u);
  // Nine digits would end at column 79. The text is cut at 77, which keeps seven of them.
  EXPECT_EQ(PurchaseRecordText(fields, "123456789").size(), 77u);  // never past column 77
}

}  // namespace
}  // namespace quorvane
