// Number texts written without printf must be printf's, byte for byte: PlainNumber's whole
// numbers and hundredths ("%.15G") and GeneralText ("%.<precision>g", the drain's values).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "rules/number_text.h"
#include "scene/show_num.h"

namespace {

uint64_t Next(uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

std::string Printf15G(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", v);
  return buf;
}

void ExpectPrintfText(double v) {
  ASSERT_EQ(ui::PlainNumber(v), Printf15G(v))
      << "bits of " << Printf15G(v) << ": " << std::hexfloat << v;
}

TEST(PlainNumber, SameTextAsPrintfAtTheEdges) {
  const double kMin = std::numeric_limits<double>::denorm_min();
  for (const double v : {1.0,
                         9.0,
                         10.0,
                         0.01,
                         0.1,
                         0.5,
                         0.05,
                         0.99,
                         1.01,
                         1.1,
                         12.34,
                         12.3,
                         12.345,
                         9999.99,
                         10000.0,
                         99999.0,
                         1.0 / 3,
                         2.0 / 3,
                         0.001,
                         0.015,
                         1e-5,
                         1.5e-5,
                         kMin,
                         1e300,
                         1e12,
                         999999999999.99,
                         9999999999999.0,
                         9999999999999.99,
                         1e13,
                         1e13 + 1,
                         123456789012345.0,
                         999999999999999.0,
                         1e15,
                         1e16,
                         4503599627370496.5,
                         9007199254740993.0,
                         std::nextafter(0.01, 1.0),
                         std::nextafter(12.34, 0.0),
                         std::nextafter(1e13, 0.0)}) {
    ExpectPrintfText(v);
    ExpectPrintfText(-v);
  }
  // What printf cannot print the same way stays as it was.
  EXPECT_EQ(ui::PlainNumber(0.0), "0");
  EXPECT_EQ(ui::PlainNumber(-0.0), "0");
  EXPECT_EQ(ui::PlainNumber(std::numeric_limits<double>::infinity()), "Infinity");
  EXPECT_EQ(ui::PlainNumber(std::nan("")), "NaN");
}

// Random hundredths and whole numbers of every length, the banded figures as RoundHalfEven2 makes
// them, and values just off a hundredth (printf's path).
TEST(PlainNumber, SameTextAsPrintfForManyValues) {
  uint64_t state = 0x9e3779b97f4a7c15u;
  auto next = [&state] { return Next(state); };
  for (int i = 0; i < 60000; ++i) {
    const int digits = 1 + i % 17;  // up to 1e17 hundredths: past the fast path's end
    const auto bound = static_cast<uint64_t>(std::pow(10.0, digits));
    const double hundredths = static_cast<double>(next() % bound);
    const double v = hundredths / 100.0;
    ExpectPrintfText(v);
    ExpectPrintfText(hundredths);
    ExpectPrintfText(std::nextafter(v, 2 * v + 1));
    double unit;  // a fraction in [0, 1) scaled to the length
    const uint64_t bits = (next() >> 12) | 0x3ff0000000000000u;
    std::memcpy(&unit, &bits, sizeof unit);
    const double raw = (unit - 1.0) * static_cast<double>(bound);
    ExpectPrintfText(ui::RoundHalfEven2(raw / 1e4));
    ExpectPrintfText(-raw);
  }
}

void ExpectGeneralText(double v, int precision) {
  char want[64];
  std::snprintf(want, sizeof want, "%.*g", precision, v);
  char got[32];
  const int n = core::GeneralText(v, precision, got);
  ASSERT_EQ(std::string(got, static_cast<size_t>(n)), want) << std::hexfloat << v;
  ASSERT_EQ(got[n], '\0');
}

// Short digits (the drain's percentages: 11.73, 5.865), long ones, exact ties at the last digit
// (12 + 1/512 has eleven digits ending in 5: printf rounds it to even), carries into a new power,
// exponent forms, subnormals.
TEST(GeneralText, SameTextAsPrintf) {
  for (const double v : {11.73,
                         5.865,
                         1.173,
                         100.0 / 3,
                         2.0 / 3,
                         12.001953125,
                         12.005859375,
                         1234567890.5,
                         123456789.25,
                         9999999999.5,
                         99.99999999951,
                         0.5,
                         1e10,
                         1.5e10,
                         12345678901.5,
                         2.5e-7,
                         1e-5,
                         0.0001,
                         0.00012345678912,
                         1e300,
                         1e-300,
                         4.9e-324,
                         2.2250738585072014e-308}) {
    for (const int precision : {1, 6, 10, 15}) {
      ExpectGeneralText(v, precision);
      ExpectGeneralText(-v, precision);
    }
  }
  uint64_t state = 12345;
  for (int i = 0; i < 100000; ++i) {
    uint64_t bits = Next(state);
    double any;
    std::memcpy(&any, &bits, sizeof any);
    if (std::isfinite(any)) ExpectGeneralText(any, 10);
    // Percentages of a cycle: progress over work, times 100, and dyadic fractions (the ties).
    const double work = static_cast<double>(Next(state) % 1000000 + 1);
    ExpectGeneralText(static_cast<double>(Next(state) % 1000000) / work * 100, 10);
    ExpectGeneralText(static_cast<double>(Next(state) % (uint64_t{1} << 40)) / 1024, 10);
  }
}

}  // namespace
