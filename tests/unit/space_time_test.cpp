/*
 * Checks production for time spent away from the game, and the fast-forward that spends the time
 * banked from it. Away sets up a game with a steady sand income, Leave places the clock relative
 * to the last run, Pay runs the payout and turns the gain in sand back into ticks, and Popup reads
 * the message shown. A payout produces at most 1800 ticks at once in these cases; time beyond that
 * goes to LeaveBuff, from which a fast-forward takes 1800.
 */
#include "progression/space_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "test_game.h"

namespace {

using testing_support::TestGame;

// Counted from the start of year 1: 739616 days of 86400 seconds.
constexpr int64_t kT0 = 63902822400;  // 2026-01-01 00:00:00, local seconds
const std::string kBankText =
    "超时空能量\n（超过30分钟的部分会转换成超时空能量，可以在主舰."
    "时空选项卡使用，存储上限为24小时）\n";

// A new game with one collector on sand, so the ticks of a payout can be counted in stock.
struct Away {
  TestGame g;
  double rate = 0;  // sand per tick
  Away() {
    g.Run("newgame");
    g.Run("set CollectTG[1] 11");
    // Works out the rates again for the collector just set. The rate read next must not be 0,
    // since Pay divides by it.
    g.main().GrowSet();
    rate = g.main().RawGrow[1];
    // Hidden so that a visible panel later means the tested call opened it; Popup relies on this.
    g.s().scene.SetVisible(g.s().help.helpPanel, false);
  }
  // The game last ran at kT0; the clock now reads `away` seconds later.
  void Leave(int64_t away) {
    // Both ends are set on every call, so one test can leave several times; a negative value puts
    // the clock before the last run.
    g.d().LeaveTime = kT0;
    g.rp.clock.SetLocalSeconds(kT0 + away);
  }
  // Runs a payout; returns the ticks it produced.
  int64_t Pay() {
    const double before = g.d().Raw[1];
    g.Run("call SpaceTime.LeaveBonus");
    // The rate stays fixed during the batch, so gain divided by rate is the tick count; rounding
    // removes the floating-point remainder.
    return std::llround((g.d().Raw[1] - before) / rate);
  }
  std::string Popup() {
    return g.s().scene.Visible(g.s().help.helpPanel) ? g.s().scene.Text(g.s().help.helpPanelTxt)
                                                     : "";
  }
};

TEST(LeaveBonus, PaysTheTimeAway) {
  struct Case {
    const char* what;
    int64_t away, ad_before, bank_before;
    int64_t ticks, ad_after, bank_after;
    std::string message;
  };
  // Two units of boost give one extra tick: 1000 s with 600 gives 1300, and a lone unit gives none
  // but is used up. With 5000, 1000 s use 2000 and make 2000 ticks: 1800 are paid, 200 banked.
  // Three days count as 24 hours, so 86400 - 1800 = 84600 are banked. Added to 5000 that would be
  // 89600, cut to 86400, but a bank already at 90000 is not reduced.
  const Case cases[] = {
      {"5 s: nothing", 5, 0, 0, 0, 0, 0, ""},
      {"6 s", 6, 0, 0, 6, 0, 0, "你离开了6秒，获得了6时刻的生产"},
      {"boost partly used", 1000, 600, 0, 1300, 0, 0, "你离开了1000秒，获得了1300时刻的生产"},
      {"boost covers it all", 900, 1800, 0, 1800, 0, 0, "你离开了900秒，获得了1800时刻的生产"},
      {"odd boost", 1000, 1, 0, 1000, 0, 0, "你离开了1000秒，获得了1000时刻的生产"},
      {"boost beyond the batch", 1000, 5000, 0, 1800, 3000, 200,
       "你离开了1000秒，获得了1800时刻的生产，获得了0.06小时" + kBankText},
      {"three days", 3 * 86400, 0, 0, 1800, 0, 84600,
       "你离开了259200秒，获得了1800时刻的生产，获得了23.5小时" + kBankText},
      {"three days onto a bank", 3 * 86400, 0, 5000, 1800, 0, 86400,
       "你离开了259200秒，获得了1800时刻的生产，获得了23.5小时" + kBankText},
      {"a boosted bank above the cap is kept", 3 * 86400, 0, 90000, 1800, 0, 90000,
       "你离开了259200秒，获得了1800时刻的生产，获得了23.5小时" + kBankText},
  };
  for (const Case& c : cases) {
    Away a;
    a.g.d().ADBuff = c.ad_before;
    a.g.d().LeaveBuff = c.bank_before;
    // Raised beforehand, so the 0 expected below shows that the payout cleared it.
    a.g.d().TimeBug = 1;
    a.Leave(c.away);
    EXPECT_EQ(a.Pay(), c.ticks) << c.what;
    EXPECT_EQ(a.g.d().ADBuff, c.ad_after) << c.what;
    EXPECT_EQ(a.g.d().LeaveBuff, c.bank_after) << c.what;
    EXPECT_EQ(a.Popup(), c.message) << c.what;
    EXPECT_EQ(a.g.d().TimeBug, 0) << c.what;
    EXPECT_EQ(a.g.d().LeaveTime, kT0) << c.what;  // the clock step moves it, not the payout
    EXPECT_FALSE(a.g.s().spaceTime.IsLeave) << c.what;
  }
}

TEST(LeaveBonus, AClockSetBackPaysNothingUntilItPassesLeaveTime) {
  Away a;
  a.Leave(-600);
  EXPECT_EQ(a.Pay(), 0);
  EXPECT_EQ(a.Popup(), "发现系统时间改动，直到10分钟后，无法获得离线收益");
  EXPECT_EQ(a.g.d().TimeBug, 1);
  // Minutes are cut to whole ones, so 59 seconds read as 0, yet the payout is still refused.
  a.Leave(-59);
  a.Pay();
  EXPECT_EQ(a.Popup(), "发现系统时间改动，直到0分钟后，无法获得离线收益");
  a.Leave(30);
  EXPECT_EQ(a.Pay(), 30);
  EXPECT_EQ(a.g.d().TimeBug, 0);
  // A record that never ran pays nothing.
  a.g.d().LeaveTime = 0;
  EXPECT_EQ(a.Pay(), 0);
}

TEST(LeaveBonus, GaugeShowsTheBankInHours) {
  struct Case {
    int64_t bank;
    const char* label;
  };
  // 200 / 3600 is 0.0556, shown as 0.06, and 1799 / 3600 is 0.4997, shown as 0.5. A negative bank
  // is shown with its sign.
  const Case cases[] = {{0, "0小时"},        {200, "0.06小时"}, {1799, "0.5小时"},
                        {84600, "23.5小时"}, {86400, "24小时"}, {-1800, "-0.5小时"}};
  Away a;
  a.g.Run("click MenuSelectButton0");
  a.g.Run("click MainShipButton1");
  for (const Case& c : cases) {
    a.g.d().LeaveBuff = c.bank;
    a.g.Run("call SpaceTime.ShowLeaveMenu");
    EXPECT_EQ(a.g.s().scene.Text(a.g.s().spaceTime.TimeSliderTxt), c.label);
    // The slider holds the bank in seconds, not the rounded hours of the label.
    EXPECT_EQ(a.g.s().scene.Value(a.g.s().spaceTime.TimeSlider), static_cast<double>(c.bank));
  }
  // Half-way values round to even, as the hours texts do.
  EXPECT_EQ(progression::RoundHours(0.125), 0.12);
  // 0.125 and 0.375 are exact in binary, so these are true ties: one goes down to 0.12, the other
  // up to 0.38.
  EXPECT_EQ(progression::RoundHours(0.375), 0.38);
  EXPECT_EQ(progression::RoundHours(static_cast<double>(200.0f / 3600.0f)), 0.06);
}

TEST(LeaveBonus, AppResumePaysWhilePlayingOnly) {
  Away a;
  a.Leave(100);
  a.g.Run("call SpaceTime.OnApplicationPause true");
  EXPECT_EQ(a.Popup(), "");
  // Measured by hand because Pay would run the payout itself, and here the resume must do it.
  const double before = a.g.d().Raw[1];
  a.g.Run("call SpaceTime.OnApplicationPause false");
  EXPECT_EQ(a.Popup(), "你离开了100秒，获得了100时刻的生产");
  EXPECT_EQ(std::llround((a.g.d().Raw[1] - before) / a.rate), 100);
  // Behind the start panel the clock stands still: Continue pays instead.
  TestGame start;
  // No new game is started here, so the start panel is still up.
  start.d().LeaveTime = kT0;
  start.rp.clock.SetLocalSeconds(kT0 + 100);
  start.Run("call SpaceTime.OnApplicationPause false");
  EXPECT_FALSE(start.s().scene.Visible(start.s().help.helpPanel));
}

TEST(LeaveBonus, PlantsWhoseFuelCameBackDuringTheBatchGetNewRates) {
  Away a;
  a.g.Script("set ElectricLv[1] 1\nset ElectricTG[1] 2\nset Item[7] 0");
  a.g.main().GrowSet();
  a.g.Run("tick 3");
  // The plant must be flagged as out of fuel first; otherwise the false expected after the batch
  // would prove nothing.
  ASSERT_TRUE(a.g.main().ElectricChange[1]);
  a.g.Run("set Item[7] 1000");
  a.Leave(10);
  a.Pay();
  EXPECT_FALSE(a.g.main().ElectricChange[1]);
  EXPECT_TRUE(a.g.main().GrowNeedSet);
}

TEST(FastForward, SpendsHalfAnHourOverThreeFrames) {
  Away a;
  a.g.Run("click MenuSelectButton0");
  a.g.Run("click MainShipButton1");
  // Enough for two runs of 1800; the second must bring it to exactly 0.
  a.g.d().LeaveBuff = 3600;
  // Set to the present moment, because a LeaveTime more than 60 seconds ahead of the clock makes
  // the fast-forward refuse, as the next test shows.
  a.g.d().LeaveTime = a.g.rp.clock.LocalTicks() / platform::kTicksPerSecond;
  const double before = a.g.d().Raw[1];
  const ui::NodeId busy = a.g.s().spaceTime.LeaveingTxt;
  EXPECT_EQ(a.g.Run("click FastForwardButton"), "");
  EXPECT_TRUE(a.g.s().scene.Shown(busy));  // drawn before the work starts
  EXPECT_EQ(a.g.d().LeaveBuff, 3600);
  a.g.Run("frame 0.01");  // the work runs inside this frame
  EXPECT_EQ(a.g.d().LeaveBuff, 1800);
  EXPECT_EQ(std::llround((a.g.d().Raw[1] - before) / a.rate), 1800);
  EXPECT_EQ(a.Popup(), "时间快进了0.5小时\n产量变动次数0");
  EXPECT_TRUE(a.g.s().scene.Shown(busy));
  EXPECT_EQ(a.g.s().scene.Text(a.g.s().spaceTime.TimeSliderTxt), "0.5小时");
  a.g.Run("frame 0.01");  // the label's task has completed
  EXPECT_FALSE(a.g.s().scene.Shown(busy));
  // The previous batch asked for new rates when it ended: this one counts that recomputation.
  a.g.Run("click FastForwardButton");
  a.g.Run("frame 0.01");
  EXPECT_EQ(a.Popup(), "时间快进了0.5小时\n产量变动次数1");
  EXPECT_EQ(a.g.d().LeaveBuff, 0);
}

TEST(FastForward, RefusesWithoutEnergyOrWithAnImplausibleClock) {
  struct Case {
    const char* what;
    int64_t bank;
    int64_t leave_ahead;  // LeaveTime minus the wall clock, seconds
    bool clock_suspect;
    const char* message;  // nullptr: the fast-forward starts
  };
  // The rows sit on both sides of each limit: 1799 against 1800 ticks, and 61 against 60 seconds.
  // A clock an hour ahead is accepted, while ClockSuspect refuses even with no gap.
  const Case cases[] = {
      {"1799 ticks", 1799, 0, false, "超时空能量不足"},
      {"clock 61 s behind", 1800, 61, false, "系统时间与实际时间相差过大，无法使用本功能"},
      {"clock 60 s behind", 1800, 60, false, nullptr},
      {"clock ahead", 1800, -3600, false, nullptr},
      {"sped-up clock seen", 1800, 0, true, "系统时间与实际时间相差过大，无法使用本功能"},
  };
  for (const Case& c : cases) {
    Away a;
    a.g.d().LeaveBuff = c.bank;
    a.g.d().LeaveTime = a.g.rp.clock.LocalTicks() / platform::kTicksPerSecond + c.leave_ahead;
    a.g.main().ClockSuspect = c.clock_suspect;
    a.g.Run("call SpaceTime.FastForward");
    // Run for the refused rows too: the work happens in the frame after the call, so only then
    // does an unchanged bank show that nothing started.
    a.g.Run("frame 0.01");
    if (c.message) {
      EXPECT_EQ(a.Popup(), c.message) << c.what;
      EXPECT_EQ(a.g.d().LeaveBuff, c.bank) << c.what;
      EXPECT_FALSE(a.g.s().scene.Visible(a.g.s().spaceTime.LeaveingTxt)) << c.what;
    } else {
      EXPECT_EQ(a.g.d().LeaveBuff, c.bank - 1800) << c.what;
    }
  }
}

}  // namespace
