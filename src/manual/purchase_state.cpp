/*
 * Keeps a planet's purchase table and credits in step as the player buys, cancels and marks units,
 * and works out what the list windows show. Buy gives back a unit's earlier cost before charging
 * the new quantity, so the spendable credits, totalCreditsUsed and the credits-used field change
 * together. LoadPurchases has to run before any buying so that the totals start from the stored
 * record.
 */
#include "manual/purchase_state.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "report/number.h"
#include "report/report_line.h"

namespace quorvane {
namespace {

const std::string kFourBlanks(4, ' ');

// The cost of what a unit field holds, times its quantity: what buying it took from the credits.
std::int64_t CostOf(std::string_view field) {
  // Characters 1-2 hold the unit cost and 3-6 the quantity, so cost " 3" with quantity "  10"
  // gives 30.
  return WholeNumberOf(Field(field, 1, 2)) * WholeNumberOf(Field(field, 3, 4));
}

bool IsPermanent(std::string_view field) {
  return Field(field, 7, 1) == "P";
}

// The catalogue line's code is the number of the table field that the row writes.
int FieldOfRow(int row) {
  return ToInt(CatalogueAt(row).code);
}

}  // namespace

ShownCredits::ShownCredits(std::string_view text) {
  text_.fill(' ');
  // Only the last 4 characters are kept, right-aligned over blanks: "12345" keeps "2345", and "7"
  // becomes "   7".
  const std::size_t n = std::min(text.size(), text_.size());
  std::copy_n(text.end() - static_cast<std::ptrdiff_t>(n), n,
              text_.end() - static_cast<std::ptrdiff_t>(n));
}

// The text constructor is called first to blank the array, then the decimal digits are copied in
// through it; -12 becomes " -12".
ShownCredits::ShownCredits(std::int64_t value) : ShownCredits(std::string_view{}) {
  char digits[24];
  const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
  (void)error;  // 24 characters hold every 64-bit value
  *this = ShownCredits(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

std::int64_t ShownCredits::Number() const {
  return WholeNumberOf(Text());
}

ShownCredits StoredSpendableCredits(std::string_view purchaseLine) {
  return ShownCredits(WholeNumberOf(PurchaseField(purchaseLine, kStartingCreditsField)) -
                      WholeNumberOf(PurchaseField(purchaseLine, kCreditsUsedField)));
}

const CatalogueLine& CatalogueAt(int row) {
  return kUnitCatalogue.at(static_cast<std::size_t>(row - kFirstUnitRow));
}

int RowAbove(int row) {
  return row == kFirstUnitRow ? kLastUnitRow : row - 1;
}

int RowBelow(int row) {
  return row == kLastUnitRow ? kFirstUnitRow : row + 1;
}

std::int64_t PurchaseState::Spendable() const {
  return WholeNumberOf(spendableCredits);
}

PurchaseState FreshPurchases(std::string_view spendableCredits, std::string_view startingCredits) {
  PurchaseState state;
  state.spendableCredits = RightAligned(spendableCredits, 4);
  state.startingCredits = std::string(startingCredits);
  return state;
}

void LoadPurchases(PurchaseState& state, std::string_view purchaseLine) {
  state.table.fill({});
  const std::optional<PurchaseRecord> record = PurchaseRecordOf(purchaseLine);
  if (!record) return;
  state.table = record->fields;
  state.totalCreditsUsed = record->CreditsUsed();
  state.spendableCredits = std::string(StoredSpendableCredits(purchaseLine).Text());
}

std::string StorePurchases(const PurchaseState& state) {
  return PurchaseRecordText(std::span<const std::string>(state.table), state.startingCredits);
}

BuyResult Buy(PurchaseState& state, int row, std::string_view quantity) {
  if (quantity.empty()) return BuyResult::kNothingTyped;
  const CatalogueLine& unit = CatalogueAt(row);
  std::string& field = state.Field(FieldOfRow(row));

  // Counting the earlier purchase back in means a rebuy is charged only the difference: spendable
  // 10, earlier 3×2=6, new 3×5=15 leaves 10+6-15=1, so the buy goes through.
  const std::int64_t refund = field.empty() ? 0 : CostOf(field);
  const std::int64_t remaining = state.Spendable() + refund - unit.cost * WholeNumberOf(quantity);
  // The check comes before any change, so a purchase that does not fit leaves the state as it was.
  if (remaining < 0) return BuyResult::kNotEnoughCredits;

  state.totalCreditsUsed -= refund;
  if (quantity == "0") {
    field.clear();  // the permanent mark goes with the purchase
  } else {
    // Resizing keeps character 7, so a rebuy keeps its permanent mark; the replace writes only the
    // 2-character cost and the 4-character quantity.
    field.resize(kPurchaseFieldWidth, ' ');
    field.replace(0, 6, RightAligned(unit.cost, 2) + RightAligned(quantity, 4));
  }
  state.spendableCredits = RightAligned(remaining, 4);
  state.totalCreditsUsed += unit.cost * WholeNumberOf(quantity);
  state.Field(kCreditsUsedField) = RightAligned(state.totalCreditsUsed, 4);
  return BuyResult::kBought;
}

MarkResult TogglePermanent(PurchaseState& state, int row) {
  std::string& field = state.Field(FieldOfRow(row));
  // An empty or blank field has cost 0, so it cannot be marked.
  if (WholeNumberOf(Field(field, 1, 2)) <= 0) return MarkResult::kNothingToMark;
  field.resize(kPurchaseFieldWidth, ' ');
  const bool mark = !IsPermanent(field);
  // Index 6 is character 7, where the permanent mark is stored.
  field[6] = mark ? 'P' : ' ';
  return mark ? MarkResult::kMarked : MarkResult::kUnmarked;
}

PurchasedRow PurchasedRowOf(const PurchaseState& state, int row) {
  const std::string& field = state.Field(FieldOfRow(row));
  PurchasedRow shown;
  shown.permanent = IsPermanent(field);
  shown.quantity = RightAligned(Field(field, 3, 4), 4);
  // A stored purchase shows its credits only when its cost is above 1, which every unit's is.
  shown.credits =
      WholeNumberOf(Field(field, 1, 2)) > 1 ? RightAligned(CostOf(field), 4) : kFourBlanks;
  return shown;
}

std::string TotalCreditsText(const PurchaseState& state) {
  return state.totalCreditsUsed == 0 ? kFourBlanks : RightAligned(state.totalCreditsUsed, 4);
}

}  // namespace quorvane
