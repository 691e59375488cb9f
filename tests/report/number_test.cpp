#include "report/number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>

namespace quorvane {
namespace {

struct NumberCase {
  const char* text;
  double value;
  std::int64_t whole;
};

class NumberOfTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberOfTest, ReadsByTheOneRule) {
  const NumberCase& c = GetParam();
  EXPECT_DOUBLE_EQ(NumberOf(c.text), c.value) << "text «" << c.text << "»";
  EXPECT_EQ(WholeNumberOf(c.text), c.whole) << "text «" << c.text << "»";
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberOfTest,
    ::testing::Values(
        NumberCase{"", 0, 0}, NumberCase{"    ", 0, 0},  // blanks read 0
        NumberCase{"  75", 75, 75}, NumberCase{"75  ", 75, 75},
        NumberCase{"1 2", 12, 12},                         // blanks inside skipped
        NumberCase{" 1\t2\n3", 123, 123},                  // tabs and line feeds too
        NumberCase{"12ab", 12, 12},                        // trailing letters stop it
        NumberCase{"7)", 7, 7}, NumberCase{"3 -1", 3, 3},  // so does a sign after the digits
        NumberCase{" -5", -5, -5},                         // but not one in front of them
        NumberCase{"a12", 0, 0},                           // leading letter: no digits
        NumberCase{"12,34", 12, 12}, NumberCase{"-7", -7, -7}, NumberCase{"+7", 7, 7},
        NumberCase{" - 1 2", -12, -12}, NumberCase{"--5", 0, 0}, NumberCase{"-", 0, 0},
        NumberCase{"-0", 0, 0}, NumberCase{"3.25", 3.25, 3}, NumberCase{".5", 0.5, 0},
        NumberCase{"0.5", 0.5, 0}, NumberCase{"1.5", 1.5, 2}, NumberCase{"2.5", 2.5, 2},
        NumberCase{"3.5", 3.5, 4}, NumberCase{"2.51", 2.51, 3}, NumberCase{"2.4999", 2.4999, 2},
        NumberCase{"-2.5", -2.5, -2}, NumberCase{"-3.5", -3.5, -4}, NumberCase{"-0.6", -0.6, -1},
        NumberCase{"1.2.3", 1.2, 1}, NumberCase{"007", 7, 7}, NumberCase{"1e3", 1, 1},
        // the longest runs of digits and blanks read straight on, and the first beyond them
        NumberCase{"999999999999999999", 999999999999999999.0, 999999999999999999},
        NumberCase{" 99999999999999999", 99999999999999999.0, 99999999999999999},
        NumberCase{"9223372036854775807", 9223372036854775807.0, 9223372036854775807},
        // 19 digits above the 64-bit limit are held at it, never wrapped
        NumberCase{"9223372036854775808", 9223372036854775808.0, 9223372036854775807},
        NumberCase{"9999999999999999999", 9999999999999999999.0, 9223372036854775807}));

TEST(NumberOf, HugeDigitRunsAreHeldAtTheLimit) {
  EXPECT_EQ(WholeNumberOf("99999999999999999999999"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(WholeNumberOf("-99999999999999999999999"), -std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(WholeNumberOf("9223372036854775807.5"), std::numeric_limits<std::int64_t>::max());
}

TEST(NumberOf, ValuesBeyondTheRangeOfADoubleAreHeldAtItsEnds) {
  const std::string tooLarge = "1" + std::string(400, '0');
  const std::string tooSmall = "0." + std::string(400, '0') + "1";
  EXPECT_EQ(NumberOf(tooLarge), std::numeric_limits<double>::max());
  EXPECT_EQ(NumberOf("-" + tooLarge), -std::numeric_limits<double>::max());
  EXPECT_EQ(NumberOf(tooSmall), 0.0);
  EXPECT_EQ(NumberOf("-" + tooSmall), 0.0);
  EXPECT_EQ(NumberOf("0 0" + tooSmall.substr(1)), 0.0);  // blanks among the zeros
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
  EXPECT_EQ(RoundHalfEven(1e30), std::numeric_limits<std::int64_t>::max());
}

// Every width the table of digit pairs writes, each side of each step, and the widest values.
TEST(PutDecimal, WritesWhatToCharsWrites) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kValues[] = {0,   1,   7,    9,     10,     42,    99,        100,
                                      305, 999, 1000, 4096,  9999,   10000, 123456789, -1,
                                      -10, -99, -100, -9999, -10000, kMax,  kMin};
  for (const std::int64_t value : kValues) {
    char expected[24];
    char* expectedEnd = std::to_chars(expected, expected + sizeof expected, value).ptr;
    char written[24];
    char* end = PutDecimal(written, value);
    EXPECT_EQ(std::string(written, end), std::string(expected, expectedEnd)) << value;
  }
  EXPECT_EQ(DecimalText(kMin), "-9223372036854775808");
}

// The fixed-width reading gives what the scan of the full rule gives, for every text of three and
// four characters made of those that decide it: digits, blanks and what the number rule skips,
// signs, points and anything else.
TEST(WholeNumberOfWidth, ReadsEveryFieldAsTheNumberRule) {
  const std::string alphabet = " 07\t\n-+.a";
  std::string text(4, ' ');
  for (const char a : alphabet) {
    for (const char b : alphabet) {
      for (const char c : alphabet) {
        for (const char d : alphabet) {
          text = {a, b, c, d};
          const std::string_view three = std::string_view(text).substr(1);
          ASSERT_EQ(WholeNumberOfWidth<4>(text), number_detail::WholeNumberOfScanned(text))
              << '"' << text << '"';
          ASSERT_EQ(WholeNumberOfWidth<3>(three), number_detail::WholeNumberOfScanned(three));
        }
      }
    }
  }
  EXPECT_EQ(WholeNumberOfWidth<7>("1234567"), 1234567);
  EXPECT_EQ(WholeNumberOfWidth<4>("12"), 12) << "a shorter text is read whole";
}

TEST(RightAligned, PadsInFrontOrKeepsTheLastCharacters) {
  EXPECT_EQ(RightAligned(75, 4), "  75");
  EXPECT_EQ(RightAligned(-1, 4), "  -1");
  EXPECT_EQ(RightAligned(123456, 4), "3456");
  EXPECT_EQ(RightAligned("", 2), "  ");
}

}  // namespace
}  // namespace quorvane
