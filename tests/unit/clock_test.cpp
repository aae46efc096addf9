/*
 * Checks the platform's date code with fixed values: day numbers and ticks convert to dates and
 * back, date text parses to an optional date, and a hand-set fake clock yields the date in China.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/fakes.h"

namespace {

using platform::Date;

TEST(Clock, DaysRoundTripAndKnownEpochs) {
  EXPECT_EQ(platform::DaysFromDate(Date{1, 1, 1}), 0);
  EXPECT_EQ(platform::DaysFromDate(Date{1970, 1, 1}), 719162);
  // Day 0 is 1 January of year 1, not a leap year, so 59 and 60 are 1 and 2 March.
  for (int64_t days : {0LL, 59LL, 60LL, 719162LL, 738000LL, 2932896LL}) {
    EXPECT_EQ(platform::DaysFromDate(platform::DateFromDays(days)), days);
  }
  EXPECT_EQ(platform::DateFromDays(platform::DaysFromDate(Date{2024, 2, 29}) + 1),
            (Date{2024, 3, 1}));
  // Ticks of 2026-12-23 12:00 local fall on that day.
  const int64_t noon =
      platform::TicksFromDate(Date{2026, 12, 23}) + 12LL * 3600 * platform::kTicksPerSecond;
  EXPECT_EQ(platform::DateFromTicks(noon), (Date{2026, 12, 23}));
}

TEST(Clock, ShortDateTextParsesBackAndStoredFormsAreAccepted) {
  EXPECT_EQ(platform::ShortDateText(Date{2026, 3, 7}), "2026/3/7");
  struct Case {
    const char* text;
    std::optional<Date> expected;
  };
  // With the year last, slashes put the month first and dots the day; mixed separators, impossible
  // dates and trailing letters give nullopt, but a trailing time is accepted.
  const Case cases[] = {
      {"2026/3/7", Date{2026, 3, 7}},
      {"2026/03/07", Date{2026, 3, 7}},
      {"2026-03-07", Date{2026, 3, 7}},
      {"2026.3.7", Date{2026, 3, 7}},
      {"2026年3月7日", Date{2026, 3, 7}},
      {"3/7/2026", Date{2026, 3, 7}},
      {"7.3.2026", Date{2026, 3, 7}},
      {"2026/3/7 0:00:00", Date{2026, 3, 7}},
      {"", std::nullopt},
      {"garbage", std::nullopt},
      {"2026/13/1", std::nullopt},
      {"2025/2/29", std::nullopt},
      {"2026/3", std::nullopt},
      {"2026/3-7", std::nullopt},
      {"2026/3/7x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ParseShortDate(c.text), c.expected) << c.text;
}

TEST(Clock, ChinaDateIsUtcPlusEight) {
  platform::FakeClock clock;
  clock.utc_offset_seconds = 0;  // a device in UTC
  // 16:00 UTC plus eight hours is exactly midnight in China, so one second less falls on the
  // previous day and year.
  clock.local_ticks =
      platform::TicksFromDate(Date{2026, 12, 31}) + 16LL * 3600 * platform::kTicksPerSecond;
  EXPECT_EQ(platform::ChinaDateText(clock), "2027/01/01");
  clock.AdvanceSeconds(-1);
  EXPECT_EQ(platform::ChinaDateText(clock), "2026/12/31");
}

}  // namespace
