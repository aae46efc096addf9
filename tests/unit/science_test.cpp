/*
 * Researches sciences in a richly stocked game and checks what a new level brings: facilities,
 * program levels, story stages, automatic research and the look of the science tree. The tests
 * write the levels they depend on straight into the game data, then call ScienceLvUp or
 * ScienceAuto, or click through the panels. A science's id picks its array and slot: ScienceSi
 * uses the id itself, ScienceHuman counts from 1000, ScienceBit from 8000 and ScienceYabou from
 * 9000, so 8007 is ScienceBit[7].
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "tables/science_table.h"
#include "test_game.h"

namespace {

using testing_support::TestGame;

// A game with ample stock of everything, so research is limited only by the rules.
struct Rich : TestGame {
  Rich() {
    Run("newgame");
    Run("click SkipButton");
    // Takes the arrays by address and their elements by reference, so the writes land in the game
    // data and not in copies.
    for (auto* stock : {&d().Raw, &d().Material, &d().Item, &d().Record, &d().Human}) {
      for (auto& v : *stock) v = 1e12;
    }
    d().Bit = 1000000000;
    d().Yabou = 1000000000;
  }
  progression::Science& sci() { return s().science; }
};

TEST(Science, FirstPlantsAndLaterOnes) {
  Rich g;
  g.d().ScienceYabou[10] = 2;
  g.d().ScienceYabou[13] = 3;
  g.sci().ScienceLvUp(5);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(g.d().ElectricLv[i], 4) << i;
  // Level 0 means not built: the first research filled slots 1 to 3 and no more.
  EXPECT_EQ(g.d().ElectricLv[4], 0);
  // The two Yabou levels are still in place, yet this second research adds a single plant at level
  // 1 instead of three at level 4.
  g.sci().ScienceLvUp(5);
  EXPECT_EQ(g.d().ElectricLv[4], 1);  // plants always start at 1
  EXPECT_EQ(g.d().GameStage, 6);      // 发电厂 raised the stage (from 0, below 6)
}

TEST(Science, RanchesComputingRoomsAndPrograms) {
  Rich g;
  g.d().ScienceYabou[19] = 1;
  g.sci().ScienceLvUp(76);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(g.d().FieldLv[i], 1) << i;
  EXPECT_EQ(g.d().FieldLv[4], 0);

  Rich h;
  // The facility table below has the other half: with science 11 at level 1, the same research
  // adds one room.
  h.sci().ScienceLvUp(9009);  // without 演算机构: no computing room
  for (int i = 1; i <= 25; ++i) EXPECT_EQ(h.d().ComputerLv[i], 0);

  Rich p;
  p.d().ScienceBit[7] = 2;
  p.d().ExeLvMax[8] = 4;
  p.d().ScienceBit[4] = 1;  // 8007's prerequisite is not checked by research itself
  p.sci().ScienceLvUp(8007);
  EXPECT_EQ(p.d().ScienceBit[7], 3);
  EXPECT_EQ(p.d().ExeLvMax[8], 4);  // already set: unchanged
  // Going from level 3 to 4 opens program 9. It is closed here first, so the 1 can come only from
  // this research.
  p.d().ExeLvMax[9] = 0;
  p.sci().ScienceLvUp(8007);
  EXPECT_EQ(p.d().ExeLvMax[9], 1);
}

TEST(Science, FacilitiesEachLevelBrings) {
  struct Case {
    int science;
    int levelBefore;
    int owned;  // a science set to level 1 beforehand (0: none)
    // Points at the level array to count in, so that one loop serves collectors, plants, ranches
    // and the rest.
    core::IntArray core::GameData::*levels;
    int added;  // facilities of that kind the research adds
  };
  using D = core::GameData;
  // Some rows differ in one condition: 9010 adds no plant alone but one when science 5 is owned.
  // Science 76, which brought three ranches at its first level above, adds none at its second.
  const Case cases[] = {
      {8, 0, 0, &D::CollectLv, 1},      {19, 0, 0, &D::CollectLv, 1},
      {9006, 2, 0, &D::CollectLv, 1},   {9007, 0, 0, &D::RefiningLv, 1},
      {21, 0, 0, &D::MachiningLv, 1},   {34, 0, 0, &D::ElectricLv, 1},
      {1000, 0, 0, &D::FieldLv, 1},     {1000, 2, 0, &D::FieldLv, 1},
      {11, 1, 0, &D::ComputerLv, 1},    {5, 1, 0, &D::ElectricLv, 1},
      {76, 1, 0, &D::FieldLv, 0},       {9010, 0, 0, &D::ElectricLv, 0},
      {9010, 0, 5, &D::ElectricLv, 1},  {9019, 0, 76, &D::FieldLv, 1},
      {9009, 0, 11, &D::ComputerLv, 1},
  };
  const auto built = [](const core::IntArray& a) {
    // Slot 0 is left out of the count, as facilities are numbered from 1.
    return std::count_if(a.begin() + 1, a.end(), [](int lv) { return lv != 0; });
  };
  for (const Case& c : cases) {
    Rich g;
    *progression::ScienceLevelPtr(g.d(), c.science) = c.levelBefore;
    if (c.owned) *progression::ScienceLevelPtr(g.d(), c.owned) = 1;
    // Counted after the setup, so the difference is the work of this one research.
    const auto before = built(g.d().*c.levels);
    g.sci().ScienceLvUp(c.science);
    // Without this check a refused research would pass the rows that expect 0 added facilities.
    ASSERT_EQ(progression::ScienceLevel(g.d(), c.science), c.levelBefore + 1) << c.science;
    EXPECT_EQ(built(g.d().*c.levels), before + c.added) << c.science << " from " << c.levelBefore;
  }
}

TEST(Science, HydrogenRecoveryOpensProgramTenUnlessItIsOpen) {
  // Zero and below both become 1, while 2 stays: the level is lifted to at least 1, not increased
  // by 1.
  for (const auto& [before, after] : {std::pair{0, 1}, {-3, 1}, {2, 2}}) {
    Rich g;
    g.d().ExeLvMax[10] = before;
    g.sci().ScienceLvUp(67);
    EXPECT_EQ(g.d().ExeLvMax[10], after) << before;
  }
}

TEST(Science, ALevelAtTheTopOfItsFieldIsNotRaised) {
  Rich g;
  // One more level would overflow the 32-bit field, so the research must be refused as a whole:
  // the level stays and no Yabou is spent.
  g.d().ScienceYabou[0] = std::numeric_limits<int32_t>::max();  // far past 9000's maximum
  const int64_t yabou = g.d().Yabou;
  g.sci().ScienceLvUp(9000);
  EXPECT_EQ(g.d().ScienceYabou[0], std::numeric_limits<int32_t>::max());
  EXPECT_EQ(g.d().Yabou, yabou);
  // Research itself does not stop at a science's maximum: 9000 reads "Lv3/3" in the views test,
  // yet here 5 becomes 6.
  g.d().ScienceYabou[0] = 5;  // below the top it still rises, as a cost of 0 passes
  g.sci().ScienceLvUp(9000);
  EXPECT_EQ(g.d().ScienceYabou[0], 6);
}

TEST(Science, StoryMilestones) {
  struct Case {
    int science;
    int stageBefore;
    int stageAfter;
    int tutorial;  // 0: the story panel stays closed
  };
  // Sciences 45 and 5 run a second time at the stage they lead to: the stage stays and no story
  // opens. Sciences 100 and 139 raise the stage without a story.
  const Case cases[] = {
      {45, 10, 11, 11}, {45, 11, 11, 0}, {17, 9, 9, 0},    {8, 4, 5, 5},
      {5, 5, 6, 6},     {5, 6, 6, 0},    {100, 14, 15, 0}, {139, 16, 17, 0},
  };
  for (const Case& c : cases) {
    Rich g;
    g.d().GameStage = c.stageBefore;
    // Cleared so that a story left from starting the game is not taken for one opened by the
    // research.
    g.s().story.StoryID = 0;
    g.sci().ScienceLvUp(c.science);
    EXPECT_EQ(g.d().GameStage, c.stageAfter) << c.science << " at " << c.stageBefore;
    EXPECT_EQ(g.s().story.StoryID, c.tutorial) << c.science << " at " << c.stageBefore;
    // Programs 0 to 4 open together with the step from stage 10 to 11; researching 45 when already
    // at 11 leaves them at 0.
    if (c.science == 45) {
      for (int p = 0; p <= 4; ++p)
        EXPECT_EQ(g.d().ExeLvMax[p], c.stageAfter == 11 && c.tutorial ? 1 : 0);
    }
  }
}

TEST(Science, AutomaticResearchCandidatesAndReserve) {
  struct Case {
    int yabou24, yabou25;
    double limit;
    int highestSi;   // highest Si ID raised
    bool human1020;  // 1020 raised
  };
  // The first row stops at id 20 although ids up to 30 are researched; a limit of 5 stops at id 5
  // instead. The third row adds ScienceYabou[25], which brings in 1020 but not 1021.
  const Case cases[] = {{1, 0, 100, 20, false}, {1, 0, 5, 5, false}, {1, 1, 100, 20, true}};
  for (const Case& c : cases) {
    Rich g;
    g.d().ScienceYabou[24] = c.yabou24;
    g.d().ScienceYabou[25] = c.yabou25;
    g.d().AutoSetScience[1] = c.limit;
    for (int id = 1; id <= 30; ++id) g.d().ScienceSi[id] = 1;
    g.d().ScienceSi[8] = 0;  // never researched: never raised
    for (int h = 0; h <= 25; ++h) g.d().ScienceHuman[h] = 1;
    // A full copy, because ScienceAuto changes the levels that the expectations below are worked
    // out from.
    const core::GameData before = g.d();
    g.sci().ScienceAuto();
    for (int id = 1; id <= 30; ++id) {
      // Raisable means already researched and below its maximum; id 8, set to 0, fails the first
      // part.
      const bool raisable = before.ScienceSi[id] > 0 && before.ScienceSi[id] < g.sci().SiMaxLv[id];
      const bool expected = raisable && id <= c.highestSi;
      EXPECT_EQ(g.d().ScienceSi[id], before.ScienceSi[id] + (expected ? 1 : 0))
          << id << " limit " << c.limit;
    }
    EXPECT_EQ(g.d().ScienceHuman[20] == 2, c.human1020);
    EXPECT_EQ(g.d().ScienceHuman[21], 1);
    EXPECT_EQ(g.d().ScienceHuman[0], 2);  // 1000 is always a candidate
  }
  // Nothing while the detail panel is open; a reserve keeps stock back.
  Rich g;
  g.d().ScienceYabou[24] = 1;
  g.d().AutoSetScience[1] = 100;
  g.d().ScienceSi[1] = 1;
  g.sci().SciencePanelOpen(1);
  g.sci().ScienceAuto();
  EXPECT_EQ(g.d().ScienceSi[1], 1);
  g.Run("click SciencePanelClose");
  // Exactly the cost: with the reserve at 1 nothing is bought, and with it at 0 the stock goes
  // from 5 to 0.
  g.d().Item[1] = 5;  // 主舰电力 at level 1 costs 5 光伏板
  g.d().AutoSetScience[0] = 1;
  g.sci().ScienceAuto();
  EXPECT_EQ(g.d().ScienceSi[1], 1);
  g.d().AutoSetScience[0] = 0;
  g.sci().ScienceAuto();
  EXPECT_EQ(g.d().ScienceSi[1], 2);
  EXPECT_EQ(g.d().Item[1], 0);
}

TEST(ScienceViews, TreesPanelsAndStates) {
  Rich g;
  g.Run("set GameStage 4");
  g.Run("call Main.MenuUnlock");
  g.Run("click MenuSelectButton4");
  auto& sc = g.s().scene;
  // Round 1: only IDs 1..27.
  EXPECT_TRUE(sc.Shown(sc.Find("1主舰电力")));
  EXPECT_FALSE(sc.Shown(sc.Find("28岩土星开发")));
  // Three tree selectors; the Yabou and 二足兽 ones appear with progress.
  EXPECT_FALSE(sc.Visible(g.sci().ScienceTreeButton[0]));
  EXPECT_TRUE(sc.Visible(g.sci().ScienceTreeButton[1]));
  EXPECT_FALSE(sc.Visible(g.sci().ScienceTreeButton[2]));
  g.Run("set Round 2");
  g.Run("set GameStage 13");
  // Called after each change of stage, so that the buttons are checked against the new progress.
  g.Run("call Main.MenuUnlock");
  EXPECT_TRUE(sc.Visible(g.sci().ScienceTreeButton[0]));
  EXPECT_TRUE(sc.Visible(g.sci().ScienceTreeButton[2]));
  g.Run("click ScienceTreeButton1");
  EXPECT_TRUE(sc.Shown(sc.Find("28岩土星开发")));
  // A Si science at its maximum: "已满级", green, no action.
  g.d().ScienceSi[43] = 1;
  g.Run("click 43容器回收");
  EXPECT_EQ(sc.Text(g.sci().ScLvUp.status), "已满级");
  EXPECT_EQ(sc.Get(g.sci().ScLvUp.button).color, g.s().ui.ButtonGreen);
  // The colour alone would not show that a click does nothing; an empty listener list does.
  EXPECT_TRUE(sc.Get(g.sci().ScLvUp.button).listeners.empty());
  // A Yabou science at its maximum: green, no action, empty status.
  g.Run("click SciencePanelClose");
  g.Run("click ScienceTreeButton0");
  g.d().ScienceYabou[0] = 3;
  g.Run("click 9000硅基的野望");
  EXPECT_EQ(sc.Text(g.sci().ScLvUp.status), "");
  EXPECT_EQ(sc.Get(g.sci().ScLvUp.button).color, g.s().ui.ButtonGreen);
  EXPECT_TRUE(sc.Get(g.sci().ScLvUp.button).listeners.empty());
  // A locked science: "需要前置科技", red, no action.
  g.Run("click SciencePanelClose");
  g.Run("click 9002冶练经验");
  EXPECT_EQ(sc.Text(g.sci().ScLvUp.status), "需要前置科技");
  EXPECT_TRUE(sc.Get(g.sci().ScLvUp.button).listeners.empty());
  // Cell states: locked grey, affordable blue, maxed green.
  g.Run("call Science.ShowYabouScienceMenu");
  // The grid is indexed from 0 while the ids start at 9000, so cell(9002) is entry 2.
  const auto cell = [&](int id) {
    return g.sci().ScienceGridYabou[static_cast<size_t>(id - 9000)];
  };
  EXPECT_EQ(sc.Get(cell(9000).frame).sprite, g.s().ui.ScGridGreen);
  EXPECT_EQ(sc.Get(cell(9001).frame).sprite, g.s().ui.ScGridBlue);
  EXPECT_EQ(sc.Get(cell(9002).frame).sprite, g.s().ui.ScGridGrey);
  EXPECT_EQ(sc.Text(cell(9000).level), "Lv3/3");
}

TEST(ScienceViews, ScrollAnimation) {
  Rich g;
  g.Run("set Round 2");
  g.Run("call Main.SelectMenu 4");
  g.Run("call Science.硅基ScrollToBottom");
  g.Run("frame 0.25");
  // The first frame only places the view at the start, though 0.25 seconds pass; the second covers
  // half the way.
  EXPECT_NEAR(g.s().scene.Value(g.sci().硅基科技树), 1.0, 1e-6);  // first frame: start position
  g.Run("frame 0.25");
  EXPECT_NEAR(g.s().scene.Value(g.sci().硅基科技树), 0.5, 1e-6);
  g.Run("frame 0.25 2");
  // The last command runs two frames, one more than the remaining half needs, so the value must
  // stop at 0 and not run past it.
  EXPECT_EQ(g.s().scene.Value(g.sci().硅基科技树), 0.0);
}

}  // namespace
