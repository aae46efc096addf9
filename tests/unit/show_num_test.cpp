#include "scene/show_num.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Case {
  double value;
  int style;
  const char* expected;
};

TEST(ShowNum, BandsFloorsAndTies) {
  const Case cases[] = {
      // Chinese units: the first band starts at 1e5.
      {99999.9, 0, "99999"},
      {10000, 0, "10000"},
      {100000, 0, "10万"},
      {123456, 0, "12.35万"},
      {1.5e8, 0, "1.5亿"},
      {111250, 0, "11.12万"},  // 11.125 ties to even
      {99999999, 0, "10000万"},
      {1e12, 0, "1兆"},
      {123456789012345678.0, 0, "12.35京"},
      {1e63, 0, "1000那由他"},
      {1e64, 0, "1e64"},
      {1.23456e70, 0, "1.235e70"},
      // Short scale.
      {999999, 1, "999999"},
      {1234567, 1, "1.23M"},
      {1125000, 1, "1.12M"},
      {1e44, 1, "100Tre"},
      {1e45, 1, "1e45"},
      // Scientific.
      {1234567, 2, "1.235e6"},
      {999999.9, 2, "999999"},
      {1e6, 2, "1e6"},
      {9999500, 2, "1e7"},  // the mantissa rounds up into the next power
      {1.5e20, 2, "1.5e20"},
      // Fractions are floored first in every style.
      {2.99, 0, "2"},
      {2.99, 1, "2"},
      {2.99, 2, "2"},
      // Negatives and unknown styles fall back to the plain text of the floor.
      {-0.5, 0, "-1"},
      {-123456, 0, "-123456"},
      {123456, 7, "123456"},
      {0, 0, "0"},
      {-0.0, 1, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::FormatNumber(c.value, c.style), c.expected) << c.value << " style " << c.style;
  }
}

TEST(ShowNum, PlainTextOfSpecialValues) {
  EXPECT_EQ(ui::FormatNumber(std::numeric_limits<double>::quiet_NaN(), 0), "NaN");
  EXPECT_EQ(ui::PlainNumber(1e15), "1E+15");
  EXPECT_EQ(ui::PlainNumber(123456789012345), "123456789012345");
  EXPECT_EQ(ui::FormatNumber(-1e20, 0), "-1E+20");
  EXPECT_EQ(ui::FormatNumber(std::numeric_limits<double>::infinity(), 2), "Infinity");
}

}  // namespace
