// The purchase state of one planet under any key sequence of the purchase loop: Up and Down move
// the highlight, digits make the quantity, Enter buys it, P marks the unit permanent and Tab
// stores the record. From the planet's credits, the spendable credits never go below 0, the
// credits used are always the sum of the rows and what is spendable is the rest, a refused
// purchase changes nothing, and the stored record loads back as the same state. From a stored
// record of any bytes, a purchase still never leaves the credits below 0 and changes the credits
// used by just what it changes the rows.
#include <cstdint>
#include <string>

#include "manual/purchase_state.h"
#include "platform/keyboard.h"
#include "report/number.h"
#include "report/purchase_record.h"
#include "support/fuzz_input.h"

namespace quorvane::fuzz {
namespace {

// What the rows cost: each unit field's cost times its quantity.
std::int64_t SumOfRows(const PurchaseState& state) {
  std::int64_t sum = 0;
  for (int row = kFirstUnitRow; row <= kLastUnitRow; ++row) {
    const std::string& field = state.Field(ToInt(CatalogueAt(row).code));
    sum += WholeNumberOf(std::string_view(field).substr(0, 2)) *
           WholeNumberOf(std::string_view(field).substr(std::min<std::size_t>(2, field.size()), 4));
  }
  return sum;
}

// A field as the PurchaseLine holds it: exactly 7 characters, blanks for nothing bought.
std::string Stored(const std::string& field) {
  std::string text = field.substr(0, kPurchaseFieldWidth);
  text.resize(kPurchaseFieldWidth, ' ');
  return text;
}

class PurchaseKeys {
 public:
  PurchaseKeys(PurchaseState state, bool consistent, std::int64_t credits)
      : state_(std::move(state)), consistent_(consistent), credits_(credits) {}

  // The quantity field takes up to four digits; the keys that end it act and empty it.
  void Press(std::string_view key) {
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
      if (quantity_.size() < 4) quantity_ += key[0];
      return;
    }
    switch (KeyOf(key)) {
      case Key::kBackspace:
        if (!quantity_.empty()) quantity_.pop_back();
        return;
      case Key::kUp:
        row_ = RowAbove(row_);
        break;
      case Key::kDown:
        row_ = RowBelow(row_);
        break;
      case Key::kEnter:
        BuyTyped();
        break;
      case Key::kTab:
        StoreAndLoad();
        break;
      default:
        if (key != "P" && key != "p") return;  // the field ignores it
        Mark();
    }
    quantity_.clear();
  }

 private:
  void BuyTyped() {
    const PurchaseState before = state_;
    const BuyResult result = Buy(state_, row_, quantity_);
    if (result != BuyResult::kBought) {
      Check(Same(state_, before), "a purchase that is refused changes nothing");
      Check(result != BuyResult::kNothingTyped || quantity_.empty(),
            "only an empty field is no purchase");
      return;
    }
    Check(state_.Spendable() >= 0, "a purchase never leaves the credits below 0");
    Check(
        state_.totalCreditsUsed - before.totalCreditsUsed == SumOfRows(state_) - SumOfRows(before),
        "the credits used change by what the rows change");
    CheckConsistent();
  }

  void Mark() {
    const PurchaseState before = state_;
    const MarkResult result = TogglePermanent(state_, row_);
    if (result == MarkResult::kNothingToMark)
      Check(Same(state_, before), "nothing to mark changes nothing");
    Check(state_.totalCreditsUsed == before.totalCreditsUsed &&
              SumOfRows(state_) == SumOfRows(before) &&
              state_.spendableCredits == before.spendableCredits,
          "marking changes no credits");
  }

  // The record stored in a PurchaseLine and loaded back for the planet is the same state.
  void StoreAndLoad() {
    if (!consistent_) return;
    const std::string record = StorePurchases(state_);
    Check(record.size() <= 77, "a record never reaches past column 77");
    std::string line(87, ' ');
    line.replace(0, record.size(), record);
    PurchaseState loaded = FreshPurchases(RightAligned(credits_, 4), DecimalText(credits_));
    LoadPurchases(loaded, line);
    for (int n = 1; n <= kPurchaseFieldCount - 1; ++n) {
      Check(Stored(loaded.Field(n)) == Stored(state_.Field(n)), "every field loads as stored");
    }
    Check(loaded.totalCreditsUsed == state_.totalCreditsUsed &&
              loaded.Spendable() == state_.Spendable(),
          "the credits load as stored");
  }

  void CheckConsistent() const {
    if (!consistent_) return;
    Check(state_.totalCreditsUsed == SumOfRows(state_), "the credits used are the sum of the rows");
    Check(state_.Spendable() + state_.totalCreditsUsed == credits_,
          "what is not used is spendable");
  }

  static bool Same(const PurchaseState& a, const PurchaseState& b) {
    return a.table == b.table && a.spendableCredits == b.spendableCredits &&
           a.startingCredits == b.startingCredits && a.totalCreditsUsed == b.totalCreditsUsed;
  }

  PurchaseState state_;
  bool consistent_;
  std::int64_t credits_;
  int row_ = kFirstUnitRow;
  std::string quantity_;
};

}  // namespace

void FuzzOne(FuzzInput& in) {
  // The planet's credits as the report gives them, or a stored record of any bytes.
  const std::int64_t credits = in.intIn(0, 9999);
  PurchaseState state = FreshPurchases(RightAligned(credits, 4), DecimalText(credits));
  const bool fromAnyRecord = in.flag();
  if (fromAnyRecord) LoadPurchases(state, in.bytes(87));
  PurchaseKeys keys(std::move(state), !fromAnyRecord, credits);
  while (!in.empty()) {
    const std::uint8_t b = in.byte();
    keys.Press(b == 0 ? ExtendedKey(in.byte()) : std::string(1, static_cast<char>(b)));
  }
}

}  // namespace quorvane::fuzz
