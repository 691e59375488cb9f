// The PurchaseRecord the planet orders screen keeps in columns 1-77 of each planet's
// PurchaseLine: eleven fields of 7 characters. Field n (columns 7n-6 to 7n) holds the purchase of
// the unit whose code is n; field 8 the credits used; field 11 the starting credits.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "report/unit_code.h"

namespace quorvane {

constexpr int kPurchaseFieldCount = 11;
constexpr int kPurchaseFieldWidth = 7;
constexpr int kCreditsUsedField = 8;
constexpr int kStartingCreditsField = 11;

// Columns 7n-6 to 7n of the line, as they stand.
std::string_view PurchaseField(std::string_view purchaseLine, int n);

// A PurchaseLine holds a record unless its columns 50-53 (the credits used) are all blank;
// «   0» is a record with nothing bought.
bool HasPurchaseRecord(std::string_view purchaseLine);

// One unit's purchase: the unit cost right-aligned in characters 1-2, the quantity right-aligned
// in characters 3-6, "P" in character 7 for a permanent item.
struct UnitPurchase {
  std::int64_t cost = 0;
  std::string quantity;  // characters 3-6 as they stand: «  00» is a purchase of zero units
  bool permanent = false;

  std::int64_t QuantityNumber() const;
  std::int64_t Credits() const { return cost * QuantityNumber(); }
};

// Seven blanks (or an empty text) mean nothing of that unit is bought.
std::optional<UnitPurchase> ParseUnitPurchase(std::string_view field);
// The 7 characters of a unit purchase; the quantity text is right-aligned in 4 characters.
std::string FormatUnitPurchase(std::int64_t cost, std::string_view quantity, bool permanent);
std::string FormatUnitPurchase(const UnitPurchase& purchase);

// Field 8: the total right-aligned in 4 characters and three blanks.
std::string FormatCreditsUsed(std::int64_t total);

// The same read in place, for walks that read every planet's record: the cost, the number of the
// quantity and the mark. Nothing for a blank field.
struct UnitPurchaseFigures {
  std::int64_t cost = 0;
  std::int64_t quantity = 0;
  bool permanent = false;
  std::int64_t Credits() const { return cost * quantity; }
};
std::optional<UnitPurchaseFigures> UnitPurchaseFiguresOf(std::string_view field);
// The numbers in characters 1-4 of field 8 (the credits used) and in field 11 (the starting
// credits) of a PurchaseLine.
std::int64_t CreditsUsedOf(std::string_view purchaseLine);
std::int64_t StartingCreditsOf(std::string_view purchaseLine);

// A PurchaseRecord read from a PurchaseLine.
struct PurchaseRecord {
  std::array<std::string, kPurchaseFieldCount> fields;  // field n at index n - 1, as it stands

  std::string_view Field(int n) const;
  std::optional<UnitPurchase> Unit(UnitCode code) const;
  std::int64_t CreditsUsed() const;      // the number in characters 1-4 of field 8
  std::int64_t StartingCredits() const;  // the number in field 11
};

// The record of a PurchaseLine, or nothing when columns 50-53 are blank.
std::optional<PurchaseRecord> PurchaseRecordOf(std::string_view purchaseLine);

// The text that stores a record: fields 1 to 10 each made exactly 7 characters (blanks added on
// the right, an empty field giving seven blanks), then the starting credits text (at most 7
// characters, so columns 78-87 are never touched). Written over
// the start of the PurchaseLine, it leaves the columns after it as they were.
std::string PurchaseRecordText(std::span<const std::string> fields,
                               std::string_view startingCredits);

}  // namespace quorvane
