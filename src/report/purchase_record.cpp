/*
 * Reads and writes the purchase record kept in columns 1-77 of a planet's PurchaseLine as eleven
 * 7-character fields. PurchaseField cuts a line into fields. ParseUnitPurchase turns one field
 * into a UnitPurchase, keeping the quantity as text, and UnitPurchaseFiguresOf turns it into
 * numbers. PurchaseRecord copies all eleven fields so they outlive the line. Writing goes the
 * other way: FormatUnitPurchase and FormatCreditsUsed build single fields, and PurchaseRecordText
 * joins them back into columns 1-77.
 */
#include "report/purchase_record.h"

#include "report/number.h"
#include "report/report_line.h"

namespace quorvane {

std::string_view PurchaseField(std::string_view purchaseLine, int n) {
  // Field n starts at column 7n - 6: n = 8 gives columns 50-56, and n = 11 gives columns 71-77.
  return quorvane::Field(purchaseLine, kPurchaseFieldWidth * n - (kPurchaseFieldWidth - 1),
                         kPurchaseFieldWidth);
}

bool HasPurchaseRecord(std::string_view purchaseLine) {
  // Columns 50-53 are characters 1-4 of field 8, the credits used.
  return quorvane::Field(purchaseLine, 50, 4).find_first_not_of(' ') != std::string_view::npos;
}

std::int64_t UnitPurchase::QuantityNumber() const {
  return WholeNumberOf(quantity);
}

std::optional<UnitPurchase> ParseUnitPurchase(std::string_view field) {
  if (field.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
  UnitPurchase purchase;
  purchase.cost = WholeNumberOf(quorvane::Field(field, 1, 2));
  purchase.quantity = std::string(quorvane::Field(field, 3, 4));
  // A field shorter than 7 characters gives an empty view here, so it is never marked permanent.
  purchase.permanent = quorvane::Field(field, 7, 1) == "P";
  return purchase;
}

std::optional<UnitPurchaseFigures> UnitPurchaseFiguresOf(std::string_view field) {
  if (field.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
  return UnitPurchaseFigures{.cost = WholeNumberOf(quorvane::Field(field, 1, 2)),
                             .quantity = WholeNumberOf(quorvane::Field(field, 3, 4)),
                             .permanent = quorvane::Field(field, 7, 1) == "P"};
}

std::int64_t CreditsUsedOf(std::string_view purchaseLine) {
  return WholeNumberOf(quorvane::Field(PurchaseField(purchaseLine, kCreditsUsedField), 1, 4));
}

std::int64_t StartingCreditsOf(std::string_view purchaseLine) {
  return WholeNumberOf(PurchaseField(purchaseLine, kStartingCreditsField));
}

std::string FormatUnitPurchase(std::int64_t cost, std::string_view quantity, bool permanent) {
  return RightAligned(cost, 2) + RightAligned(quantity, 4) + (permanent ? "P" : " ");
}

std::string FormatUnitPurchase(const UnitPurchase& purchase) {
  return FormatUnitPurchase(purchase.cost, purchase.quantity, purchase.permanent);
}

std::string FormatCreditsUsed(std::int64_t total) {
  return RightAligned(total, 4) + "   ";
}

std::string_view PurchaseRecord::Field(int n) const {
  // An n outside 1-11 gives an empty view, which ParseUnitPurchase turns into nothing.
  if (n < 1 || n > kPurchaseFieldCount) return {};
  return fields[static_cast<std::size_t>(n - 1)];
}

std::optional<UnitPurchase> PurchaseRecord::Unit(UnitCode code) const {
  return ParseUnitPurchase(Field(ToInt(code)));
}

std::int64_t PurchaseRecord::CreditsUsed() const {
  return WholeNumberOf(quorvane::Field(Field(kCreditsUsedField), 1, 4));
}

std::int64_t PurchaseRecord::StartingCredits() const {
  return WholeNumberOf(Field(kStartingCreditsField));
}

std::optional<PurchaseRecord> PurchaseRecordOf(std::string_view purchaseLine) {
  if (!HasPurchaseRecord(purchaseLine)) return std::nullopt;
  PurchaseRecord record;
  for (int n = 1; n <= kPurchaseFieldCount; ++n) {
    // Each field is copied into its own string, so the record stays valid after the line's buffer
    // is reused.
    record.fields[static_cast<std::size_t>(n - 1)] = std::string(PurchaseField(purchaseLine, n));
  }
  return record;
}

std::string PurchaseRecordText(std::span<const std::string> fields,
                               std::string_view startingCredits) {
  std::string text;
  text.reserve(std::size_t{10} * kPurchaseFieldWidth + startingCredits.size());
  for (std::size_t i = 0; i < 10; ++i) {
    // Longer fields are cut to 7 characters and missing fields become seven blanks, so 70
    // characters always come before the starting credits.
    std::string field = i < fields.size() ? fields[i].substr(0, kPurchaseFieldWidth) : "";
    field.resize(kPurchaseFieldWidth, ' ');
    text += field;
  }
  // Columns 78-87 are never written.
  text += startingCredits.substr(0, kPurchaseFieldWidth);
  return text;
}

}  // namespace quorvane
