/*
 * Turns doubles into display text. FormatNumber floors the amount and picks a style; the two unit
 * styles go through Banded, which scales the value to its band and appends the suffix. Values
 * outside the bands fall back to plain or scientific text. PlainNumber tries a fast digit writer
 * first and uses printf when the value does not fit it.
 */
#include "scene/show_num.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ui {
namespace {

// A band covers from ≤ v < below. The shown figure is v / divisor, and the divisor can differ from
// the lower bound.
struct Band {
  double from, below, divisor;
  const char* suffix;
};

// Each upper bound equals the next lower bound, leaving no gap. The last one, 1e45, is also where
// FormatNumber has scientific form begin.
constexpr Band kShortScaleBands[] = {
    {1e6, 1e9, 1e6, "M"},      {1e9, 1e12, 1e9, "B"},     {1e12, 1e15, 1e12, "T"},
    {1e15, 1e18, 1e15, "Qua"}, {1e18, 1e21, 1e18, "Qui"}, {1e21, 1e24, 1e21, "Sex"},
    {1e24, 1e27, 1e24, "Sep"}, {1e27, 1e30, 1e27, "Oct"}, {1e30, 1e33, 1e30, "Non"},
    {1e33, 1e36, 1e33, "Dec"}, {1e36, 1e39, 1e36, "Und"}, {1e39, 1e42, 1e39, "Duo"},
    {1e42, 1e45, 1e42, "Tre"},
};

// The first band starts at 1e5 but divides by 1e4, so 99999 stays plain and 123456 becomes 12.35万.
constexpr Band kChineseBands[] = {
    {1e5, 1e8, 1e4, "万"},        {1e8, 1e12, 1e8, "亿"},       {1e12, 1e16, 1e12, "兆"},
    {1e16, 1e20, 1e16, "京"},     {1e20, 1e24, 1e20, "垓"},     {1e24, 1e28, 1e24, "秭"},
    {1e28, 1e32, 1e28, "穰"},     {1e32, 1e36, 1e32, "沟"},     {1e36, 1e40, 1e36, "涧"},
    {1e40, 1e44, 1e40, "正"},     {1e44, 1e48, 1e44, "载"},     {1e48, 1e52, 1e48, "极"},
    {1e52, 1e56, 1e52, "恒河沙"}, {1e56, 1e60, 1e56, "阿僧祇"}, {1e60, 1e64, 1e60, "那由他"},
};

// Whole numbers and hundredths below 1e13 (the banded figures, most stocks) as "%.15G" prints
// them, without printf (most of a tick's text work): such a value is the nearest double to a
// decimal of at most 15 significant digits, which that format gives back unchanged (DBL_DIG).
bool AppendHundredths(double v, std::string& out) {
  const double a = std::fabs(v);
  if (!(a < 1e13)) return false;
  // Rounded to the nearest hundredth (a tie is no hundredth: the check below fails either way).
  const auto hundredths = static_cast<int64_t>(std::llround(a * 100.0));
  // Accepts only values that the division gives back exactly. 0.1 + 0.2 rounds to 30 hundredths,
  // but 0.3 is a different double, so it goes to printf.
  if (static_cast<double>(hundredths) / 100.0 != a) return false;
  char buf[24];
  char* end = buf + sizeof buf;
  char* p = end;
  // Digits are written from the buffer's end backwards. 12.5 has 50 cents: the zero is skipped,
  // then 5, the point, 2 and 1 are placed.
  const int64_t cents = hundredths % 100;
  if (cents != 0) {
    if (cents % 10 != 0) *--p = static_cast<char>('0' + cents % 10);
    *--p = static_cast<char>('0' + cents / 10);
    *--p = '.';
  }
  int64_t whole = hundredths / 100;
  // Runs at least once, so 0.25 gets its leading zero.
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (v < 0) *--p = '-';
  out.append(p, end);
  return true;
}

std::string Banded(double v, const Band* bands, size_t count, double sci_from) {
  for (size_t i = 0; i < count; ++i) {
    // The band is chosen before rounding, so 999999999 in short scale gives 1000M, not 1B.
    // Negative values match no band and print plain.
    if (v >= bands[i].from && v < bands[i].below) {
      return PlainNumber(RoundHalfEven2(v / bands[i].divisor)) + bands[i].suffix;
    }
  }
  if (v >= sci_from) return ScientificNumber(v);
  return PlainNumber(v);
}

}  // namespace

double RoundHalfEven2(double x) {
  if (!std::isfinite(x) || std::fabs(x) >= 1e16) return x;
  const double scaled = x * 100.0;
  double r = std::floor(scaled);
  const double diff = scaled - r;
  // A tie goes up only from an odd hundredth: 0.125 scales to 12.5 and gives 0.12, while 0.375
  // scales to 37.5 and gives 0.38.
  if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  return r / 100.0;
}

std::string PlainNumber(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return "0";  // also for -0
  std::string out;
  if (AppendHundredths(v, out)) return out;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", v);
  return buf;
}

std::string ScientificNumber(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return "0e0";
  // Work on the 15 significant digits of the value, rounding half away from zero at the fourth.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
  std::string digits;
  digits.push_back(buf[0]);
  // Skips the decimal point at buf[1], leaving 15 digits in a row.
  digits.append(buf + 2, 14);
  int exponent = std::atoi(std::strchr(buf, 'e') + 1);  // %.14e always writes an exponent
  std::string m = digits.substr(0, 4);
  if (digits[4] >= '5') {
    // Carries through trailing nines: 1299 becomes 1300. If all four are nines, as for 999960, the
    // mantissa restarts at 1000 and the exponent rises from 5 to 6, giving 1e6.
    int i = 3;
    while (i >= 0 && m[static_cast<size_t>(i)] == '9') m[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      m = "1000";
      ++exponent;
    } else {
      ++m[static_cast<size_t>(i)];
    }
  }
  std::string decimals = m.substr(1);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  std::string out = v < 0 ? "-" : "";
  out += m[0];
  if (!decimals.empty()) out += "." + decimals;
  out += "e";
  if (exponent < 0) {
    out += "-";
    exponent = -exponent;
  }
  out += std::to_string(exponent);
  return out;
}

std::string Decimal(double v, int places) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  const double scale = std::pow(10.0, places);
  // Rounds the magnitude and adds the sign later, so -0.0004 at three places prints 0 without a
  // minus.
  const double r = std::round(std::fabs(v) * scale) / scale;
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", places, r);
  std::string out = buf;
  // Zeros are stripped only after a point; otherwise 100 at zero places would shrink to 1.
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  if (v < 0 && out != "0") out.insert(out.begin(), '-');
  return out;
}

std::string FormatNumber(double cost, int style) {
  // Flooring first keeps 999999.9 below the 1e6 limit, so it prints as 999999.
  const double v = std::floor(cost);
  switch (style) {
    case kScientific:
      return v >= 1e6 ? ScientificNumber(v) : PlainNumber(v);
    case kShortScale:
      return Banded(v, kShortScaleBands, std::size(kShortScaleBands), 1e45);
    case kChineseUnits:
      return Banded(v, kChineseBands, std::size(kChineseBands), 1e64);
    default:
      return PlainNumber(v);
  }
}

}  // namespace ui
