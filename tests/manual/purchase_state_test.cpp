// The purchase keys' arithmetic: buying, re-buying, cancelling, the credit check and the
// permanent mark, and the PurchaseLine text the state is loaded from and stored as.
#include "manual/purchase_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/number.h"
#include "support/report_builder.h"

namespace quorvane {
namespace {

using test::PurchaseText;

// Rows of the list windows.
constexpr int kDestroyerRow = 2;
constexpr int kBattleshipRow = 4;
constexpr int kStarbaseRow = 8;
constexpr int kArmyRow = 9;
constexpr int kBatteryRow = 10;

// One earlier purchase: a list-window row and the quantity text as typed.
struct Purchase {
  int row;
  std::string quantity;
};

// One row of the buy table: a fresh state with `credits`, then the `before` purchases and the
// optional mark, then `buy` checked against each expected text; an empty `field` means the unit
// ends with no purchase and blank rows.
struct BuyCase {
  const char* name;
  std::string credits = "  50";
  std::vector<Purchase> before;  // bought first, each must go through
  bool markFirst = false;        // the unit of `buy` is marked permanent before the last buy
  Purchase buy;
  // Any result other than kBought must also leave the purchase table exactly as it was.
  BuyResult result = BuyResult::kBought;
  std::string spendable;               // afterwards
  std::string field;                   // the bought unit's field afterwards
  std::string quantityShown = "    ";  // the unit's row in the PurchasedWindow
  std::string creditsShown = "    ";
  std::string total = "    ";    // shown
  std::string creditsUsedField;  // field 8
};

// Costs come from the fields: a Destroyer costs 5, so 3 use 15 of 50 and leave 35, and buying 5
// after 3 refunds the 15 first, then takes 25. Battleships cost 45: with 2 bought, 90 are used and
// 10 left, and even with the 90 refunded, 100 does not cover 3 x 45 = 135, so the 2 stay.
const BuyCase kBuyCases[] = {
    {.name = "ThreeDestroyersOutOfFifty",
     .buy = {kDestroyerRow, "3"},
     .spendable = "  35",
     .field = " 5   3 ",
     .quantityShown = "   3",
     .creditsShown = "  15",
     .total = "  15",
     .creditsUsedField = "  15"},
    {.name = "BuyingAgainReplacesTheEarlierPurchase",
     .before = {{kDestroyerRow, "3"}},
     .buy = {kDestroyerRow, "5"},
     .spendable = "  25",
     .field = " 5   5 ",
     .quantityShown = "   5",
     .creditsShown = "  25",
     .total = "  25",
     .creditsUsedField = "  25"},
    {.name = "ZeroCancelsAndGivesEverythingBack",
     .before = {{kDestroyerRow, "3"}, {kDestroyerRow, "5"}},
     .buy = {kDestroyerRow, "0"},
     .spendable = "  50",
     .creditsUsedField = "   0"},
    {.name = "CancelTakesThePermanentMarkAlong",
     .before = {{kDestroyerRow, "3"}},
     .markFirst = true,
     .buy = {kDestroyerRow, "0"},
     .spendable = "  50",
     .creditsUsedField = "   0"},
    {.name = "RebuyingKeepsThePermanentMark",
     .before = {{kDestroyerRow, "3"}},
     .markFirst = true,
     .buy = {kDestroyerRow, "4"},
     .spendable = "  30",
     .field = " 5   4P",
     .quantityShown = "   4",
     .creditsShown = "  20",
     .total = "  20",
     .creditsUsedField = "  20"},
    {.name = "TooDearChangesNothing",
     .credits = " 100",
     .buy = {kBattleshipRow, "3"},
     .result = BuyResult::kNotEnoughCredits,
     .spendable = " 100"},
    {.name = "TooDearAfterTheRefundKeepsTheEarlierPurchase",
     .credits = " 100",
     .before = {{kBattleshipRow, "2"}},
     .buy = {kBattleshipRow, "3"},
     .result = BuyResult::kNotEnoughCredits,
     .spendable = "  10",
     .field = "45   2 ",
     .quantityShown = "   2",
     .creditsShown = "  90",
     .total = "  90",
     .creditsUsedField = "  90"},
    {.name = "SpendingEveryCreditLeavesZero",
     .credits = "  30",
     .buy = {kArmyRow, "15"},
     .spendable = "   0",
     .field = " 2  15 ",
     .quantityShown = "  15",
     .creditsShown = "  30",
     .total = "  30",
     .creditsUsedField = "  30"},
    {.name = "TwoZerosBuyZeroUnits",
     .buy = {kBatteryRow, "00"},
     .spendable = "  50",
     .field = "20  00 ",
     .quantityShown = "  00",
     .creditsShown = "   0",
     .creditsUsedField = "   0"},
    {.name = "AnEmptyFieldBuysNothing",
     .buy = {kDestroyerRow, ""},
     .result = BuyResult::kNothingTyped,
     .spendable = "  50"},
    // 9999 x 50 is far beyond 16 bits; a wrapped product would let this purchase through.
    {.name = "TheLargestPurchaseIsCheckedInFull",
     .credits = "9999",
     .buy = {kStarbaseRow, "9999"},
     .result = BuyResult::kNotEnoughCredits,
     .spendable = "9999"},
    {.name = "NegativeCreditsBuyNothing",
     .credits = "  -1",
     .buy = {kArmyRow, "1"},
     .result = BuyResult::kNotEnoughCredits,
     .spendable = "  -1"},
};

class BuyTable : public ::testing::TestWithParam<BuyCase> {};

TEST_P(BuyTable, ChangesTheCreditsAndTheRow) {
  const BuyCase& c = GetParam();
  PurchaseState state = FreshPurchases(c.credits, "50");
  // Every earlier purchase must go through, or the expected numbers would start from a different
  // state.
  for (const Purchase& p : c.before) ASSERT_EQ(Buy(state, p.row, p.quantity), BuyResult::kBought);
  if (c.markFirst) {
    // The mark goes on after the earlier purchases, since only a bought unit can take it.
    ASSERT_EQ(TogglePermanent(state, c.buy.row), MarkResult::kMarked);
  }
  // Copied just before the checked buy, so a refused buy can be shown to change nothing in the
  // table.
  const PurchaseState unchanged = state;

  EXPECT_EQ(Buy(state, c.buy.row, c.buy.quantity), c.result);
  EXPECT_EQ(state.spendableCredits, c.spendable);
  // The unit's field is found through the row's catalogue code, not the row number itself.
  EXPECT_EQ(state.Field(ToInt(CatalogueAt(c.buy.row).code)), c.field);
  const PurchasedRow row = PurchasedRowOf(state, c.buy.row);
  EXPECT_EQ(row.quantity, c.quantityShown);
  EXPECT_EQ(row.credits, c.creditsShown);
  // The window's permanent flag must agree with a trailing P in the field; an empty field counts
  // as unmarked.
  EXPECT_EQ(row.permanent, c.field.ends_with('P'));
  // The shown total stays blank when nothing costs anything, while field 8 still reads 0, as the
  // zero-units and cancel cases expect.
  EXPECT_EQ(TotalCreditsText(state), c.total);
  EXPECT_EQ(state.Field(kCreditsUsedField), c.creditsUsedField);
  if (c.result != BuyResult::kBought) {
    EXPECT_EQ(state.table, unchanged.table);
  }
}

// Each instance is named after its case, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(Purchases, BuyTable, ::testing::ValuesIn(kBuyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PurchaseState, OnlyABoughtUnitTakesThePermanentMark) {
  PurchaseState state = FreshPurchases("  90", "90");
  // Before any purchase there is nothing to mark, and the field stays empty.
  EXPECT_EQ(TogglePermanent(state, kStarbaseRow), MarkResult::kNothingToMark);
  EXPECT_EQ(state.Field(ToInt(UnitCode::Starbase)), "");

  ASSERT_EQ(Buy(state, kStarbaseRow, "1"), BuyResult::kBought);
  EXPECT_EQ(TogglePermanent(state, kStarbaseRow), MarkResult::kMarked);
  EXPECT_EQ(state.Field(ToInt(UnitCode::Starbase)), "50   1P");
  EXPECT_TRUE(PurchasedRowOf(state, kStarbaseRow).permanent);
  // A second toggle takes the mark off and leaves a blank in its place, keeping the field at seven
  // characters.
  EXPECT_EQ(TogglePermanent(state, kStarbaseRow), MarkResult::kUnmarked);
  EXPECT_EQ(state.Field(ToInt(UnitCode::Starbase)), "50   1 ");
  EXPECT_FALSE(PurchasedRowOf(state, kStarbaseRow).permanent);
}

TEST(PurchaseState, TheHighlightWrapsAtBothEnds) {
  // Up from the first unit row goes to the last, and down from the last to the first; inside the
  // list they move by one.
  EXPECT_EQ(RowAbove(kFirstUnitRow), kLastUnitRow);
  EXPECT_EQ(RowBelow(kLastUnitRow), kFirstUnitRow);
  EXPECT_EQ(RowAbove(5), 4);
  EXPECT_EQ(RowBelow(5), 6);
}

TEST(PurchaseState, EachCatalogueLineShowsItsCost) {
  for (const CatalogueLine& line : kUnitCatalogue) {
    // Each catalogue line is 29 characters, with the cost in its last three, from column 27.
    EXPECT_EQ(line.text.size(), 29u) << line.text;
    EXPECT_EQ(WholeNumberOf(line.text.substr(26)), line.cost) << line.text;
  }
}

// A PurchaseLine as the report holds it: the record text from column 1, then what the report
// had in columns 78-87.
std::string PurchaseLine(std::string record) {
  // Padding to 77 columns puts the ten-character tail in columns 78-87.
  record.resize(77, ' ');
  return record + "  tail  ok";
}

TEST(PurchaseState, LoadingAStoredRecordSetsTheCreditsFromIt) {
  // 10 Destroyers (permanent) and 5 Armies: 60 of 153 used. The report now shows other credits.
  PurchaseState state = FreshPurchases("  75", "75");
  // 10 Destroyers at 5 make 50 and 5 Armies at 2 make 10, the 60 in field 8; field 11 holds 153,
  // so spendable becomes 153 - 60 = 93.
  LoadPurchases(
      state, PurchaseLine(PurchaseText({{1, " 5  10P"}, {8, "  60"}, {9, " 2   5"}, {11, "153"}})));
  EXPECT_EQ(state.spendableCredits, "  93");
  EXPECT_EQ(state.totalCreditsUsed, 60);
  EXPECT_EQ(TotalCreditsText(state), "  60");
  EXPECT_EQ(state.Field(1), " 5  10P");
  const PurchasedRow destroyers = PurchasedRowOf(state, kDestroyerRow);
  EXPECT_TRUE(destroyers.permanent);
  EXPECT_EQ(destroyers.quantity, "  10");
  EXPECT_EQ(destroyers.credits, "  50");
  const PurchasedRow nothing = PurchasedRowOf(state, kBattleshipRow);
  EXPECT_EQ(nothing.quantity, "    ");
  EXPECT_EQ(nothing.credits, "    ");
  EXPECT_EQ(state.startingCredits, "75");  // the report's credits are what is stored again

  // Re-buying a loaded unit gives back what it cost.
  EXPECT_EQ(Buy(state, kDestroyerRow, "1"), BuyResult::kBought);
  // Re-buying one Destroyer refunds the loaded 50 and charges 5: 93 + 50 - 5 = 138, and the P mark
  // carries over.
  EXPECT_EQ(state.spendableCredits, " 138");
  EXPECT_EQ(state.Field(1), " 5   1P");
}

TEST(PurchaseState, ALineWithoutARecordLoadsNothing) {
  PurchaseState state = FreshPurchases("  40", "40");
  // Set before loading, to show that a load finding no record still clears the table.
  state.Field(3) = "45   1 ";
  state.totalCreditsUsed = 0;
  // Columns 50-53 blank: no record, whatever else the line holds.
  LoadPurchases(state, PurchaseLine(PurchaseText({{1, " 5   3"}, {11, "40"}})));
  EXPECT_EQ(state.table, PurchaseState{}.table);
  EXPECT_EQ(state.spendableCredits, "  40");
}

TEST(PurchaseState, StoredTextCoversColumnsOneToTheStartingCredits) {
  PurchaseState state = FreshPurchases("  50", "50");
  // A Battleship at 45 and 2 Armies at 2 make the 49 credits used that field 8 of the stored text
  // must hold.
  ASSERT_EQ(Buy(state, kBattleshipRow, "1"), BuyResult::kBought);
  ASSERT_EQ(TogglePermanent(state, kBattleshipRow), MarkResult::kMarked);
  ASSERT_EQ(Buy(state, kArmyRow, "2"), BuyResult::kBought);
  // The text ends with the starting credits: columns 73-87 are left as they are.
  EXPECT_EQ(StorePurchases(state),
            PurchaseText({{3, "45   1P"}, {8, "  49"}, {9, " 2   2"}, {11, "50"}}).substr(0, 72));

  // Loading the stored text gives the same state back.
  PurchaseState again = FreshPurchases("  50", "50");
  // The stored text goes through PurchaseLine so it carries the same tail a report line would.
  LoadPurchases(again, PurchaseLine(StorePurchases(state)));
  EXPECT_EQ(again.spendableCredits, state.spendableCredits);
  EXPECT_EQ(again.totalCreditsUsed, state.totalCreditsUsed);
  for (int row = kFirstUnitRow; row <= kLastUnitRow; ++row) {
    EXPECT_EQ(PurchasedRowOf(again, row).quantity, PurchasedRowOf(state, row).quantity) << row;
  }
}

// Visited and left without buying: blank fields, so the next visit still finds no record.
TEST(PurchaseState, NothingBoughtStoresBlankFieldsAndTheStartingCredits) {
  const PurchaseState state = FreshPurchases("  75", "75");
  // With nothing bought, 70 blank columns come before the two characters of the starting credits.
  EXPECT_EQ(StorePurchases(state), std::string(70, ' ') + "75");
  PurchaseState next = FreshPurchases("  75", "75");
  LoadPurchases(next, PurchaseLine(StorePurchases(state)));
  EXPECT_EQ(next.table, PurchaseState{}.table);
  EXPECT_EQ(TotalCreditsText(next), "    ");
}

}  // namespace
}  // namespace quorvane
