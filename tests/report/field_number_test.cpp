// The field readers answer as NumberOf does, over every text of up to four characters made of
// blanks, digits, "P", the characters that make the full rule read on, and one that ends a
// number; and over the field shapes the report holds.
#include "report/field_number.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quorvane
