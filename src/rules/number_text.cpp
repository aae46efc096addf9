#include "rules/number_text.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace core {
namespace {

// The significant digits of a number and the decimal exponent of the first one.
struct Decimal {
  char digits[24];
  int count = 0;
  int exp10 = 0;
};

// Reads the digits of a "%g"-style text ("-1.25e-07", "0.00125", "12500", "1.25e+21").
Decimal ParseDigits(const char* s, const char* end) {
  Decimal d;
  int before_point = 0, leading_zeros = 0;
  bool point = false;
  const char* p = s;
  for (; p < end && *p != 'e'; ++p) {
    if (*p == '-') continue;
    if (*p == '.') {
      point = true;
      continue;
    }
    if (!point) ++before_point;
    if (d.count == 0 && *p == '0') {
      ++leading_zeros;
      continue;
    }
    d.digits[d.count++] = *p;
  }
  int exp = 0;
  if (p < end) {  // 'e', a sign, digits
    ++p;
    const bool negative = *p == '-';
    for (++p; p < end; ++p) exp = exp * 10 + (*p - '0');
    if (negative) exp = -exp;
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  d.exp10 = before_point - leading_zeros - 1 + exp;
  return d;
}

// The shortest digits that read back as |v| (finite, not zero), straight from {fmt}'s Dragonbox:
// formatting them first and reading the text back cost more than the digits themselves.
Decimal ShortestDigits(double v) {
  const auto dec = fmt::detail::dragonbox::to_decimal(std::fabs(v));
  uint64_t n = dec.significand;
  int exponent = dec.exponent;
  while (n % 10 == 0) {  // Dragonbox strips them already; kept so the digits never end in 0
    n /= 10;
    ++exponent;
  }
  char reversed[24];
  int count = 0;
  for (; n != 0; n /= 10) reversed[count++] = static_cast<char>('0' + n % 10);
  Decimal d;
  d.count = count;
  for (int i = 0; i < count; ++i) d.digits[i] = reversed[count - 1 - i];
  d.exp10 = exponent + count - 1;
  return d;
}

// The layout of "%.<precision>g" for these digits (no more of them than the precision).
int WriteGeneral(const Decimal& d, bool negative, int precision, char (&buf)[32]) {
  char* o = buf;
  if (negative) *o++ = '-';
  const int x = d.exp10;
  if (x < -4 || x >= precision) {
    *o++ = d.digits[0];
    if (d.count > 1) {
      *o++ = '.';
      std::memcpy(o, d.digits + 1, static_cast<size_t>(d.count - 1));
      o += d.count - 1;
    }
    *o++ = 'e';
    *o++ = x < 0 ? '-' : '+';
    const int a = x < 0 ? -x : x;
    if (a >= 100) *o++ = static_cast<char>('0' + a / 100);
    *o++ = static_cast<char>('0' + a / 10 % 10);
    *o++ = static_cast<char>('0' + a % 10);
  } else if (x >= 0) {
    for (int i = 0; i <= x; ++i) *o++ = i < d.count ? d.digits[i] : '0';
    if (d.count > x + 1) {
      *o++ = '.';
      std::memcpy(o, d.digits + x + 1, static_cast<size_t>(d.count - x - 1));
      o += d.count - x - 1;
    }
  } else {
    *o++ = '0';
    *o++ = '.';
    for (int i = -1; i > x; --i) *o++ = '0';
    std::memcpy(o, d.digits, static_cast<size_t>(d.count));
    o += d.count;
  }
  *o = '\0';
  return static_cast<int>(o - buf);
}

int WritePrecise(double v, int precision, char (&buf)[32]) {
  const auto r = fmt::format_to_n(buf, sizeof buf - 1, "{:.{}g}", v, precision);
  *r.out = '\0';
  return static_cast<int>(r.out - buf);
}

bool PowerOfTwo(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (bits & ((uint64_t{1} << 52) - 1)) == 0;
}

}  // namespace

// The shortest digits ({fmt}'s Dragonbox) decide the precision without a read-back:
// - up to 15 digits: "%.15g" round-trips, and for a normal double its correctly rounded 15 digits
//   are these digits (they lie within half a 15-digit step of the value);
// - 16 digits: "%.16g" round-trips and gives these digits, unless the value is a power of two,
//   whose rounding interval is narrower below: then the 16 correctly rounded digits may fall
//   outside it and "%.17g" is what the loop over precisions would have printed;
// - 17 digits: "%.17g" gives these digits.
// Subnormals hold fewer digits, so their 15-digit text is rounded by {fmt} itself.
int ShortestRoundTrip(double v, char (&buf)[32]) {
  if (v == 0 || !std::isfinite(v)) return WritePrecise(v, 15, buf);
  const Decimal d = ShortestDigits(v);
  const bool negative = std::signbit(v);
  if (d.count <= 15) {
    if (std::fabs(v) < DBL_MIN) return WritePrecise(v, 15, buf);
    return WriteGeneral(d, negative, 15, buf);
  }
  if (d.count == 16 && PowerOfTwo(v)) {
    const int n = WritePrecise(v, 16, buf);
    const Decimal rounded = ParseDigits(buf, buf + n);
    if (rounded.count == d.count && std::memcmp(rounded.digits, d.digits, 16) == 0) return n;
    return WritePrecise(v, 17, buf);
  }
  return WriteGeneral(d, negative, d.count, buf);
}

// A value whose shortest digits are no more than the precision: those digits, as for "%.15g"
// above (they lie within half a step of the last digit); otherwise {fmt} rounds it.
int GeneralText(double v, int precision, char (&buf)[32]) {
  if (v == 0 || !std::isfinite(v) || std::fabs(v) < DBL_MIN) return WritePrecise(v, precision, buf);
  const Decimal d = ShortestDigits(v);
  if (d.count <= precision) return WriteGeneral(d, std::signbit(v), precision, buf);
  return WritePrecise(v, precision, buf);
}

}  // namespace core
