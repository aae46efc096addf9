/*
 * Converts between calendar dates, day counts, 100-ns ticks and date text. Ticks are floored to
 * seconds, then to days, and the day count becomes a date; the way back multiplies the day count
 * up to midnight's ticks. The arithmetic helpers take a date as given, while ParseShortDate checks
 * the calendar before it returns one.
 */
#include "platform/clock.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

// Days from 1970-01-01 for a civil date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as months 10 and 11 of the previous year, so a leap day comes last
  // and shifts no later month.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, and the return value comes
  // to 0.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The month range must be tested before DaysInMonth, which uses the month as an array index.
bool Valid(const Date& d) {
  return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= DaysInMonth(d.year, d.month);
}

}  // namespace

int64_t DaysFromDate(const Date& d) {
  return DaysFromCivil(d.year, d.month, d.day) + kUnixEpochDays;
}

Date DateFromDays(int64_t days) {
  // Day 0 gives z = 306, counted from 1 March of year 0; that leads to mp = 10, d = 1, m = 1 and
  // year 1.
  int64_t z = days - kUnixEpochDays + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing by 365. With doe = 1460, a 29 February, 1459 / 365
  // stays in year 3, where a plain division would give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int64_t y = yoe + era * 400 + (m <= 2);
  return Date{static_cast<int>(y), m, d};
}

int64_t SecondsFromTicks(int64_t ticks) {
  // Integer division truncates toward zero, so negative ticks are rounded up in magnitude first:
  // -1 tick becomes second -1, not 0.
  return ticks >= 0 ? ticks / kTicksPerSecond : -((-ticks + kTicksPerSecond - 1) / kTicksPerSecond);
}

Date DateFromTicks(int64_t ticks) {
  const int64_t s = SecondsFromTicks(ticks);
  return DateFromDays(s >= 0 ? s / 86400 : -((-s + 86399) / 86400));
}

int64_t TicksFromDate(const Date& d) { return DaysFromDate(d) * 86400 * kTicksPerSecond; }

Date LocalToday(const Clock& clock) { return DateFromTicks(clock.LocalTicks()); }

std::string ShortDateText(const Date& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d/%d/%d", d.year, d.month, d.day);
  return buf;
}

std::optional<Date> ParseShortDate(std::string_view text) {
  // Split the leading date part into up to three numbers and the separators between them.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::vector<int> nums;
  std::vector<std::string> seps;
  std::vector<size_t> widths;
  while (i < text.size() && nums.size() < 3) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    int64_t v = 0;
    size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      v = v * 10 + (text[i] - '0');
      // Checked after each digit, so v cannot overflow and fits an int, however long the run of
      // digits is.
      if (v > 99999) return std::nullopt;
      ++i;
    }
    nums.push_back(static_cast<int>(v));
    widths.push_back(i - start);
    // Stops before a separator is demanded, since the text may end right after the third number.
    if (nums.size() == 3) break;
    std::string sep;
    // Each of these characters takes three bytes in UTF-8. Here i is at most text.size(), so
    // substr cannot throw and just returns less near the end.
    if (text.substr(i, 3) == "年" || text.substr(i, 3) == "月") {
      sep = std::string(text.substr(i, 3));
      i += 3;
    } else if (i < text.size() && (text[i] == '/' || text[i] == '-' || text[i] == '.')) {
      sep = std::string(1, text[i]);
      ++i;
    } else {
      return std::nullopt;
    }
    seps.push_back(sep);
  }
  if (nums.size() != 3) return std::nullopt;
  // What may follow: "日", then an optional time part separated by a space.
  std::string_view rest = text.substr(i);
  if (rest.substr(0, 3) == "日") rest.remove_prefix(3);
  if (!rest.empty() && rest.front() != ' ' && rest.front() != 'T') return std::nullopt;
  if (seps[0] != seps[1] && !(seps[0] == "年" && seps[1] == "月")) return std::nullopt;
  Date d;
  // The width of the digits, not their value, picks the order: "2026/1/5", "1/5/2026" and
  // "5.1.2026" all give 5 January 2026, while "1/5/26" is refused.
  if (widths[0] == 4) {
    d = Date{nums[0], nums[1], nums[2]};
  } else if (widths[2] == 4 && (seps[0] == "/" || seps[0] == "-")) {
    d = Date{nums[2], nums[0], nums[1]};  // M/d/yyyy
  } else if (widths[2] == 4 && seps[0] == ".") {
    d = Date{nums[2], nums[1], nums[0]};  // d.M.yyyy
  } else {
    return std::nullopt;
  }
  if (!Valid(d)) return std::nullopt;
  return d;
}

std::string ChinaDateText(const Clock& clock) {
  // Starts from UTC rather than local ticks, so the device's time zone does not affect the result.
  const Date d = DateFromTicks(clock.UtcTicks() + 8 * 3600 * kTicksPerSecond);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", d.year, d.month, d.day);
  return buf;
}

}  // namespace platform
