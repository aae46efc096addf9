/*
 * Checks that core::ShortestRoundTrip writes a double exactly as older saves did, by comparing it
 * with a slow printf-based reference. Text and Reference turn the same value into a string, and
 * ExpectSameAround widens each check to the neighbouring doubles and their negatives. Hand-picked
 * values come first, then all powers of two and ten in range, then random values from a fixed
 * seed.
 */
#include "rules/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The texts saves were written with before: the first of "%.15g".."%.17g" that reads back.
std::string Reference(double v) {
  // The longest text, such as -1.7976931348623157e+308, takes 24 characters and the terminator, so
  // 32 is enough.
  char buf[32];
  for (int prec = 15; prec <= 17; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*g", prec, v);
    // 17 significant digits always read back to the same double, so the loop ends with a valid
    // text even when 15 and 16 fail.
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

std::string Text(double v) {
  char buf[32];
  const int n = core::ShortestRoundTrip(v, buf);
  // The returned length must match the terminated string, as callers may rely on either one.
  EXPECT_EQ(static_cast<size_t>(n), std::strlen(buf));
  return buf;
}

double FromBits(uint64_t bits) {
  double v;
  // Copying the bytes is the defined way to reinterpret them; a pointer cast would break the
  // aliasing rules.
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Expects the reference text for v and its neighbours on both sides.
void ExpectSameAround(double v, int steps) {
  double lo = v, hi = v;
  for (int i = 0; i <= steps; ++i) {
    for (double x : {lo, hi, -lo, -hi}) {
      // Stepping up from DBL_MAX reaches infinity, which is skipped.
      if (std::isfinite(x)) {
        ASSERT_EQ(Text(x), Reference(x)) << std::hexfloat << x;
      }
    }
    lo = std::nextafter(lo, -INFINITY);
    hi = std::nextafter(hi, INFINITY);
  }
}

TEST(NumberText, AwkwardDoublesGiveTheTextsSavesAlreadyHold) {
  const double awkward[] = {0.0,
                            -0.0,
                            0.1,
                            0.2,
                            0.3,
                            1.0 / 3.0,
                            2.0 / 3.0,
                            1e-7,
                            1e-5,
                            1e-4,
                            1e-3,
                            1e15,
                            1e16,
                            1e17,
                            1e21,
                            1e22,
                            1e23,
                            1e300,
                            1e308,
                            9007199254740992.0,
                            9007199254740993.0,
                            18014398509481984.0,
                            123456789012345678.0,
                            1234567890123456.5,
                            1000000000000005.0,
                            5e-324,
                            1e-323,
                            2.2250738585072009e-308,
                            2.2250738585072014e-308,
                            2.5e-310,
                            DBL_MAX,
                            DBL_MIN,
                            DBL_TRUE_MIN,
                            DBL_EPSILON,
                            9.0071992547409915e15,  // 17 significant digits
                            0.30000000000000004,
                            1.7976931348623157e308,
                            4.35e-5,
                            123456.789,
                            2.5};
  for (double v : awkward) ExpectSameAround(v, 3);
  EXPECT_EQ(Text(-0.0), "-0");
  EXPECT_EQ(Text(1e21), "1e+21");
  EXPECT_EQ(Text(1e-7), "1e-07");
  // 5e-324 would read back too, but the search starts at 15 digits and the first success wins.
  EXPECT_EQ(Text(5e-324), "4.94065645841247e-324");
  // With 15 or 16 digits this prints as 0.3, which is a different double, so all 17 are needed.
  EXPECT_EQ(Text(0.30000000000000004), "0.30000000000000004");
}

TEST(NumberText, EveryPowerOfTwoAndPowerOfTen) {
  // The gap below a power of two is half the gap above it, which makes these values hard for digit
  // searches. The range runs from the smallest subnormal to the largest finite power.
  for (int e = -1074; e <= 1023; ++e) ExpectSameAround(std::ldexp(1.0, e), 1);
  for (int e = -323; e <= 308; ++e) ExpectSameAround(std::pow(10.0, e), 1);
}

TEST(NumberText, RandomDoublesOfEveryKind) {
  std::mt19937_64 rng(20261224);
  for (int i = 0; i < 100000; ++i) {
    const double v = FromBits(rng());
    // Random bits also produce infinities and NaNs, about one in 2048, and those are left out.
    if (std::isfinite(v)) {
      ASSERT_EQ(Text(v), Reference(v)) << std::hexfloat << v;
    }
  }
  // Bit patterns from 1 to 2^52 - 1 have a zero exponent field, so each one is a positive
  // subnormal.
  std::uniform_int_distribution<uint64_t> subnormal(1, (uint64_t{1} << 52) - 1);
  std::uniform_real_distribution<double> scale(0, 1);
  for (int i = 0; i < 20000; ++i) {
    const double sub = FromBits(subnormal(rng));
    ASSERT_EQ(Text(sub), Reference(sub)) << std::hexfloat << sub;
    // Integers above 2^53 and fractions around the fixed/exponent boundaries.
    const double big = std::ldexp(1.0 + scale(rng), 53 + static_cast<int>(rng() % 20));
    ASSERT_EQ(Text(big), Reference(big)) << std::hexfloat << big;
    // The cast to int comes before the minus sign, because negating the unsigned remainder would
    // wrap to a huge exponent.
    const double small = scale(rng) * std::pow(10.0, -static_cast<int>(rng() % 9));
    ASSERT_EQ(Text(small), Reference(small)) << std::hexfloat << small;
    const double mid = scale(rng) * 1e17;
    ASSERT_EQ(Text(mid), Reference(mid)) << std::hexfloat << mid;
  }
}

}  // namespace
