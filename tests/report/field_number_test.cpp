// The field readers answer as NumberOf does, over every text of up to four characters made of
// blanks, digits, "P", the characters that make the full rule read on, and one that ends a
// number; and over the field shapes the report holds.
#include "report/field_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "report/number.h"

namespace quorvane {
namespace {

void ExpectAsNumberOf(std::string_view text) {
  const double value = NumberOf(text);
  EXPECT_EQ(FieldNumberOf(text), value) << '"' << text << '"';
  EXPECT_EQ(FieldNumberIsAboveZero(text), value > 0) << '"' << text << '"';
  EXPECT_EQ(FieldNumberIsZero(text), value == 0) << '"' << text << '"';
}

TEST(FieldNumber, EveryShortTextReadsAsNumberOfReadsIt) {
  constexpr std::string_view kCharacters = " 0159P+-.\tx";
  std::string text;
  for (std::size_t length = 0; length <= 4; ++length) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < length; ++i) count *= kCharacters.size();
    for (std::size_t n = 0; n < count; ++n) {
      text.clear();
      for (std::size_t i = 0, rest = n; i < length; ++i, rest /= kCharacters.size()) {
        text += kCharacters[rest % kCharacters.size()];
      }
      ExpectAsNumberOf(text);
    }
  }
}

TEST(FieldNumber, FieldShapesReadAsNumberOfReadsThem) {
  for (const std::string_view text :
       {"       ", " 5  10P", "45   2P", " 150   ", "153    ", "  0.5  ", " -5    ", "  00   ",
        "9999999", "12 34 5", "1\n2    ", "  +7   "}) {
    ExpectAsNumberOf(text);
  }
}

// Seven characters read as one word: wherever the word reader gives a number, it is the one
// NumberOf reads, over every field of seven characters made of blanks, digits, "P" and the
// characters that make the full rule read on, whatever stands in the eighth byte. On the field
// shapes the walks meet it gives one.
TEST(FieldNumber, AFieldReadAsOneWordReadsAsNumberOfReadsIt) {
  constexpr std::string_view kCharacters = " 09P-.\t";
  constexpr std::size_t kWidth = 7;
  std::size_t count = 1;
  for (std::size_t i = 0; i < kWidth; ++i) count *= kCharacters.size();
  char bytes[8];
  for (std::size_t n = 0; n < count; ++n) {
    for (std::size_t i = 0, rest = n; i < kWidth; ++i, rest /= kCharacters.size()) {
      bytes[i] = kCharacters[rest % kCharacters.size()];
    }
    bytes[kWidth] = "7-"[n % 2];
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    std::int64_t value = -1;
    if (number_detail::ReadDigitRun(word, value)) {
      ASSERT_EQ(static_cast<double>(value), NumberOf({bytes, kWidth}))
          << '"' << std::string_view(bytes, kWidth) << '"';
    }
  }
  for (const std::string_view text :
       {"       ", "  10P  ", " 150   ", "153    ", "  00   ", "9999999", "     54", "208    "}) {
    std::memcpy(bytes, text.data(), kWidth);
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    std::int64_t value = -1;
    EXPECT_TRUE(number_detail::ReadDigitRun(word, value)) << '"' << text << '"';
    EXPECT_EQ(static_cast<double>(value), NumberOf(text)) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace quorvane
