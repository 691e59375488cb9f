// The index of the walk's stops against the walk itself: on each report of the table, the index
// holds exactly the stops Down reaches from record 1, and moving the walk to a stop's record
// shows what Down shows there.
#include "manual/stop_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/report_generator.h"
#include "manual/planet_walk.h"
#include "support/report_builder.h"
#include "support/report_file.h"

namespace quorvane {
namespace {

using test::PurchaseText;
using test::ReportBuilder;
using test::ReportFile;
using test::ReportText;

// The stops of one round of the walk from record 1: NextStop until it comes round again.
std::vector<PlanetStop> OneRound(PlanetReport& report) {
  PlanetWalk walk(report);
  std::vector<PlanetStop> stops;
  for (std::optional<PlanetStop> stop = walk.NextStop(); stop; stop = walk.NextStop()) {
    if (!stops.empty() && stop->stopLine <= stops.back().stopLine) break;
    stops.push_back(std::move(*stop));
  }
  return stops;
}

struct IndexCase {
  const char* name;
  std::string report;
  std::vector<std::string> names;  // the planet of each stop
};

std::string WithoutLinesStartingWith(std::vector<std::string> lines, std::string_view start) {
  std::erase_if(lines, [&](const std::string& l) { return l.starts_with(start); });
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  return bytes;
}

// Beta's block has no BuLine: its lines come before Gamma's at Gamma's stop.
std::string MiddlePlanetWithoutBuLine() {
  ReportBuilder r;
  r.header();
  r.planet("Alpha");
  std::string bytes = r.bytes();
  ReportBuilder beta;
  beta.planet("Beta");
  bytes += WithoutLinesStartingWith(beta.lines(), "Building:");
  ReportBuilder gamma;
  gamma.planet("Gamma").purchase(PurchaseText({{1, " 5   2"}, {8, "  10"}, {11, "40"}}));
  return bytes + gamma.bytes();
}

// Alpha's BuLine stands right before its "Ex" line, so it is also its PurchaseLine; Beta has two
// BuLines, of which the walk stops at the first only.
std::string OddShipsSections() {
  std::vector<std::string> alpha = ReportBuilder().planet("Alpha").lines();
  alpha.erase(alpha.end() - 2);  // the PurchaseLine: the BuLine comes right before "Ex"
  ReportBuilder beta;
  beta.planet("Beta").shipLine(ReportText({{1, "Building:"}, {20, "None"}}));
  std::string bytes;
  for (const std::string& l : alpha) bytes += l + "\r\n";
  return bytes + beta.bytes();
}

std::string OnePlanet() {
  ReportBuilder r;
  r.header();
  r.planet("Alpha");
  return r.bytes();
}

std::string ThreeShortPlanets() {
  ReportBuilder r;
  r.header();
  r.planet("Alpha");
  r.planet("Beta").purchase(PurchaseText({{2, "15   1P"}, {8, "  15"}, {11, "40"}}));
  r.planet("Gamma");
  return r.bytes();
}

std::string BuLineBeforeThePlanets() {
  ReportBuilder r;
  r.line("Bulletin: none this turn");
  r.planet("Alpha");
  r.planet("Beta");
  return r.bytes();
}

std::string TruncatedLastPlanet() {
  ReportBuilder r;
  r.planet("Alpha");
  r.planet("Beta").withoutExLine();
  return r.bytes();
}

std::string NoBuLineAtAll() {
  return WithoutLinesStartingWith(ReportBuilder().planet("Alpha").lines(), "Building:");
}

const IndexCase kCases[] = {
    {"OnePlanet", OnePlanet(), {"Alpha"}},
    {"ThreeShortPlanets", ThreeShortPlanets(), {"Alpha", "Beta", "Gamma"}},
    {"MiddlePlanetWithoutBuLine", MiddlePlanetWithoutBuLine(), {"Alpha", "Gamma"}},
    {"BuLineBeforeThePlanets", BuLineBeforeThePlanets(), {"", "Alpha", "Beta"}},
    {"TruncatedLastPlanet", TruncatedLastPlanet(), {"Alpha", "Beta"}},
    {"OddShipsSections", OddShipsSections(), {"Alpha", "Beta"}},
    {"NoBuLineAtAll", NoBuLineAtAll(), {}},
};

class StopIndexCases : public ::testing::TestWithParam<IndexCase> {};

TEST_P(StopIndexCases, HoldsTheWalksStopsAndEachShowsWhatDownShows) {
  const IndexCase& c = GetParam();
  ReportFile file(c.report);
  const std::vector<PlanetStop> round = OneRound(file.report());
  const StopIndex index = StopIndex::Build(file.report());
  ASSERT_EQ(index.size(), round.size());
  std::vector<std::string> names;
  for (std::size_t i = 0; i < index.size(); ++i) names.emplace_back(index.Name(i));
  EXPECT_EQ(names, c.names);

  // Each stop from where the one before it ended, on a fresh walk and on one walk that jumps
  // about (last first), as the screen's keys do.
  PlanetWalk jumping(file.report());
  for (std::size_t k = index.size(); k-- > 0;) {
    SCOPED_TRACE(k);
    const std::size_t i = (k + 1) % index.size();
    EXPECT_EQ(index[i].stopLine, round[i].stopLine);
    PlanetWalk fresh(file.report());
    for (PlanetWalk* walk : {&fresh, &jumping}) {
      walk->MoveTo(index[i].from);
      const std::optional<PlanetStop> stop = walk->NextStop();
      ASSERT_TRUE(stop);
      EXPECT_EQ(stop->stopLine, round[i].stopLine);
      EXPECT_EQ(stop->shownLines, round[i].shownLines);
      EXPECT_EQ(stop->purchaseLine, round[i].purchaseLine);
      EXPECT_EQ(stop->spendableCredits, round[i].spendableCredits);
      EXPECT_EQ(stop->startingCredits, round[i].startingCredits);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(StopIndex, StopIndexCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A report large enough to run over many of the reader's blocks.
TEST(StopIndex, EveryPlanetOfAGeneratedReport) {
  const bench::GeneratedReport generated = bench::GenerateReport(4000, 9);
  ReportFile file(generated.bytes);
  const std::vector<PlanetStop> round = OneRound(file.report());
  const StopIndex index = StopIndex::Build(file.report());
  ASSERT_EQ(index.size(), generated.planets.size());
  ASSERT_EQ(round.size(), generated.planets.size());
  for (std::size_t i = 0; i < index.size(); ++i) {
    ASSERT_EQ(index[i].stopLine, round[i].stopLine) << i;
    ASSERT_EQ(index.Name(i), generated.planets[i].name) << i;
    ASSERT_EQ(index[i].from, i == 0 ? 1 : *round[i - 1].purchaseLine + 2) << i;
  }
  EXPECT_EQ(index.FirstAtOrAfter(1), 0u);
  EXPECT_EQ(index.FirstAtOrAfter(index[7].stopLine), 7u);
  EXPECT_EQ(index.FirstAtOrAfter(index[7].stopLine + 1), 8u);
  EXPECT_EQ(index.FirstAtOrAfter(index[index.size() - 1].stopLine + 1), index.size());
}

// Names are found from the start of the list, letters without regard to case, code page 437's
// accented letters too.
TEST(StopIndex, FindsTheFirstNameBeginningWithTheLettersTyped) {
  ReportBuilder r;
  for (const char* name : {"Kessa Minor", "Arcturus IV", "\x8Equator", "kessa Major", "Ondria"}) {
    r.planet(name);
  }
  ReportFile file(r.bytes());
  const StopIndex index = StopIndex::Build(file.report());
  ASSERT_EQ(index.size(), 5u);
  EXPECT_EQ(index.FirstNameBeginningWith("k"), 0u);
  EXPECT_EQ(index.FirstNameBeginningWith("KESSA MA"), 3u);
  EXPECT_EQ(index.FirstNameBeginningWith("\x84qu"), 2u);  // ä finds Ä
  EXPECT_EQ(index.FirstNameBeginningWith("Ondria"), 4u);
  EXPECT_EQ(index.FirstNameBeginningWith("Ondrias"), std::nullopt);
  EXPECT_EQ(index.FirstNameBeginningWith("x"), std::nullopt);
  EXPECT_EQ(index.FirstNameBeginningWith(""), 0u);
}

}  // namespace
}  // namespace quorvane
