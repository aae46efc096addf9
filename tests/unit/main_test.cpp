/*
 * Drives a whole game through text commands, then reads its data, main screen and scene directly
 * to check timing, menu unlocking, starting and old-save repair. Each case builds a fresh
 * TestGame, so values set in one do not reach the next. Clock tests start with newgame, because
 * game time stands still behind the start panel. The frame command moves the game and the wall
 * clock together; the plausibility test steps the two apart instead.
 */
#include <gtest/gtest.h>

#include "test_game.h"

namespace {

using testing_support::TestGame;

TEST(MainClock, SecondsAndTicks) {
  TestGame g;
  g.Run("newgame");
  // The second number is a repeat count: three frames of 1 s give three seconds and three ticks.
  g.Run("frame 1 3");
  EXPECT_EQ(g.d().PlayTime, 3);
  EXPECT_EQ(g.d().RoundTime, 3);
  EXPECT_EQ(g.main().TickCount, 3);
  // A long frame still runs one second-event and one tick: the excess is dropped.
  g.Run("frame 3");
  EXPECT_EQ(g.d().PlayTime, 4);
  EXPECT_EQ(g.main().TickCount, 4);
  EXPECT_EQ(g.main().TimeCheck1, 0.0f);
}

TEST(MainClock, BoostHalvesTheTickIntervalUntilItRunsOut) {
  TestGame g;
  g.Run("newgame");
  g.Run("set ADBuff 1");
  // With the boost on, half a second is a whole tick interval, so this frame ticks once and uses
  // up the single unit of ADBuff.
  g.Run("frame 0.5");
  EXPECT_EQ(g.main().TickCount, 1);
  EXPECT_EQ(g.d().ADBuff, 0);
  g.Run("frame 0.5");  // now the interval is 1 s again
  EXPECT_EQ(g.main().TickCount, 1);
  // The two unboosted half seconds add up to 1 s, so the second tick falls due here.
  g.Run("frame 0.5");
  EXPECT_EQ(g.main().TickCount, 2);
}

TEST(MainClock, ClockStandsStillBehindTheStartPanel) {
  TestGame g;
  g.Run("frame 1 5");
  EXPECT_EQ(g.d().PlayTime, 0);
  EXPECT_EQ(g.d().LeaveTime, 0);
}

TEST(MainClock, LeaveTimeFollowsTheWallClockAndNeverGoesBack) {
  TestGame g;
  g.Run("newgame");
  g.Run("clock 63900000000");
  g.Run("frame 1");
  // The frame command also advances the wall clock by its own length, hence one second more than
  // the time just set.
  EXPECT_EQ(g.d().LeaveTime, 63900000000 + 1);
  g.Run("clock 63800000000");
  g.Run("frame 1");
  EXPECT_EQ(g.d().LeaveTime, 63900000001);
}

TEST(MainClock, AutoSaveCountsOnlyFromStageTwo) {
  TestGame g;
  g.Run("newgame");
  g.Run("set GameStage 1");
  g.Run("frame 1 7");
  EXPECT_EQ(g.main().AutoSaveCount, 0);
  // The seven seconds spent at stage 1 leave no credit: after four more the count is 4, not 11.
  g.Run("set GameStage 2");
  g.Run("frame 1 4");
  EXPECT_EQ(g.main().AutoSaveCount, 4);
  g.Run("frame 1");  // the fifth second saves and restarts the count
  EXPECT_EQ(g.main().AutoSaveCount, 0);
}

// The wall clock is driven separately from the frames here, to model the device's clock.
struct ClockCase {
  const char* what;
  double frame_seconds;   // duration of each frame
  double wall_per_frame;  // wall seconds that pass per frame
  int frames;
  // Use 0 or a whole number from 1 up, since the value is cut to an int before the modulo.
  double jump_every;  // every n-th frame the wall clock jumps by an hour (0 = never)
  bool suspect;
};

TEST(MainClock, PlausibilityCheckFlagsOnlyASteadilyFastWallClock) {
  const ClockCase cases[] = {
      {"true clock", 1.0, 1.0, 400, 0, false},
      {"slow device, 2.5 s frames", 2.5, 2.5, 200, 0, false},
      {"tiny frames", 0.016, 0.016, 20000, 0, false},
      {"suspended now and then", 1.0, 1.0, 400, 37, false},
      {"clock 1.5x fast", 1.0, 1.5, 400, 0, true},
      {"clock 2x fast with slow frames", 2.0, 4.0, 200, 0, true},
  };
  for (const ClockCase& c : cases) {
    TestGame g;
    g.Run("newgame");
    for (int i = 1; i <= c.frames; ++i) {
      g.rp.clock.AdvanceSeconds(c.wall_per_frame);
      // Testing for 0 first keeps the modulo from dividing by zero. With 37, the 400 frames
      // contain ten jumps of an hour, and these must not pass for a fast clock.
      if (c.jump_every > 0 && i % static_cast<int>(c.jump_every) == 0)
        g.rp.clock.AdvanceSeconds(3600);
      // Frame is called directly because the frame command would add its own wall time on top of
      // the step above.
      g.runner.game().Frame(static_cast<float>(c.frame_seconds));
    }
    EXPECT_EQ(g.main().ClockSuspect, c.suspect) << c.what;
    if (c.suspect) {
      EXPECT_FALSE(g.rp.log.lines.empty()) << c.what;
    }
  }
}

TEST(MainMenus, UnlockByStageAndNeverHide) {
  TestGame g;
  g.Run("newgame");
  auto shown = [&](int tab) { return g.s().scene.Visible(g.main().MenuSelectButton[tab]); };
  EXPECT_TRUE(shown(0));
  EXPECT_TRUE(shown(1));
  for (int t = 2; t <= 10; ++t) EXPECT_FALSE(shown(t)) << t;
  g.Run("set GameStage 7");
  g.Run("call Main.MenuUnlock");
  for (int t : {2, 3, 4, 5, 6}) EXPECT_TRUE(shown(t)) << t;
  for (int t : {7, 8, 9, 10}) EXPECT_FALSE(shown(t)) << t;
  g.Run("set GameStage 14");
  g.Run("call Main.MenuUnlock");
  for (int t = 0; t <= 10; ++t) EXPECT_TRUE(shown(t)) << t;
  EXPECT_TRUE(g.s().scene.Visible(g.main().HeaderHuman));
  EXPECT_FALSE(g.s().scene.Visible(g.main().HeaderYabouBit));
  g.Run("set GameStage 0");
  g.Run("call Main.MenuUnlock");
  for (int t = 0; t <= 10; ++t) EXPECT_TRUE(shown(t)) << "hidden again: " << t;
  // The second round or the rollback science reveal the currencies.
  g.Run("set Round 2");
  g.Run("call Main.MenuUnlock");
  EXPECT_TRUE(g.s().scene.Visible(g.main().HeaderYabouBit));
  // Round 2 reveals the currency but not the restart button, which appears once ScienceSi[27] is
  // set.
  EXPECT_FALSE(g.s().scene.Visible(g.main().ReStartButton));
  g.Run("set ScienceSi[27] 1");
  g.Run("call Main.MenuUnlock");
  EXPECT_TRUE(g.s().scene.Visible(g.main().ReStartButton));
}

TEST(MainMenus, SelectMenuShowsExactlyOneTab) {
  TestGame g;
  g.Run("newgame");
  g.Run("call Main.SelectMenu 4");
  EXPECT_EQ(g.Run("call Main.OpenTab"), "4");
  int open = 0;
  // Visible counts as 0 or 1 here, so the sum is the number of open tabs.
  for (auto id : g.main().MainMenu) open += g.s().scene.Visible(id);
  EXPECT_EQ(open, 1);
}

TEST(MainStart, NewGameGivesTwoSlotsAndStampsTheDate) {
  TestGame g;
  EXPECT_TRUE(g.s().scene.Visible(g.main().StartMenu));
  g.Run("newgame");
  EXPECT_FALSE(g.s().scene.Visible(g.main().StartMenu));
  for (int slot : {1, 2}) {
    EXPECT_EQ(g.d().CollectLv[slot], 1);
    EXPECT_EQ(g.d().RefiningLv[slot], 1);
    EXPECT_EQ(g.d().MachiningLv[slot], 1);
  }
  EXPECT_EQ(g.d().CollectLv[3], 0);
  EXPECT_EQ(g.d().DateYMD, "2026/1/1");
  EXPECT_EQ(g.s().story.StoryID, 1);
}

// One old save and the repairs expected on it. A negative leave_buff blocks the save at version 2
// but not at 5 or 9; ADAll is cleared at 2 and kept from 5 on; entry 80 of the records is cleared
// up to 8 and kept at 9.
struct RepairCase {
  int vscode;
  int64_t leave_buff;
  bool blocked;
  bool ad_all_cleared;
  bool crystal_cleared;
};

TEST(MainStart, OldSaveRepairByVersion) {
  const RepairCase cases[] = {
      {2, -5, true, true, true},  {2, 0, false, true, true},    {5, -5, false, false, true},
      {8, 0, false, false, true}, {9, -5, false, false, false},
  };
  for (const RepairCase& c : cases) {
    TestGame g;
    g.d().VSCode = c.vscode;
    g.d().LeaveBuff = c.leave_buff;
    g.d().ADAll = 50;
    g.d().Record[80] = 3;
    g.d().RecordMax[80] = 4;
    // The order matters: the old values must be on disk before the restart, so that continue loads
    // them and runs the repair.
    g.Run("savefile");  // a save written by that version
    g.Run("restart");
    g.Run("continue");
    EXPECT_EQ(g.main().不继承数据, c.blocked) << c.vscode;
    // A blocked save leaves the player on the start panel instead of entering the game.
    EXPECT_EQ(g.s().scene.Visible(g.main().StartMenu), c.blocked) << c.vscode;
    EXPECT_EQ(g.d().ADAll == 0, c.ad_all_cleared) << c.vscode;
    EXPECT_EQ(g.d().Record[80] == 0 && g.d().RecordMax[80] == 0, c.crystal_cleared) << c.vscode;
  }
}

TEST(MainStart, DateCheckResetsTheDailyCountOnALaterDay) {
  struct Case {
    const char* stored;
    bool reset;
  };
  const Case cases[] = {
      {"2026/1/1", false},                        // today in the runner's clock
      {"2025/12/31", true}, {"2026/1/2", false},  // a later stored day is left alone
      {"not a date", true}, {"", false},          // empty: only stamped
  };
  for (const Case& c : cases) {
    TestGame g;
    g.d().DateYMD = c.stored;
    g.d().ADTimes = 7;
    g.Run("call Main.DateCheck");
    EXPECT_EQ(g.d().ADTimes, c.reset ? 0 : 7) << c.stored;
    // An empty date is stamped with today while the count stays at 7; an unreadable one is stamped
    // and also resets the count.
    if (c.reset || std::string(c.stored).empty()) {
      EXPECT_EQ(g.d().DateYMD, "2026/1/1") << c.stored;
    }
  }
}

}  // namespace
