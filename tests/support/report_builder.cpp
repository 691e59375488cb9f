/*
 * Builds report files in code. ReportBuilder keeps raw lines and planet blocks in the order they
 * are added. Each PlanetBlockBuilder holds its fields as ready-formatted text until lines() places
 * them on 87-column lines with ReportText and Put. planetRecord counts those same lines, and
 * WithRecordText overwrites one record of the finished bytes.
 */
#include "support/report_builder.h"

#include <algorithm>

#include "generator/report_generator.h"

namespace quorvane::test {
namespace {

constexpr std::size_t kWidth = 87;

// Pads or cuts the text to exactly 87 characters, the line length that the record arithmetic in
// WithRecordText relies on.
std::string Fit(std::string text) {
  text.resize(kWidth, ' ');
  return text;
}

// Overwrites from a 1-based column and never grows the line. Column 85 with "abcdef" writes only
// "abc". A start past the end writes nothing, and that includes column 0 or less, which wraps to a
// huge size_t.
void Put(std::string& line, int column, std::string_view text) {
  const auto start = static_cast<std::size_t>(column - 1);
  if (start >= line.size()) return;
  const std::size_t count = std::min(text.size(), line.size() - start);
  line.replace(start, count, text.data(), count);
}

// A number wider than width is kept whole: 1234 at width 3 gives "1234", which spills one column
// further when it is put.
std::string RightIn(int value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

std::string ReportText(std::initializer_list<std::pair<int, std::string_view>> pieces) {
  std::string line(kWidth, ' ');
  for (const auto& [column, text] : pieces) Put(line, column, text);
  return line;
}

// Eleven fields of seven columns fill 77 columns; field 8 starts at column 50 and field 11 at
// column 71.
std::string PurchaseText(std::initializer_list<std::pair<int, std::string_view>> fields) {
  std::string text(77, ' ');
  for (const auto& [field, characters] : fields) Put(text, 7 * field - 6, characters);
  return text;
}

// Record n starts (n - 1) * 89 bytes in, since each line is 87 characters plus CR LF, so record 10
// starts at byte 801. A start past the end makes std::string::replace throw std::out_of_range.
std::string WithRecordText(std::string bytes, std::int64_t n, std::string_view text) {
  bytes.replace(static_cast<std::size_t>((n - 1) * (kWidth + 2)), text.size(), text);
  return bytes;
}

PlanetBlockBuilder& PlanetBlockBuilder::coordinates(std::string text) {
  coordinates_ = std::move(text);
  return *this;
}
PlanetBlockBuilder& PlanetBlockBuilder::at(int x, int y) {
  return coordinates("(" + std::to_string(x) + "," + std::to_string(y) + ")");
}
// Three digits and a blank cover all of columns 64-67, so column 67 is cleared as well.
PlanetBlockBuilder& PlanetBlockBuilder::planetFigure(int value) {
  planetFigure_ = RightIn(value, 3) + " ";
  return *this;
}
PlanetBlockBuilder& PlanetBlockBuilder::planetFigureText(std::string text) {
  planetFigure_ = std::move(text);
  return *this;
}
PlanetBlockBuilder& PlanetBlockBuilder::locationFigure(int value) {
  locationFigure_ = RightIn(value, 3);
  return *this;
}
PlanetBlockBuilder& PlanetBlockBuilder::thirdLineFigure(int value) {
  thirdLineFigure_ = RightIn(value, 3);
  return *this;
}
PlanetBlockBuilder& PlanetBlockBuilder::credits(int value) {
  credits_ = RightIn(value, 4);
  return *this;
}
PlanetBlockBuilder& PlanetBlockBuilder::creditsText(std::string text) {
  credits_ = std::move(text);
  return *this;
}
PlanetBlockBuilder& PlanetBlockBuilder::armies(int count) {
  armies_ = count;
  return *this;
}
PlanetBlockBuilder& PlanetBlockBuilder::noArmies() {
  armies_.reset();
  return *this;
}
PlanetBlockBuilder& PlanetBlockBuilder::starbase() {
  return starbaseText(63, "starbase");
}
// Texts are put in the order they were added, so a later one overwrites an earlier one where they
// overlap.
PlanetBlockBuilder& PlanetBlockBuilder::starbaseText(int column, std::string text) {
  starbase_.emplace_back(column, std::move(text));
  return *this;
}
PlanetBlockBuilder& PlanetBlockBuilder::continuation(std::string line) {
  continuations_.push_back(Fit(std::move(line)));
  return *this;
}
PlanetBlockBuilder& PlanetBlockBuilder::building(int count, std::string code) {
  building_.emplace_back(count, std::move(code));
  return *this;
}
PlanetBlockBuilder& PlanetBlockBuilder::docked(int count, std::string code) {
  docked_.emplace_back(count, std::move(code));
  return *this;
}
PlanetBlockBuilder& PlanetBlockBuilder::shipLine(std::string line) {
  shipLines_.push_back(Fit(std::move(line)));
  return *this;
}
PlanetBlockBuilder& PlanetBlockBuilder::purchase(std::string text) {
  purchase_ = std::move(text);
  return *this;
}
PlanetBlockBuilder& PlanetBlockBuilder::withoutExLine() {
  exLine_ = false;
  return *this;
}

// With the defaults a block has eight lines: four heading lines, the SuLine, one ship row, the
// PurchaseLine and the ExLine. planetRecord adds up these counts.
std::vector<std::string> PlanetBlockBuilder::lines() const {
  std::vector<std::string> out;
  out.push_back(ReportText({{1, "Planet Name: " + name_},
                            {36, "Class: Terran"},
                            {52, "Production:"},
                            {64, planetFigure_}}));
  out.push_back(ReportText({{1, "Location:"},
                            {21, coordinates_},
                            {33, "Sector: Orion Reach"},
                            {53, "Potential:"},
                            {64, locationFigure_}}));
  out.push_back(ReportText(
      {{1, "Population: 1.4M"}, {21, "Morale: steady"}, {56, "Growth:"}, {64, thirdLineFigure_}}));
  out.push_back(ReportText(
      {{1, "Points Income: 120"}, {21, "Upkeep: 12"}, {49, "Avail. Credits:"}, {64, credits_}}));
  std::string su = ReportText({{1, "Surface Forces:"}, {46, "Orbital Defense:"}});
  if (armies_) {
    Put(su, 17, RightIn(*armies_, 4));
    Put(su, 22, "armies");
  } else {
    Put(su, 17, "none");
  }
  // "none" is written only when no starbase text was added.
  if (starbase_.empty()) Put(su, 63, "none");
  for (const auto& [column, text] : starbase_) Put(su, column, text);
  out.push_back(su);
  for (const std::string& line : continuations_) out.push_back(line);

  // There is at least one row, so a block without ships still has its BuLine. Row i pairs building
  // entry i with docked entry i, so two building entries and one docked entry give two rows.
  const std::size_t rows = std::max<std::size_t>({building_.size(), docked_.size(), 1});
  for (std::size_t row = 0; row < rows; ++row) {
    std::string line(kWidth, ' ');
    if (row == 0) {
      Put(line, 1, "Building:");
      Put(line, 45, "Docked:");
      if (building_.empty()) Put(line, 20, "None");
      if (docked_.empty()) Put(line, 62, "None");
    }
    if (row < building_.size()) {
      const auto& [count, code] = building_[row];
      Put(line, 19, RightIn(count, 3));
      Put(line, 22, code);
      Put(line, 25, bench::ShipTypeName(code));
    }
    if (row < docked_.size()) {
      const auto& [count, code] = docked_[row];
      Put(line, 60, RightIn(count, 3));
      Put(line, 63, code);
      Put(line, 66, bench::ShipTypeName(code));
    }
    out.push_back(line);
  }
  for (const std::string& line : shipLines_) out.push_back(line);
  if (exLine_) {
    out.push_back(Fit(purchase_));
    out.push_back(ReportText({{1, "Exports: none"}}));
  }
  return out;
}

ReportBuilder& ReportBuilder::line(std::string text) {
  items_.push_back({Fit(std::move(text)), nullptr});
  return *this;
}

ReportBuilder& ReportBuilder::header() {
  line("Galactic Dominion -- Planet Report");
  line("Empire: Velthar Dominion            Turn 27");
  return line(std::string(kWidth, '='));
}

// planets_ is a deque, whose emplace_back keeps existing elements in place, so the returned
// reference and the pointer stored in items_ stay valid as more planets are added.
PlanetBlockBuilder& ReportBuilder::planet(std::string name) {
  PlanetBlockBuilder& block = planets_.emplace_back(std::move(name));
  items_.push_back({{}, &block});
  return block;
}

std::vector<std::string> ReportBuilder::lines() const {
  std::vector<std::string> out;
  for (const Item& item : items_) {
    if (item.planet == nullptr) {
      out.push_back(item.raw);
    } else {
      for (std::string& line : item.planet->lines()) out.push_back(std::move(line));
    }
  }
  return out;
}

std::string ReportBuilder::bytes() const {
  std::string out;
  for (const std::string& line : lines()) {
    out += line;
    out += "\r\n";
  }
  return out;
}

// Counting starts at record 1; each raw line counts one record and each block counts its
// lines().size(). After header(), planet 0 starts at record 4. Returns 0 when there is no planet
// i.
std::int64_t ReportBuilder::planetRecord(std::size_t i) const {
  std::int64_t record = 1;
  std::size_t seen = 0;
  for (const Item& item : items_) {
    if (item.planet == nullptr) {
      ++record;
      continue;
    }
    if (seen++ == i) return record;
    record += static_cast<std::int64_t>(item.planet->lines().size());
  }
  return 0;
}

}  // namespace quorvane::test
