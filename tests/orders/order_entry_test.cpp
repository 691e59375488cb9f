// The location and the entry text of the build orders file.
#include "orders/order_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane {
namespace {

TEST(ConvertCoordinates, GivesXABlankAndYEachAsItsLastTwoCharacters) {
  struct Case {
    std::string coordinates;
    std::string location;
  };
  const Case cases[] = {
      {"12,34", "12 34"}, {"5,7) ", "5 7"},  {"12,7)", "12 7"}, {"1,1) ", "1 1"},
      {"0,0) ", "0 0"},   {"123,4", "23 4"}, {"100,9", "00 9"}, {"-5,-7", "-5 -7"},
      {"-12,3", "12 3"},  {"5 ,7)", "5 7"},  {"8,   ", "8 0"},  {"no co", "0 0"},
      {"9,123", "9 12"},  // y is read from the two characters after the comma
      {"2.5,1", "2 1"},   // whole numbers, halves to the even neighbour
      {",5)  ", "0 0"},   // a comma in the first place is not looked for: y is read from ",5"
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertCoordinates(c.coordinates).text(), c.location) << "«" << c.coordinates << "»";
  }
}

TEST(OrderEntry, IsTheOrderLineWithItsPairsThenCrQCr) {
  OrderEntry entry;
  entry.Begin("12 34");
  entry.AppendItemPair(1, "10");
  entry.AppendItemPair(10, std::int64_t{7});
  entry.End(true);
  EXPECT_EQ(entry.text(), "B 12 34 I 1 10 10 7 0\rQ\r");
  entry.Begin("5 7");  // afresh, with nothing of the entry before
  entry.AppendItemPair(9, std::int64_t{120});
  entry.End(false);
  EXPECT_EQ(entry.text(), "B 5 7 I 9 120\rQ\r");
  entry.Clear();
  EXPECT_TRUE(entry.empty());
}

TEST(OrderEntry, WhatWouldReachPastItsCapacityIsCutOff) {
  OrderEntry entry;
  entry.Begin("1 2");
  for (int i = 0; i < 100; ++i) entry.AppendItemPair(10, std::int64_t{-9999});
  entry.End(true);
  const std::string expected = "B 1 2 I" + [] {
    std::string pairs;
    for (int i = 0; i < 100; ++i) pairs += " 10 -9999";
    return pairs;
  }() + " 0\rQ\r";
  EXPECT_EQ(entry.text(), expected.substr(0, OrderEntry::kCapacity));
}

}  // namespace
}  // namespace quorvane
