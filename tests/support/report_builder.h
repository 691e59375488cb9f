// Planet reports made in code, so each test shows the block it is about. Lines are 87 characters
// plus CR LF; a planet block follows the layout the reader relies on:
//   P     "Planet Name: <name>"      planet figure in columns 64-66 (or 64-67 as given)
//   P+1   "Location:" coordinates from column 21, location figure in 64-66
//   P+2   "Population: ..."           third-line figure in 64-66
//   P+3   "Points Income: ..."        "Avail. Credits:" at column 49, credits in 64-67
//   P+4   "Surface Forces:"           army count 17-20 and "armies" at 22; "starbase" at 63
//   ...   continuation lines
//   B     "Building:" / "Docked:"     ship entries: building count 19-21 code 22-23, docked
//                                     count 60-62 code 63-64; "None" at 20 / 62 for no ships
//   ...   further ship lines
//   E-1   the PurchaseLine (blank unless a purchase text is given)
//   E     "Exports: ..."
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::test {

// An 87-character line of blanks with each text placed at its column (1-based), cut at 87.
std::string ReportText(std::initializer_list<std::pair<int, std::string_view>> pieces);

// The text of a PurchaseLine: each field's characters from its first column (field n from column
// 7n - 6), blanks elsewhere; for example PurchaseText({{1, " 5  10 "}, {8, "  50   "}, {11,
// "60"}}).
std::string PurchaseText(std::initializer_list<std::pair<int, std::string_view>> fields);

// Report bytes with `text` put over the first characters of record n (from 1), as a store of
// purchases leaves them.
std::string WithRecordText(std::string bytes, std::int64_t n, std::string_view text);

class PlanetBlockBuilder {
 public:
  explicit PlanetBlockBuilder(std::string name) : name_(std::move(name)) {}

  // Coordinates written from column 21 as given, e.g. "(12,34)"; at(x, y) writes "(x,y)".
  PlanetBlockBuilder& coordinates(std::string text);
  PlanetBlockBuilder& at(int x, int y);
  // Figures right-aligned in columns 64-66; the text form puts the four characters of columns
  // 64-67 as they stand.
  PlanetBlockBuilder& planetFigure(int value);
  PlanetBlockBuilder& planetFigureText(std::string text);
  PlanetBlockBuilder& locationFigure(int value);
  PlanetBlockBuilder& thirdLineFigure(int value);
  // Credits right-aligned in columns 64-67, or the four characters as given.
  PlanetBlockBuilder& credits(int value);
  PlanetBlockBuilder& creditsText(std::string text);
  // Armies in columns 17-20 with "armies" at column 22; noArmies() writes "none" there instead.
  PlanetBlockBuilder& armies(int count);
  PlanetBlockBuilder& noArmies();
  // "starbase" from column 63 of the SuLine; starbaseText puts any text at any column.
  PlanetBlockBuilder& starbase();
  PlanetBlockBuilder& starbaseText(int column, std::string text);
  // A whole line after the SuLine and before the ships section (usually starting with two
  // blanks).
  PlanetBlockBuilder& continuation(std::string line);
  // Ship entries, one per ship line, in the building or the docked column. A column without
  // entries shows "None" on the BuLine.
  PlanetBlockBuilder& building(int count, std::string code);
  PlanetBlockBuilder& docked(int count, std::string code);
  // Raw text for a ship line after the listed entries (for odd entries).
  PlanetBlockBuilder& shipLine(std::string line);
  // The text of the PurchaseLine from column 1 (the rest stays blank).
  PlanetBlockBuilder& purchase(std::string text);
  // Leaves out the ExLine (and the PurchaseLine before it): a truncated block.
  PlanetBlockBuilder& withoutExLine();

  std::vector<std::string> lines() const;

 private:
  std::string name_;
  std::string coordinates_ = "(10,20)";
  std::string planetFigure_ = " 50 ";
  std::string locationFigure_ = " 50";
  std::string thirdLineFigure_ = "  3";
  std::string credits_ = "  40";
  std::optional<int> armies_ = 5;
  std::vector<std::pair<int, std::string>> starbase_;
  std::vector<std::string> continuations_;
  std::vector<std::pair<int, std::string>> building_;
  std::vector<std::pair<int, std::string>> docked_;
  std::vector<std::string> shipLines_;
  std::string purchase_;
  bool exLine_ = true;
};

class ReportBuilder {
 public:
  // A raw line (padded with blanks or cut to 87 characters).
  ReportBuilder& line(std::string text);
  // The usual header lines of a report.
  ReportBuilder& header();
  // Starts a new planet block; the reference stays valid while the builder lives.
  PlanetBlockBuilder& planet(std::string name);

  std::vector<std::string> lines() const;
  // The file: every line with CR LF.
  std::string bytes() const;
  // Record number of the PlanetLine of the i-th planet (from 0).
  std::int64_t planetRecord(std::size_t i) const;

 private:
  // Raw lines and planet blocks in order: a raw line has no planet.
  struct Item {
    std::string raw;
    PlanetBlockBuilder* planet = nullptr;
  };
  std::deque<PlanetBlockBuilder> planets_;
  std::vector<Item> items_;
};

}  // namespace quorvane::test
