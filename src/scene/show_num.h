// The one number formatter for stocks, prices and currencies.
#pragma once
#include <cstdint>
#include <string>

namespace ui {

// Number styles, the values of Set2.
enum NumberStyle : int { kChineseUnits = 0, kShortScale = 1, kScientific = 2 };

// The number as the player sees it in the given style: floored first, then banded.
std::string FormatNumber(double cost, int style);
// The plain text of a number: up to 15 significant digits, exponent form from 1E+15 on.
std::string PlainNumber(double v);
// The "0.###e0" form: mantissa with up to three decimals, exponent without sign or leading zeros.
std::string ScientificNumber(double v);

// Rounds to two decimals, ties to even (12.345 → 12.34), as the band and hour texts print them;
// non-finite values and values from 1e16 on are returned as they are.
double RoundHalfEven2(double x);

// The "0.##…" forms: at most `places` decimals, rounded half away from zero, no trailing zeros.
std::string Decimal(double v, int places);
// The "0.###" form.
inline std::string Decimal3(double v) { return Decimal(v, 3); }
// A whole number in plain digits, as the level, memory and count labels show it.
inline std::string Str(int64_t v) { return std::to_string(v); }

}  // namespace ui
