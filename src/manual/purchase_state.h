// The purchases of the planet on the planet orders screen and its credits: what the purchase keys
// change and what the two list windows show. Plain data and arithmetic, no screen, so every case
// of the credit accounting is tested on its own; the screen only draws this state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "orders/unit_catalogue.h"
#include "report/purchase_record.h"

namespace quorvane {

// Credits as the planet orders screen shows them: right-aligned in 4 characters, only the last 4
// kept of a longer text; the number the player may spend is the number of these 4 characters.
// Held in place, so that walks over every planet of a report allocate nothing for it.
class ShownCredits {
 public:
  explicit ShownCredits(std::string_view text);
  explicit ShownCredits(std::int64_t value);
  std::string_view Text() const { return {text_.data(), text_.size()}; }
  std::int64_t Number() const;

 private:
  std::array<char, 4> text_;
};

// What a planet with a stored PurchaseRecord may still spend: the number in field 11 (the starting
// credits) less the number in field 8 (the credits used).
ShownCredits StoredSpendableCredits(std::string_view purchaseLine);

// The list rows of the units: row r shows catalogue line r - 1.
inline constexpr int kFirstUnitRow = 2;
inline constexpr int kLastUnitRow = 10;
const CatalogueLine& CatalogueAt(int row);
// The highlight wraps: up from the first unit row to the last, down from the last to the first.
int RowAbove(int row);
int RowBelow(int row);

struct PurchaseState {
  // The PurchaseTable: field n at index n - 1, laid out as in the PurchaseLine (a unit field is
  // the cost in characters 1-2, the quantity in 3-6 and "P" in 7 for a permanent item). An empty
  // text, like seven blanks, means nothing bought.
  std::array<std::string, kPurchaseFieldCount> table;
  // What the planet may still spend, right-aligned in 4 characters; its number is what counts.
  std::string spendableCredits = "   0";
  // The planet's credits as the report gave them when it was shown; stored as field 11.
  std::string startingCredits;
  std::int64_t totalCreditsUsed = 0;

  std::string& Field(int n) { return table[static_cast<std::size_t>(n - 1)]; }
  const std::string& Field(int n) const { return table[static_cast<std::size_t>(n - 1)]; }
  std::int64_t Spendable() const;
};

// The planet's credits as the walk works them out, before anything is loaded or bought.
PurchaseState FreshPurchases(std::string_view spendableCredits, std::string_view startingCredits);

// Fills the table from the planet's PurchaseLine. A line without a record (columns 50-53 blank)
// leaves the table empty and the credits as they are; otherwise the credits used come from field
// 8 and the spendable credits are field 11 minus field 8.
void LoadPurchases(PurchaseState& state, std::string_view purchaseLine);

// The text that stores the state over the start of the PurchaseLine: fields 1-10 of 7 characters
// each, then the starting credits (at most 7 characters, so columns 78-87 never change).
std::string StorePurchases(const PurchaseState& state);

enum class BuyResult { kBought, kNotEnoughCredits, kNothingTyped };
// Buys the typed quantity (digits) of the unit on the row. Buying a unit again first gives back
// what it cost before; "0" alone cancels the unit's purchase, its permanent mark with it. A
// purchase that does not fit the credits changes nothing.
BuyResult Buy(PurchaseState& state, int row, std::string_view quantity);

enum class MarkResult { kMarked, kUnmarked, kNothingToMark };
// Marks or unmarks the unit on the row as a permanent item; only a bought unit can be marked.
MarkResult TogglePermanent(PurchaseState& state, int row);

// What the PurchasedWindow shows on a unit row: the permanent mark ("P", or the catalogue's dot
// leader), the quantity and the credits, each figure right-aligned in 4 characters.
struct PurchasedRow {
  bool permanent = false;
  std::string quantity;
  std::string credits;
};
PurchasedRow PurchasedRowOf(const PurchaseState& state, int row);
// The total credits used, right-aligned in 4 characters; blank while it is 0.
std::string TotalCreditsText(const PurchaseState& state);

}  // namespace quorvane
