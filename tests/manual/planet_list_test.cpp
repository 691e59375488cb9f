// Where the list of planets stands after each key, without a screen: moving, paging, and typing
// the start of a name.
#include "manual/planet_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace quorvane {
namespace {

// Keys as symbols: ^ _ Up Down, [ ] PageUp PageDown, { } Home End, < Backspace; any other
// character is typed.
struct ListCase {
  const char* name;
  // count takes the first count names of kNames, current is where the highlight opens, and
  // pageRows is how many rows the view shows.
  std::size_t count, current, pageRows;
  std::string keys;
  // Where the highlight and the view's first row end after all keys.
  std::size_t wantCurrent, wantTop;
  // What stays typed at the end; a move clears it, as MovingForgetsWhatWasTyped expects.
  std::string wantTyped = "";
  int wantRefused = 0;  // typed letters that found no name
};

// Bellan and Bellan Minor share a start, so typing "bellan m" has to pass index 1 to reach 2.
const std::vector<std::string> kNames = {"Arcturus", "Bellan", "Bellan Minor", "Corvid",
                                         "Drescal",  "Ember",  "Hadrin",       "Ilyss",
                                         "Kessa",    "Lanthe", "Morrow",       "Nautis"};

// Gives the index of the first name that starts with the prefix, comparing letters through
// Cp437LowerCase so case does not matter. It keeps a reference to names, which must outlive it.
NameFinder Finder(const std::vector<std::string>& names) {
  return [&names](std::string_view prefix) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string_view name = names[i];
      // A name shorter than the prefix cannot start with it, and the comparison below would read
      // past its end.
      if (name.size() < prefix.size()) continue;
      bool same = true;
      for (std::size_t k = 0; k < prefix.size(); ++k) {
        same = same && Cp437LowerCase(static_cast<std::uint8_t>(name[k])) ==
                           Cp437LowerCase(static_cast<std::uint8_t>(prefix[k]));
      }
      if (same) return i;
    }
    // No name fits, so the letter is refused.
    return std::nullopt;
  };
}

// clang-format off
const ListCase kCases[] = {
    {"OpensOnThePageThatHoldsTheCurrent",   12, 7, 5, "",      7, 5},
    {"OpensWithTheLastPageFull",            12, 11, 5, "",     11, 7},
    {"OpensOnAListShorterThanAPage",        3, 2, 5, "",       2, 0},
    {"DownScrollsALineAtTheBottom",         12, 0, 5, "_____", 5, 1},
    {"UpScrollsALineAtTheTop",              12, 7, 5, "^^^",   4, 4},
    {"NeitherWrapsAtTheEnds",               12, 0, 5, "^^{^}__", 11, 7},
    {"PageDownMovesAPageAndTheView",        12, 1, 5, "]",     6, 5},
    {"PageDownStopsOnTheLastEntry",         12, 9, 5, "]]",    11, 7},
    {"PageUpMovesAPageAndTheView",          12, 8, 5, "[",     3, 0},
    {"PageUpStopsOnTheFirstEntry",          12, 3, 5, "[",     0, 0},
    {"HomeAndEnd",                          12, 6, 5, "}",     11, 7},
    {"HomeAfterEnd",                        12, 6, 5, "}{",    0, 0},
    {"ALetterGoesToTheFirstNameWithIt",     12, 0, 5, "m",     10, 6, "m"},
    {"MoreLettersNarrowTheSearch",          12, 0, 5, "bellan m", 2, 0, "bellan m"},
    {"ALetterNoNameHasIsRefused",           12, 4, 5, "kx",    8, 4, "k", 1},
    {"BackspaceTakesBackALetter",           12, 0, 5, "bellan m<<", 1, 0, "bellan"},
    {"BackspaceToNothingStaysPut",          12, 0, 5, "m<",    10, 6},
    {"MovingForgetsWhatWasTyped",           12, 0, 5, "k_b",   1, 1, "b"},
};
// clang-format on

class PlanetListMoves : public ::testing::TestWithParam<ListCase> {};

TEST_P(PlanetListMoves, EndWhereExpected) {
  const ListCase& c = GetParam();
  // The finder sees only count names, so typed letters cannot reach past the list.
  const std::vector<std::string> names(kNames.begin(), kNames.begin() + c.count);
  const NameFinder find = Finder(names);
  // Opening puts the view on the page that holds current: 7 with 5 rows opens at top 5. But 11 of
  // 12 opens at top 7, so the last page is full.
  PlanetListState list = OpenPlanetList(c.count, c.current, c.pageRows);
  int refused = 0;
  for (const char key : c.keys) {
    switch (key) {
      case '^':
        MoveUp(list);
        break;
      case '_':
        MoveDown(list);
        break;
      case '[':
        PageUp(list);
        break;
      case ']':
        PageDown(list);
        break;
      case '{':
        MoveHome(list);
        break;
      case '}':
        MoveEnd(list);
        break;
      case '<':
        EraseLetter(list, find);
        break;
      default:
        // Any other character is typed; a false result counts as a refusal, as with x after k.
        refused += TypeLetter(list, key, find) ? 0 : 1;
    }
    // After every key the highlight must stay inside the view: top <= current < top + pageRows.
    ASSERT_GE(list.current, list.top) << "the highlight left the view at " << key;
    ASSERT_LT(list.current, list.top + list.pageRows) << "the highlight left the view at " << key;
  }
  EXPECT_EQ(list.current, c.wantCurrent);
  EXPECT_EQ(list.top, c.wantTop);
  EXPECT_EQ(list.typed, c.wantTyped);
  EXPECT_EQ(refused, c.wantRefused);
}

INSTANTIATE_TEST_SUITE_P(PlanetList, PlanetListMoves, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane
