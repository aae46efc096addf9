// Wall clock and calendar helpers. Ticks are 100-ns units since 0001-01-01 00:00:00.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

constexpr int64_t kTicksPerSecond = 10'000'000;
// 0001-01-01 to 1970-01-01, the epoch the hosts' system clocks count from.
constexpr int64_t kUnixEpochDays = 719162;
constexpr int64_t kUnixEpochTicks = kUnixEpochDays * 86400 * kTicksPerSecond;

// A calendar day.
struct Date {
  int year = 1;
  int month = 1;
  int day = 1;
  auto operator<=>(const Date&) const = default;
};

// The device's wall clock.
class Clock {
 public:
  virtual ~Clock() = default;
  // Local time as 100-ns ticks since 0001-01-01.
  virtual int64_t LocalTicks() const = 0;
  // UTC time as 100-ns ticks since 0001-01-01.
  virtual int64_t UtcTicks() const = 0;
};

// Days since 0001-01-01 for a proleptic Gregorian date.
int64_t DaysFromDate(const Date& d);
// Inverse of DaysFromDate.
Date DateFromDays(int64_t days);
// Calendar day of a tick count.
Date DateFromTicks(int64_t ticks);
// Tick count of midnight of a day.
int64_t TicksFromDate(const Date& d);
// Whole seconds of a tick count (floor).
int64_t SecondsFromTicks(int64_t ticks);

// Today's local date.
Date LocalToday(const Clock& clock);
// The short date text stored in saves: "yyyy/M/d".
std::string ShortDateText(const Date& d);
// Reads a stored date text: "yyyy/M/d", "yyyy-MM-dd", "yyyy.M.d", "yyyy年M月d日", "M/d/yyyy",
// "d.M.yyyy", optionally followed by a time; nothing else.
std::optional<Date> ParseShortDate(std::string_view text);
// The current date in China Standard Time (UTC+8) as "yyyy/MM/dd".
std::string ChinaDateText(const Clock& clock);

}  // namespace platform
