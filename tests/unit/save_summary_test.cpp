/*
 * Builds a record, signs it as a save text, then summarizes and formats that text, so the first
 * test runs the whole path. The others pass hand-made values directly to the progress comparison
 * and the time formatters.
 */
#include "kit/save_summary.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/md5.h"

namespace {

using services::CompareProgress;
using services::SaveSummary;

TEST(SaveSummary, ReadsAGoodTextAndRefusesADamagedOne) {
  platform::Md5Digest md5;
  core::GameData d;
  d.Round = 3;
  d.GameStage = 12;
  d.PlayTime = 3 * 3600 + 4 * 60 + 5;
  d.Yabou = 77;
  // Seconds are cut, not rounded: the 59 here still shows 03:15, and the 11045 seconds of play
  // time show 3小时4分.
  d.LeaveTime = platform::DaysFromDate({2026, 12, 25}) * 86400 + 3 * 3600 + 15 * 60 + 59;
  const std::string text = *services::MakeSaveText(d, md5);

  const std::optional<SaveSummary> s = services::SummarizeSaveText(text, md5);
  ASSERT_TRUE(s);
  EXPECT_EQ(services::SummaryLine(*s),
            "2026-12-25 03:15 · 第3周目 · 阶段12 · 游戏时间 3小时4分 · 野望 77");

  std::string damaged = text;
  // Both branches give a character different from the present one, so the text surely changes
  // while its length does not.
  damaged[10] = damaged[10] == '1' ? '2' : '1';
  EXPECT_FALSE(services::SummarizeSaveText(damaged, md5));
  EXPECT_FALSE(services::SummarizeSaveText("short", md5));
}

TEST(SaveSummary, FurtherAlongGoesByRoundThenStageThenPlayTime) {
  const SaveSummary base{100, 2, 10, 5000, 9};
  struct Case {
    SaveSummary other;
    int expected;  // sign of CompareProgress(base, other)
  };
  const Case cases[] = {
      {{100, 1, 17, 99999, 999}, 1},  // an earlier round loses whatever else it has
      {{100, 3, 0, 0, 0}, -1},       {{100, 2, 9, 99999, 0}, 1},  // same round: stage decides
      {{100, 2, 10, 5001, 0}, -1},                                // same stage: play time decides
      {{999, 2, 10, 5000, 0}, 0},                                 // time and Yabou do not
  };
  for (const Case& c : cases) {
    const int got = CompareProgress(base, c.other);
    EXPECT_EQ((got > 0) - (got < 0), c.expected) << c.other.Round << " " << c.other.GameStage;
    // Swapping the arguments must give the exact negative, so the size of the result has to match
    // as well as its sign.
    EXPECT_EQ(CompareProgress(c.other, base), -got);
  }
}

TEST(SaveSummary, TimeTexts) {
  EXPECT_EQ(services::SaveTimeText(0), "从未运行");
  EXPECT_EQ(services::PlayTimeText(59), "0分");
  // Hours never roll over into days: 90060 seconds stay 25 hours and 1 minute.
  EXPECT_EQ(services::PlayTimeText(3600 * 25 + 60), "25小时1分");
  EXPECT_EQ(services::PlayTimeText(-5), "0分");
}

}  // namespace
