#include <gtest/gtest.h>

#include "tables/formula_table.h"
#include "test_game.h"

namespace {

using testing_support::TestGame;

// A new game with the refining tab open and refinery n's formula panel shown.
struct Factories : TestGame {
  Factories() {
    Run("newgame");
    Run("click SkipButton");
    Run("set GameStage 9");
    Run("call Main.MenuUnlock");
  }
  ui::Scene& sc() { return s().scene; }
  std::string Text(const std::string& path) { return sc().Text(sc().Find(path)); }
  void Choose(const std::string& row, int formula) {
    Run("click " + row);
    ASSERT_EQ(Run("click 配方" + std::to_string(formula)), "") << formula;
  }
};

TEST(Factories, ChoosingFormulasRefundsAndKeeps) {
  Factories f;
  f.Run("click MenuSelectButton2");
  f.Run("set ScienceSi[9] 1");  // offers formula 5 (硅块)
  const auto silicon = facilities::配方数据(f.d(), 5);
  ASSERT_EQ(silicon.In1ID, 1);
  ASSERT_EQ(silicon.In1Num, 400);
  f.Choose("冶练1", 5);
  f.Run("set RefiningProgress[1] 120");
  f.Run("set Raw[1] 7");
  // The same formula again: nothing is refunded, progress stays.
  f.Choose("冶练1", 5);
  EXPECT_EQ(f.d().RefiningProgress[1], 120);
  EXPECT_EQ(f.d().Raw[1], 7);
  // Another formula: the running cycle comes back, progress restarts.
  f.Choose("冶练1", 1);
  EXPECT_EQ(f.d().RefiningProgress[1], 0);
  EXPECT_EQ(f.d().Raw[1], 407);
  EXPECT_EQ(f.sc().Value(f.s().machining.RefiningGrid[1].slider), 0);
  // With no cycle running nothing is refunded.
  f.Choose("冶练1", 5);
  EXPECT_EQ(f.d().Raw[1], 407);
  EXPECT_EQ(f.d().RefiningTG[1], 5);
}

TEST(Factories, LandFullRefusesOnlyNewOccupants) {
  Factories f;
  f.Run("click MenuSelectButton2");
  f.Choose("冶练1", 1);
  f.Run("set ScienceSi[7] 0");
  // Fill the land: ten occupied slots on ten land.
  for (int i = 3; i <= 11; ++i) {
    f.Run("set RefiningLv[" + std::to_string(i) + "] 1");
    f.Run("set RefiningTG[" + std::to_string(i) + "] 2");
  }
  f.Run("call Main.GrowSet");
  ASSERT_EQ(f.main().Land, 10);
  ASSERT_EQ(f.main().LandMax, 10);
  f.Choose("冶练2", 1);
  EXPECT_EQ(f.Run("popup"), "\"占地已满\"");
  EXPECT_EQ(f.d().RefiningTG[2], 0);
  f.Run("click HelpClose");
  f.Choose("冶练1", 3);  // replacing a running formula needs no land
  EXPECT_EQ(f.d().RefiningTG[1], 3);
  EXPECT_EQ(f.Run("popup"), "null");
  // Power plants: an idle plant cannot take a first mode; a running one can switch.
  f.Run("set GameStage 9");
  f.Run("set ElectricLv[1] 1");
  f.Run("set ElectricLv[2] 1");
  f.Run("set ElectricTG[2] 1");
  f.Run("set RefiningTG[11] 0");
  f.Run("call Main.GrowSet");
  f.Run("call Main.SelectMenu 6");
  f.Run("click 电厂1");
  f.Run("click 光伏发电");
  EXPECT_EQ(f.d().ElectricTG[1], 0);
  EXPECT_EQ(f.Run("popup"), "\"占地已满\"");
  f.Run("click HelpClose");
  f.Run("click 电厂2");
  f.Run("click 停止");
  EXPECT_EQ(f.d().ElectricTG[2], 0);
}

TEST(Factories, TwoIdlePlantsInOneTickCannotOverfillTheLand) {
  Factories f;
  for (int i = 1; i <= 9; ++i) {
    f.Run("set RefiningLv[" + std::to_string(i) + "] 1");
    f.Run("set RefiningTG[" + std::to_string(i) + "] 1");
  }
  f.Run("set ElectricLv[1] 1");
  f.Run("set ElectricLv[2] 1");
  f.Run("call Main.GrowSet");
  ASSERT_EQ(f.main().Land, 9);
  f.Run("call Main.SelectMenu 6");
  f.Run("click 电厂1");
  f.Run("click 光伏发电");
  f.Run("click 电厂2");
  f.Run("click 光伏发电");
  EXPECT_EQ(f.d().ElectricTG[1], 1);
  EXPECT_EQ(f.d().ElectricTG[2], 0);
  EXPECT_EQ(f.main().Land, 10);
}

TEST(Factories, LevelUpsByPlayerAndAutomation) {
  Factories f;
  f.Run("click MenuSelectButton2");
  f.Run("set RefiningLv[1] 19");
  f.Run("set Material[8] 60");
  f.Run("click 冶练1");
  EXPECT_EQ(f.Text("FactoryLvUpButton/PriceNum"), "50");
  f.Run("click FactoryLvUpButton");
  EXPECT_EQ(f.d().RefiningLv[1], 20);
  EXPECT_EQ(f.d().Material[8], 10);
  // The panel reopened with the new level: at 20 without 设施扩建 there is no price.
  EXPECT_EQ(f.Text("FactoryLv"), "Lv20");
  EXPECT_EQ(f.Text("FactoryLvUpButton/PriceNum"), "已满级");
  EXPECT_EQ(f.sc().Get(f.sc().Find("FactoryLvUpButton")).color, f.s().ui.ButtonGreen);
  f.Run("click FactoryLvUpButton");
  EXPECT_EQ(f.d().RefiningLv[1], 20);
  f.Run("set ScienceSi[75] 1");
  f.Run("set Material[13] 5");
  f.Run("click 冶练1");
  EXPECT_EQ(f.sc().Get(f.sc().Find("FactoryLvUpButton")).color, f.s().ui.ButtonWhite);
  f.Run("click FactoryLvUpButton");
  EXPECT_EQ(f.d().RefiningLv[1], 21);
  EXPECT_EQ(f.d().Material[13], 0);
  EXPECT_TRUE(f.main().GrowNeedSet);

  // Automation: up to the limit, keeping the reserve, never at 0 or 30.
  struct Case {
    int level;
    double limit, reserve, stock;
    int expected;
  };
  const Case cases[] = {
      {5, 6, 0, 1000, 6},     {6, 6, 0, 1000, 6},   {0, 6, 0, 1000, 0},
      {5, 6, 996, 1020, 5},  // price 25: 1020 < 25 + 996
      {5, 6, 996, 1020.9, 5}, {5, 6, 996, 1021, 6}, {30, 99, 0, 1e9, 30},
  };
  for (const Case& c : cases) {
    Factories g;
    g.d().RefiningLv[3] = c.level;
    g.d().AutoSet[3] = c.limit;
    g.d().AutoSet[4] = c.reserve;
    g.d().Material[4] = c.stock;
    g.d().Material[13] = c.stock;
    g.s().machining.RefiningLvUpAuto(3);
    EXPECT_EQ(g.d().RefiningLv[3], c.expected) << c.level << " " << c.reserve << " " << c.stock;
  }
}

TEST(Factories, OverclockMarkersByProgramAndLandmark) {
  for (auto [landmark, count] : {std::pair{7, 4}, {6, 3}}) {
    Factories f;
    f.Run("set ExeLvUse[7] 2");
    f.Run("set BuildLv[20] " + std::to_string(landmark));
    for (int i = 1; i <= 5; ++i) f.Run("set RefiningLv[" + std::to_string(i) + "] 1");
    f.Run("click MenuSelectButton2");
    EXPECT_EQ(f.s().machining.OcLvR, count);
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(f.sc().Visible(f.s().machining.RefiningGrid[i].overclock), i <= count)
          << landmark << " " << i;
    }
  }
}

TEST(FactoryViews, FormulaDisplays) {
  Factories f;
  f.Run("click MenuSelectButton2");
  const auto& row = f.s().machining.RefiningGrid[1].formula;
  EXPECT_EQ(f.sc().Get(row.L1).sprite, f.s().ui.NoImg);  // no formula
  for (auto label : {row.L1N, row.L2N, row.L3N, row.R1N}) EXPECT_EQ(f.sc().Text(label), "");
  f.Choose("冶练1", 1);
  f.Run("set Raw[1] 300");
  f.Run("call Main.刷新显示");
  EXPECT_EQ(f.sc().Text(row.L1N), "300\n/100");
  // A refresh with nothing changed sends nothing: no figure is written and written back.
  f.sc().Drain();
  f.Run("call Main.刷新显示");
  for (const ui::NodeRecord& r : f.sc().Drain()) ADD_FAILURE() << "resent: " << r.node->name;
  f.Run("set Raw[1] 0");
  f.Run("call Main.刷新显示");
  EXPECT_EQ(f.sc().Text(row.L1N), "\n/100");
  EXPECT_EQ(f.sc().Text(row.R1N), "\n/1");
  // A batch stage with 12 outputs: "\n/12" in the row, ShowNum(12) in the entry.
  f.Run("set ScienceSi[55] 1");
  f.Run("call Main.刷新显示");
  EXPECT_EQ(f.sc().Text(row.R1N), "\n/12");
  f.Run("call Machining.SetNewFormula 1");
  EXPECT_EQ(f.Text("配方1/配方模板/R1N"), "12");
  EXPECT_EQ(f.Text("配方2/配方模板/R1N"), "");
}

TEST(FactoryViews, RefiningPages) {
  Factories f;
  f.Run("click MenuSelectButton2");
  for (int i = 0; i <= 40; ++i) f.Run("set ScienceSi1[" + std::to_string(i) + "] 1");
  for (int i = 0; i <= 99; ++i) f.Run("set ScienceSi[" + std::to_string(i) + "] 1");
  f.Run("click 冶练1");
  auto shown = [&](int id) { return f.sc().Visible(f.sc().Find("配方" + std::to_string(id))); };
  EXPECT_TRUE(f.sc().Visible(f.s().machining.配方翻页));
  EXPECT_TRUE(shown(21));
  EXPECT_TRUE(shown(23));
  f.Run("click 配方页1");
  EXPECT_TRUE(shown(20));
  EXPECT_FALSE(shown(21));
  EXPECT_FALSE(shown(23));
  f.Run("click 配方页2");
  EXPECT_FALSE(shown(20));
  EXPECT_TRUE(shown(22));
  f.Run("click 配方页0");
  EXPECT_TRUE(shown(1));
  EXPECT_TRUE(shown(23));
  EXPECT_FALSE(shown(1001));  // other kinds' lists stay hidden
}

TEST(Collectors, TargetChoiceLocksAndStop) {
  Factories f;
  f.Run("click 采集1");
  f.Run("click 海藻星");
  f.Run("click 原料3");  // water needs 液体运输
  EXPECT_EQ(f.Run("popup"), "\"需要研发特定科技才能采集\"");
  EXPECT_EQ(f.d().CollectTG[1], 0);
  f.Run("click HelpClose");
  f.Run("click 原料1");
  f.Run("click 采集2");
  f.Run("click 海藻星");
  f.Run("click 原料1");
  EXPECT_EQ(f.Run("popup"), "\"有其他采集器正在该地点采集\"");
  f.Run("click HelpClose");
  // A collector may re-take its own slot; stopping clears target and rate.
  f.Run("click 采集1");
  f.Run("click 海藻星");
  f.Run("click 原料1");
  EXPECT_EQ(f.d().CollectTG[1], 11);
  f.Run("click 采集1");
  f.Run("click RawStop");
  EXPECT_EQ(f.d().CollectTG[1], 0);
  EXPECT_EQ(f.main().CollectGrow[1], 0);
  EXPECT_EQ(f.main().RawGrow[1], 0);
}

TEST(Collectors, LevelUpsAndAutomation) {
  Factories f;
  f.Run("set Item[2] 3");
  f.Run("click 采集1");
  f.Run("click CollectLvUpButton");
  EXPECT_EQ(f.d().CollectLv[1], 2);
  EXPECT_EQ(f.d().Item[2], 2);
  EXPECT_EQ(f.Text("CollectLv"), "Lv2");
  // Automation: limit 6 stops at 6; reserve 96 with 100 cables and price 5 waits, 95 pays.
  struct Case {
    int level;
    double limit, reserve;
    int expected;
  };
  for (const Case& c : {Case{5, 6, 0, 6}, Case{6, 6, 0, 6}, Case{5, 9, 96, 5}, Case{5, 9, 95, 6}}) {
    Factories g;
    g.d().CollectLv[1] = c.level;
    g.d().AutoSet[0] = c.limit;
    g.d().AutoSet[1] = c.reserve;
    g.d().Item[2] = 100;
    g.s().planet.CollectLvUpAuto(1);
    EXPECT_EQ(g.d().CollectLv[1], c.expected) << c.level << " " << c.reserve;
  }
}

TEST(PowerPlants, ModesFuelAndLabels) {
  Factories f;
  f.Run("set ElectricLv[1] 1");
  f.Run("set ScienceSi[17] 1");
  f.Run("set ScienceSi[39] 2");
  f.Run("set Item[7] 5");
  f.Run("set Item[10] 5");
  f.Run("call Main.SelectMenu 6");
  f.Run("click 电厂1");
  f.Run("click 火力发电");
  f.Run("tick 1");
  EXPECT_EQ(f.d().ElectricProgress[1], 102);
  EXPECT_EQ(f.main().FuelMax, 102);
  f.Run("call Main.刷新显示");
  EXPECT_EQ(f.Text("电厂1/消耗"), "1燃气/102s");
  EXPECT_EQ(f.Text("电厂1/燃料"), "燃料102/102");
  f.Run("tick 2");
  // Re-choosing the same mode keeps the gauge.
  f.Run("click 电厂1");
  f.Run("click 火力发电");
  EXPECT_EQ(f.d().ElectricProgress[1], 100);
  // Gas to oil: the gauge restarts and the next tick loads one oil.
  f.Run("click 电厂1");
  f.Run("click 火力发电燃油");
  EXPECT_EQ(f.d().ElectricProgress[1], 0);
  f.Run("tick 1");
  EXPECT_EQ(f.d().ElectricProgress[1], 102);
  EXPECT_EQ(f.d().Item[10], 4);
  EXPECT_EQ(f.d().Item[7], 4);
  // Out of fuel: solar output and "燃料不足".
  f.Run("set Item[10] 0");
  f.Run("set ElectricProgress[1] 0");
  f.Run("tick 2");
  f.Run("call Main.刷新显示");
  EXPECT_EQ(f.Text("电厂1/燃料"), "燃料不足");
  EXPECT_EQ(f.main().GetElectric[1], 5);
  // Mixed mode with 混合动力 2 shows and gives 72 while fuelled; solar 13 with the sciences.
  f.Run("set ScienceSi1[4] 2");
  f.Run("set ScienceSi[12] 5");
  f.Run("set ScienceYabou[5] 3");
  f.Run("click 电厂1");
  EXPECT_EQ(f.Text("混合动力发电/发电量"), "<sprite=0> 75");  // 60 + 12 + 3
  EXPECT_EQ(f.Text("光伏发电/发电量"), "<sprite=0> 13");
  EXPECT_TRUE(f.sc().Visible(f.sc().Find("混合动力发电")));
  EXPECT_FALSE(f.sc().Visible(f.sc().Find("核聚变发电")));
}

TEST(PowerPlants, ListRefreshesEveryPlantUpToTwentyFive) {
  Factories f;
  for (int i = 1; i <= 25; ++i) f.Run("set ElectricLv[" + std::to_string(i) + "] 1");
  f.Run("set ElectricTG[23] 1");
  f.Run("call Main.GrowSet");
  f.Run("call Main.SelectMenu 6");
  EXPECT_TRUE(f.sc().Visible(f.sc().Find("电厂23")));
  EXPECT_EQ(f.Text("电厂23/模式"), "光伏发电");
  EXPECT_EQ(f.Text("电厂23/发电"), "5");
}

}  // namespace
