// One record of the planet report and the fields the flows read from it. A record is 87
// characters and CR LF; columns are counted from 1. Every accessor here works on the 87
// characters of one line and never looks at other records.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "report/number.h"

namespace quorvane {

constexpr int kReportLineLength = 87;
constexpr int kReportRecordLength = 89;  // the line and its CR LF

// The 87 characters of a record, code page 437 bytes as they stand: a view of the reader's
// buffer, unchanged until the reader's next read.
using ReportLine = std::string_view;

enum class ReportLineKind {
  PlanetLine,        // "Pl": first line of a planet block
  LocationLine,      // "Lo": second line of a planet block
  PoLine,            // "Po"
  SuLine,            // "Su": army count and starbase marker
  BuLine,            // "Bu": first line of the ships section
  ExLine,            // "Ex": closes the ships section
  ContinuationLine,  // two blanks
  Other,             // headers and everything else
};

// Two characters as one number, so that two-letter codes can be told apart by one switch. The
// first is the low byte, as the two stand in memory on the machines this runs on: the number of
// a line's columns 1-2 is then one two-byte load.
constexpr unsigned TwoCharacters(char first, char second) {
  return static_cast<unsigned char>(first) | static_cast<unsigned char>(second) << 8;
}

// Decided by columns 1-2, exactly and case-sensitively ("pl" is not a PlanetLine). Every walk
// asks this of nearly every record; defined here so that a test for one kind compiles to a test
// of two characters.
constexpr ReportLineKind KindOf(std::string_view line) {
  if (line.size() < 2) return ReportLineKind::Other;
  switch (TwoCharacters(line[0], line[1])) {
    case TwoCharacters('P', 'l'):
      return ReportLineKind::PlanetLine;
    case TwoCharacters('L', 'o'):
      return ReportLineKind::LocationLine;
    case TwoCharacters('P', 'o'):
      return ReportLineKind::PoLine;
    case TwoCharacters('S', 'u'):
      return ReportLineKind::SuLine;
    case TwoCharacters('B', 'u'):
      return ReportLineKind::BuLine;
    case TwoCharacters('E', 'x'):
      return ReportLineKind::ExLine;
    case TwoCharacters(' ', ' '):
      return ReportLineKind::ContinuationLine;
    default:
      return ReportLineKind::Other;
  }
}

// The characters of columns 1-2 that make a line of `kind`, as one number; Other has none.
constexpr unsigned KindCode(ReportLineKind kind) {
  switch (kind) {
    case ReportLineKind::PlanetLine:
      return TwoCharacters('P', 'l');
    case ReportLineKind::LocationLine:
      return TwoCharacters('L', 'o');
    case ReportLineKind::PoLine:
      return TwoCharacters('P', 'o');
    case ReportLineKind::SuLine:
      return TwoCharacters('S', 'u');
    case ReportLineKind::BuLine:
      return TwoCharacters('B', 'u');
    case ReportLineKind::ExLine:
      return TwoCharacters('E', 'x');
    case ReportLineKind::ContinuationLine:
      return TwoCharacters(' ', ' ');
    case ReportLineKind::Other:
      break;
  }
  return 0;
}

// Whether KindOf(line) is `kind`. The walks look for one kind or a few through every record:
// with the kind known where this is called it is a single comparison of columns 1-2.
constexpr bool IsKind(std::string_view line, ReportLineKind kind) {
  if (kind == ReportLineKind::Other) return KindOf(line) == kind;
  return line.size() >= 2 && TwoCharacters(line[0], line[1]) == KindCode(kind);
}

// The characters from column `first` on, `length` of them, as they stand; cut short at the end
// of the line. Like every accessor below it returns a view into the line it is given. Defined
// here, as the walks take a few fields of every record.
constexpr std::string_view Field(std::string_view line, int first, int length) {
  if (first < 1 || length <= 0) return {};
  const auto start = static_cast<std::size_t>(first - 1);
  if (start >= line.size()) return {};
  return line.substr(start, static_cast<std::size_t>(length));
}

// WholeNumberOf(Field(line, first, N)), read in place when the line holds the N columns, as a
// record of the report does: the walks read a few such columns of every planet.
template <std::size_t N>
inline std::int64_t ColumnsNumber(std::string_view line, int first) {
  const auto start = static_cast<std::size_t>(first - 1);
  if (line.size() >= start + N) return number_detail::WholeNumberOfColumns<N>(line.begin() + start);
  return WholeNumberOf(Field(line, first, static_cast<int>(N)));
}

// Up to N characters of a line, kept after the reader has moved on.
template <std::size_t N>
class KeptText {
 public:
  void Take(std::string_view text) {
    size_ = std::min(text.size(), N);
    std::copy_n(text.begin(), size_, text_.begin());
  }
  void Clear() { size_ = 0; }
  std::string_view View() const { return {text_.data(), size_}; }

 private:
  std::array<char, N> text_{};
  std::size_t size_ = 0;
};

// True when `text` occurs in the line starting at column `first` or later. Defined here, as the
// walks ask it of every planet.
constexpr bool ContainsFrom(std::string_view line, int first, std::string_view text) {
  if (first < 1) first = 1;
  const auto start = static_cast<std::size_t>(first - 1);
  if (start >= line.size()) return false;
  return line.find(text, start) != std::string_view::npos;
}

// The text without the blanks in front of it and after it.
constexpr std::string_view WithoutBlanksAround(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The commissioning run recognises a PlanetLine by "Planet Nam" in columns 1-10.
constexpr bool StartsPlanetName(std::string_view line) {
  return line.starts_with("Planet Nam");
}

// ---- Figures

// The PlanetLine, the LocationLine and the line after it each hold a figure from column 64 on,
// which the writers read in three columns.
inline constexpr int kFigureColumn = 64;
inline constexpr int kFigureWidth = 3;

// The number of the figure of any of these lines.
inline std::int64_t FigureNumber(std::string_view line) {
  return ColumnsNumber<kFigureWidth>(line, kFigureColumn);
}

// ---- PlanetLine

inline constexpr int kPlanetNameColumn = 14;
inline constexpr int kPlanetNameLength = 22;

// The planet orders screen reads the figure from columns 64-67; the build orders writer, the
// quick build and the configuration record from columns 64-66.
enum class PlanetFigureSpan { OrdersScreen, OrdersFile };
constexpr std::string_view PlanetFigure(std::string_view planetLine, PlanetFigureSpan span) {
  return Field(planetLine, kFigureColumn,
               span == PlanetFigureSpan::OrdersScreen ? 4 : kFigureWidth);
}

// The planet's name: columns 14-35, between "Planet Name: " and the planet's class, without the
// blanks around it. Lists of planets show it; no order or record uses it.
constexpr std::string_view PlanetName(std::string_view planetLine) {
  return WithoutBlanksAround(Field(planetLine, kPlanetNameColumn, kPlanetNameLength));
}

// ---- LocationLine

// Columns 64-66.
constexpr std::string_view LocationFigure(std::string_view locationLine) {
  return Field(locationLine, kFigureColumn, kFigureWidth);
}

// The build orders writer and the quick build take columns 22-26, the commissioning run 22-27.
enum class CoordinatesSpan { OrdersFile, Commission };
constexpr std::string_view Coordinates(std::string_view locationLine, CoordinatesSpan span) {
  return Field(locationLine, 22, span == CoordinatesSpan::OrdersFile ? 5 : 6);
}

// A position read from a Coordinates text «x,y».
struct CoordinatePair {
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend bool operator==(const CoordinatePair&, const CoordinatePair&) = default;
};
// The comma is looked for from the second character on; x is the number from the start of the
// text (reading stops at the comma), y the number in the two characters after the comma (with no
// comma: the first two characters). Both rounded to whole numbers.
CoordinatePair ParseCoordinatesScanned(std::string_view coordinates);

// ParseCoordinatesScanned, with the shapes nearly every LocationLine has read straight off: one or
// two digits, the comma, then two digits or one digit and ")" or a blank. Defined here, as the
// walks read the coordinates of every planet.
inline CoordinatePair ParseCoordinates(std::string_view coordinates) {
  using number_detail::IsDigit;
  if (coordinates.size() >= 5) {
    const char* c = coordinates.data();
    std::size_t comma = 1;
    std::int64_t x = c[0] - '0';
    if (IsDigit(c[1])) {
      x = 10 * x + (c[1] - '0');
      comma = 2;
    }
    const char first = c[comma + 1];
    const char second = c[comma + 2];
    if (IsDigit(c[0]) && c[comma] == ',' && IsDigit(first)) {
      if (IsDigit(second)) return {x, 10 * (first - '0') + (second - '0')};
      if (second == ')' || second == ' ') return {x, first - '0'};
    }
  }
  return ParseCoordinatesScanned(coordinates);
}

// Columns 21-27 as they stand, for example «(12,34)»: the planet's key in the shared
// configuration file.
constexpr std::string_view LocationKey(std::string_view locationLine) {
  return Field(locationLine, 21, 7);
}

// ---- third line of the block (record P + 2)

// Columns 64-66.
constexpr std::string_view ThirdLineFigure(std::string_view thirdLine) {
  return Field(thirdLine, kFigureColumn, kFigureWidth);
}

// ---- CreditsLine (record P + 3)

// "Av" in columns 49-50 marks the CreditsLine on the planet orders screen.
bool HasCreditsLabel(std::string_view line);
// Columns 64-67 without trailing blanks (leading blanks stay: «  75» is shown as it stands).
std::string AvailableCredits(std::string_view creditsLine);
inline std::int64_t AvailableCreditsNumber(std::string_view creditsLine) {
  return ColumnsNumber<4>(creditsLine, 64);
}

// ---- SuLine (record P + 4)

// Columns 17-20, counted only when column 22 holds "a"; otherwise 0.
inline std::int64_t ArmyCount(std::string_view suLine) {
  if (Field(suLine, 22, 1) != "a") return 0;
  return ColumnsNumber<4>(suLine, 17);
}

// The planet orders screen looks for "star" from column 63 on, the quick build for "starbase".
enum class StarbaseRule { OrdersScreen, QuickBuild };
constexpr bool StarbaseMarker(std::string_view suLine, StarbaseRule rule) {
  return ContainsFrom(suLine, 63, rule == StarbaseRule::OrdersScreen ? "star" : "starbase");
}

// ---- ContinuationLine

// "gr" in columns 22-23 or "fl" in columns 63-64: the planet orders screen shows the line.
bool HasDisplayMark(std::string_view continuationLine);

}  // namespace quorvane
