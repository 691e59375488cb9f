// Every planet of the report with the fields a list of the planets shows, one planet after the
// other in one pass through the reader's record runs. The fields are read in place and kept in a
// row that is filled anew for each planet, so a walk over a report of any size allocates nothing
// per planet.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "report/number.h"
#include "report/planet_report.h"
#include "report/report_line.h"
#include "report/ship_entry.h"

namespace quorvane {

namespace row_detail {
static_assert(std::endian::native == std::endian::little, "a word's first byte is its low byte");
constexpr std::uint64_t kEachByte = 0x0101010101010101;
inline std::uint64_t WordAt(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}
// The high bit of each byte of the word that is not c, and of each that is.
inline std::uint64_t BytesOtherThan(std::uint64_t word, char c) {
  const std::uint64_t bytes = word ^ (kEachByte * static_cast<std::uint8_t>(c));
  return (((bytes & (kEachByte * 0x7F)) + kEachByte * 0x7F) | bytes) & (kEachByte * 0x80);
}
inline std::uint64_t BytesEqual(std::uint64_t word, char c) {
  return BytesOtherThan(word, c) ^ (kEachByte * 0x80);
}
inline std::uint64_t NonBlanks(std::uint64_t word) {
  return BytesOtherThan(word, ' ');
}
}  // namespace row_detail

// A field of N columns of a line, kept after the reader has moved on, and the part of it a row
// shows. The field is copied whole at its fixed size, the blanks around the part trimmed a word
// at a time, and View() is followed by at least Padding() - View().size() more bytes of the
// field's own or of blanks: a writer may copy Padding() bytes at once and keep View().size().
template <std::size_t N>
class RowField {
 public:
  static constexpr std::size_t Padding() { return kWords * 8; }

  // The field as it stands; a shorter text is taken with blanks after it.
  void Take(std::string_view field) {
    if (field.size() >= N) {
      // A fixed size, copied by a few moves; the field holds at least N characters.
      // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage)
      std::memcpy(text_.data(), field.data(), N);
    } else {
      std::copy(field.begin(), field.end(), text_.begin());
      std::fill(text_.begin() + field.size(), text_.begin() + N, ' ');
    }
    first_ = 0;
    size_ = static_cast<std::uint8_t>(std::min(field.size(), N));
  }
  // The field without the blanks around it: the first word with a character that is not a blank
  // from the front, and the last from the back.
  void TakeTrimmed(std::string_view field) {
    Take(field);
    std::size_t w = 0;
    std::uint64_t marks = 0;
    while (w < kWords && (marks = row_detail::NonBlanks(row_detail::WordAt(&text_[8 * w]))) == 0) {
      ++w;
    }
    if (w == kWords) {
      size_ = 0;
      return;
    }
    const std::size_t first = 8 * w + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
    w = kWords - 1;
    while ((marks = row_detail::NonBlanks(row_detail::WordAt(&text_[8 * w]))) == 0) --w;
    const std::size_t last = 8 * w + static_cast<std::size_t>(63 - std::countl_zero(marks)) / 8;
    first_ = static_cast<std::uint8_t>(first);
    size_ = static_cast<std::uint8_t>(last + 1 - first);
  }
  void Clear() { first_ = size_ = 0; }
  std::string_view View() const { return {text_.data() + first_, size_}; }

 private:
  static constexpr std::size_t kWords = (N + 7) / 8;
  // The field, blanks up to a whole word, and room for a copy of Padding() bytes from any
  // shown character.
  std::array<char, 2 * Padding()> text_ = [] {
    std::array<char, 2 * Padding()> blanks{};
    blanks.fill(' ');
    return blanks;
  }();
  std::uint8_t first_ = 0;
  std::uint8_t size_ = 0;
};

// One planet block: from its PlanetLine (record P) up to the next PlanetLine or the end of the
// report. The lines at P + 1 to P + 3 are the LocationLine, the third line and the CreditsLine
// as the block's layout has them; the SuLine is the first "Su" line after P; the ships section
// runs from the first BuLine to the PurchaseLine, the record before the first "Ex" line at or
// after P + 6. What a short or odd block lacks reads blank.
struct PlanetRow {
  std::int64_t planetLine = 0;
  RowField<kPlanetNameLength> name;  // PlanetName
  RowField<7> location;              // LocationKey without the blanks around it
  // As the planet orders screen reads them, for the credits it works out.
  RowField<4> planetFigure;             // columns 64-67 of the PlanetLine
  std::int64_t planetFigureNumber = 0;  // its number, read once
  RowField<4> credits;                  // columns 64-67 of the CreditsLine
  std::int64_t locationFigure = 0;
  std::int64_t thirdLineFigure = 0;
  std::int64_t availableCredits = 0;
  std::int64_t armies = 0;  // ArmyCount of the SuLine
  bool starbase = false;    // the planet orders screen's StarbaseMarker of the SuLine
  // Each column's ship entries in the order of the lines, up to the first line without one
  // (none when the BuLine says "No" for the column).
  std::vector<ShipEntry> building;
  std::vector<ShipEntry> docked;
  bool hasPurchaseLine = false;
  RowField<kReportLineLength> purchaseLine;

  std::int64_t PlanetFigureNumber() const { return planetFigureNumber; }
};

class PlanetRows {
 public:
  // Starts at record 1: the report is rewound.
  explicit PlanetRows(PlanetReport& report);

  // Fills `row` with the next planet of the report; false when there is none. The report is
  // rewound when it ends.
  bool Next(PlanetRow& row);

 private:
  // The block being read: whether its SuLine and BuLine have been met, and whether each column
  // still lists ships (then the last ship line added an entry to it). Next holds it while it reads
  // one block, so that it stays in registers.
  struct Block {
    bool suLine = false;
    bool ships = false;
    bool buildingOpen = false;
    bool dockedOpen = false;
  };

  // The report has ended: it is rewound and the walk is over. Returns `found`.
  bool Ended(bool found);
  static void Begin(std::int64_t n, ReportLine planetLine, PlanetRow& row);
  // The fields of the line k records after the PlanetLine (k from 1 to 3).
  static void TakePlaced(std::int64_t k, ReportLine line, PlanetRow& row);
  static void TakeSuLine(ReportLine line, PlanetRow& row);
  // The entries of a line of the ships section, added to the columns still open; a line without
  // an entry ends its column. The last line may yet prove to be the PurchaseLine: DropLastShips
  // then takes its entries back.
  static void TakeShips(Block& block, ReportLine line, PlanetRow& row);
  // The column's entry of the line, added to `ships`; false when the line has none there.
  static bool TakeEntry(ReportLine line, ShipColumns columns, std::vector<ShipEntry>& ships);
  static void DropLastShips(const Block& block, PlanetRow& row);

  PlanetReport& report_;
  std::int64_t next_ = 1;  // where the search for the next PlanetLine starts; 0 after the end
};

}  // namespace quorvane
