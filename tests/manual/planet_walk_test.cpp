// The walk of the planet orders screen on small reports: which lines it shows, the credits it
// works out, where Up and Down take it, and the reports it cannot stop in.
#include "manual/planet_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/report_builder.h"
#include "support/report_file.h"

namespace quorvane {
namespace {

using test::PlanetBlockBuilder;
using test::ReportBuilder;
using test::ReportFile;
using test::ReportText;

// The names of the planets whose PlanetLines a stop shows, joined by commas; "-" for no stop.
std::string PlanetsShown(const std::optional<PlanetStop>& stop) {
  if (!stop) return "-";
  std::string names;
  for (const std::string& line : stop->shownLines) {
    if (!line.starts_with("Planet Name: ")) continue;
    if (!names.empty()) names += ",";
    names += line.substr(13, line.find(' ', 13) - 13);
  }
  return names;
}

// A report of planets after a three-line header; `dress` gives each planet its particulars.
using Dress = void (*)(ReportBuilder&);
std::string Report(Dress dress) {
  ReportBuilder r;
  r.header();
  dress(r);
  return r.bytes();
}

// Eight lines a block: records 4, 12 and 20, their "Ex" lines 11, 19 and 27.
void ThreeShortPlanets(ReportBuilder& r) {
  r.planet("Alpha");
  r.planet("Beta");
  r.planet("Gamma");
}

// Beta has two lines more, so 16 records back from Gamma's "Ex" line fall inside it.
void LongerMiddlePlanet(ReportBuilder& r) {
  r.planet("Alpha");
  r.planet("Beta").continuation("  quiet").continuation("  quiet");
  r.planet("Gamma");
}

// Beta's block is 18 lines, more than the 16 records Up steps back.
void MiddlePlanetLongerThanTheUpStep(ReportBuilder& r) {
  r.planet("Alpha");
  PlanetBlockBuilder& beta = r.planet("Beta");
  for (int i = 0; i < 10; ++i) beta.continuation("  quiet");
  r.planet("Gamma");
}

// Beta's block ends without an "Ex" line: it has no PurchaseLine.
void TruncatedLastPlanet(ReportBuilder& r) {
  r.planet("Alpha");
  r.planet("Beta").withoutExLine();
}

// A header line that happens to begin with "Bu" is a stop of its own, before any planet.
void BuLineBeforeThePlanets(ReportBuilder& r) {
  r.line("Bulletin: none this turn");
  r.planet("Alpha");
}

// Alpha's "Ex" line follows its BuLine at once, so its PurchaseLine is the BuLine itself and
// the walk goes on at Beta.
void ExLineRightAfterTheBuLine(ReportBuilder& r) {
  std::vector<std::string> alpha = ReportBuilder().planet("Alpha").lines();
  alpha.erase(alpha.end() - 2);  // the PurchaseLine
  for (const std::string& line : alpha) r.line(line);
  r.planet("Beta");
}

struct MoveCase {
  const char* name;
  Dress dress;
  std::string keys;                  // 'D' Down, 'U' Up, each after a stop
  std::vector<std::string> stopsAt;  // the planet of the first stop and of the stop after each key
};

const MoveCase kMoveCases[] = {
    {"DownGoesRoundToTheFirstPlanet",
     ThreeShortPlanets,
     "DDD",
     {"Alpha", "Beta", "Gamma", "Alpha"}},
    {"UpOnTheFirstPlanetStaysThere", ThreeShortPlanets, "U", {"Alpha", "Alpha"}},
    {"UpFromTheSecondPlanetReachesTheFirst", ThreeShortPlanets, "DU", {"Alpha", "Beta", "Alpha"}},
    {"UpPastAShortBlockLandsTwoPlanetsBack",
     ThreeShortPlanets,
     "DDU",
     {"Alpha", "Beta", "Gamma", "Alpha"}},
    {"UpIntoALongerBlockLandsOnIt", LongerMiddlePlanet, "DDU", {"Alpha", "Beta", "Gamma", "Beta"}},
    {"UpInsideALongBlockShowsItAgain",
     MiddlePlanetLongerThanTheUpStep,
     "DU",
     {"Alpha", "Beta", "Beta"}},
    {"DownAfterATruncatedBlockGoesRound", TruncatedLastPlanet, "DD", {"Alpha", "Beta", "Alpha"}},
    {"AStopBeforeThePlanetsMovesOn", BuLineBeforeThePlanets, "DDD", {"", "Alpha", "", "Alpha"}},
    {"AnExLineRightAfterTheBuLineEndsTheBlock",
     ExLineRightAfterTheBuLine,
     "DD",
     {"Alpha", "Beta", "Alpha"}},
};

class WalkMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(WalkMoves, StopAtTheExpectedPlanets) {
  const MoveCase& c = GetParam();
  ReportFile file(Report(c.dress));
  PlanetWalk walk(file.report());
  std::vector<std::string> stops{PlanetsShown(walk.NextStop())};
  for (char key : c.keys) {
    if (key == 'U') walk.StepBack();
    stops.push_back(PlanetsShown(walk.NextStop()));
  }
  EXPECT_EQ(stops, c.stopsAt);
}

INSTANTIATE_TEST_SUITE_P(PlanetWalk, WalkMoves, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlanetWalk, ShowsThePlanetLinesAndMarkedContinuationLinesCut) {
  ReportBuilder r;
  r.header();
  r.planet("Alpha")
      .continuation(ReportText({{3, "growth"}, {22, "gr"}, {70, "cut after col 72"}}))
      .continuation(ReportText({{3, "off by one"}, {21, "gr"}}))
      .continuation(ReportText({{3, "fleet"}, {63, "fl"}}))
      .continuation(ReportText({{3, "off by one"}, {64, "fl"}}))
      .continuation(ReportText({{1, "Orbit: not a kind that is shown"}, {22, "gr"}}));
  const std::vector<std::string> lines = r.lines();
  ReportFile file(r.bytes());
  PlanetWalk walk(file.report());

  const std::optional<PlanetStop> stop = walk.NextStop();
  ASSERT_TRUE(stop);
  // Records 4-8 are the PlanetLine, LocationLine, the two "Po" lines and the SuLine; 9 and 11
  // are the marked continuation lines.
  std::vector<std::string> expected;
  for (int record : {4, 5, 6, 7, 8, 9, 11}) expected.push_back(lines[record - 1].substr(0, 72));
  EXPECT_EQ(stop->shownLines, expected);
  EXPECT_EQ(stop->shownLines[5].substr(69), "cut");
  EXPECT_EQ(stop->purchaseLine, 15);
}

struct CreditsCase {
  const char* name;
  std::string planetFigure;  // columns 64-67 of the PlanetLine
  std::string credits;       // columns 64-67 of the CreditsLine
  bool starbase = false;
  std::string spendable;
  std::string starting;
};

const CreditsCase kCreditsCases[] = {
    {"MoreThanTheFigureIsHeldBelowIt", " 25 ", "  30", false, "  24", "24"},
    {"TheFigureItselfIsHeldBelowIt", " 25 ", "  25", false, "  24", "24"},
    {"JustBelowTheFigureStays", " 25 ", "  24", false, "  24", "24"},
    {"WellBelowTheFigureStays", " 25 ", "  20", false, "  20", "20"},
    {"AStarbaseLiftsTheCap", " 25 ", "  30", true, "  30", "30"},
    {"ABlankFigureCountsZero", "    ", "   0", false, "  -1", "-1"},
    {"TrailingBlanksAreDropped", " 99 ", "75  ", false, "  75", "75"},
    {"AFourDigitFigure", "1000", "9999", false, " 999", "999"},
};

class WalkCredits : public ::testing::TestWithParam<CreditsCase> {};

TEST_P(WalkCredits, AreHeldBelowThePlanetFigureWithoutAStarbase) {
  const CreditsCase& c = GetParam();
  ReportBuilder r;
  PlanetBlockBuilder& planet =
      r.planet("Alpha").planetFigureText(c.planetFigure).creditsText(c.credits);
  if (c.starbase) planet.starbase();
  ReportFile file(r.bytes());
  PlanetWalk walk(file.report());
  const std::optional<PlanetStop> stop = walk.NextStop();
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->spendableCredits, c.spendable);
  EXPECT_EQ(stop->startingCredits, c.starting);
}

INSTANTIATE_TEST_SUITE_P(PlanetWalk, WalkCredits, ::testing::ValuesIn(kCreditsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "star" counts only from column 63 of the SuLine.
TEST(PlanetWalk, StarAtColumn62IsNoStarbase) {
  ReportBuilder r;
  r.planet("Alpha").planetFigure(25).credits(30).starbaseText(62, "star");
  ReportFile file(r.bytes());
  PlanetWalk walk(file.report());
  EXPECT_EQ(walk.NextStop()->spendableCredits, "  24");
}

// A block without a ships section gets no stop: its lines come first, then the next planet's,
// whose credits count.
TEST(PlanetWalk, APlanetWithoutBuLineRunsIntoTheNext) {
  ReportBuilder alone;
  std::vector<std::string> alphaLines = alone.planet("Alpha").credits(11).lines();
  std::erase_if(alphaLines, [](const std::string& l) { return l.starts_with("Building:"); });
  ReportBuilder r;
  for (const std::string& line : alphaLines) r.line(line);
  r.planet("Beta").credits(22);
  ReportFile file(r.bytes());
  PlanetWalk walk(file.report());

  const std::optional<PlanetStop> stop = walk.NextStop();
  EXPECT_EQ(PlanetsShown(stop), "Alpha,Beta");
  EXPECT_EQ(stop->spendableCredits, "  22");
  EXPECT_EQ(stop->shownLines.size(), 10u);
}

TEST(PlanetWalk, AReportWithoutBuLineEndsAfterOnePass) {
  ReportBuilder alone;
  std::vector<std::string> lines = alone.planet("Alpha").lines();
  std::erase_if(lines, [](const std::string& l) { return l.starts_with("Building:"); });
  ReportBuilder r;
  r.header();
  for (const std::string& line : lines) r.line(line);
  ReportFile file(r.bytes());
  PlanetWalk walk(file.report());
  EXPECT_FALSE(walk.NextStop());
  EXPECT_FALSE(walk.NextStop());
}

}  // namespace
}  // namespace quorvane
