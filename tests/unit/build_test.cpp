#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/landmark_table.h"
#include "test_game.h"

namespace {

using testing_support::TestGame;

// A game with the landmark tab unlocked, ample stock of everything and plenty of land and power.
struct Landmarks : TestGame {
  explicit Landmarks(bool roomy = true) {
    Run("newgame");
    Run("click SkipButton");
    Run("set GameStage 12");
    Run("call Main.MenuUnlock");
    for (auto* stock : {&d().Raw, &d().Material, &d().Item, &d().Record, &d().Human}) {
      for (auto& v : *stock) v = 1e9;
    }
    if (roomy) {
      d().ScienceSi[7] = 100;  // land
      d().TruthEx[0] = 1000;   // power
    }
    Grow();
  }
  facilities::Build& build() { return s().build; }
  ui::Scene& sc() { return s().scene; }
  void Grow() { Run("call Main.GrowSet"); }
  int Level(int id) { return d().BuildLv[static_cast<size_t>(id)]; }
};

TEST(Build, PurchasePaysAllCostsAndLocksUntilTheNextRateComputation) {
  Landmarks g;
  const core::GameData before = g.d();
  g.main().GrowNeedSet = false;
  g.build().DoBuildLvUp(10);  // 5 each of 3003, 3004, 3005
  EXPECT_EQ(g.Level(10), 1);
  for (int r : {3, 4, 5}) EXPECT_EQ(g.d().Record[r], before.Record[r] - 5) << r;
  EXPECT_TRUE(g.main().BuildLock);
  EXPECT_TRUE(g.main().GrowNeedSet);
  // A second purchase before the rates are recomputed is ignored, of any landmark.
  g.build().DoBuildLvUp(10);
  g.build().DoBuildLvUp(2);
  EXPECT_EQ(g.Level(10), 1);
  EXPECT_EQ(g.Level(2), 0);
  EXPECT_EQ(g.d().Record[3], before.Record[3] - 5);
  g.Run("tick 1");  // the step recomputes first and clears the lock
  EXPECT_FALSE(g.main().BuildLock);
  g.build().DoBuildLvUp(10);
  EXPECT_EQ(g.Level(10), 2);
  EXPECT_EQ(g.d().Record[3], before.Record[3] - 5 - 20);

  // Short of one cost: nothing, and no lock.
  Landmarks h;
  h.d().Record[5] = 4;
  h.build().DoBuildLvUp(10);
  EXPECT_EQ(h.Level(10), 0);
  EXPECT_EQ(h.d().Record[3], 1e9);
  EXPECT_FALSE(h.main().BuildLock);
}

TEST(Build, NegativeTimeEnergyRefusesPurchasesButNotDemolition) {
  Landmarks g;
  g.d().LeaveBuff = -1;
  g.d().BuildLv[3] = 2;
  g.build().DoBuildLvUp(3);
  EXPECT_EQ(g.Level(3), 2);
  EXPECT_EQ(g.Run("popup"), "\"超时空能量低于0，无法升级\"");
  g.Run("click HelpClose");
  g.main().BuildLock = true;  // neither matters to a demolition
  g.build().BuildInfOpen(3);
  g.Run("click BuildLvDownButton");
  g.Run("click BuildLvDownConfirm");
  EXPECT_EQ(g.Level(3), 1);
  EXPECT_EQ(g.Run("popup"), "null");
}

TEST(Build, CapsAndStepsWithoutAPrice) {
  Landmarks g;
  // Radar at 5 without 模块化建筑: the step is unpriced. The cost rule still holds for it (item
  // 9998 with amount 0), so the purchase checks the price as well and buys nothing.
  g.d().BuildLv[2] = 5;
  g.Grow();
  EXPECT_EQ(facilities::地标升级数据(g.d(), 2).Amount1, 0);
  EXPECT_TRUE(g.build().ScienceCostOK(2));
  g.build().DoBuildLvUp(2);
  EXPECT_EQ(g.Level(2), 5);
  EXPECT_FALSE(g.main().BuildLock);
  g.d().ScienceSi[91] = 1;
  const facilities::LandmarkUpgrade s = facilities::地标升级数据(g.d(), 2);
  EXPECT_EQ(s.Item1, 2008);
  EXPECT_EQ(s.Amount1, 40);
  EXPECT_EQ(s.Item2, 2012);
  EXPECT_EQ(s.Amount2, 20);
  for (int level = 6; level <= 10; ++level) {
    g.build().DoBuildLvUp(2);
    g.Grow();
    EXPECT_EQ(g.Level(2), level);
  }
  g.build().DoBuildLvUp(2);
  EXPECT_EQ(g.Level(2), 10);

  // 物流中心 with 扩大产能 2: cap 7, so the steps from 5 and 6 are priced and the one from 7 not.
  Landmarks h;
  h.d().ScienceYabou[23] = 2;
  h.d().BuildLv[6] = 5;
  for (int i = 0; i < 3; ++i) {
    h.build().DoBuildLvUp(6);
    h.Grow();
  }
  EXPECT_EQ(h.Level(6), 7);

  // 数据中心 stops at 2, 3 or 4 by the sciences; its total draw is 10, 30, 60, 120.
  struct Case {
    int si100, si140, cap;
  };
  for (const Case& c : {Case{0, 0, 2}, Case{1, 0, 3}, Case{1, 1, 4}}) {
    Landmarks k;
    k.d().ScienceSi1[0] = c.si100;
    k.d().ScienceSi1[40] = c.si140;
    const int draws[] = {0, 10, 30, 60, 120};
    for (int i = 0; i < 5; ++i) {
      k.build().DoBuildLvUp(1);
      k.Grow();
    }
    EXPECT_EQ(k.Level(1), c.cap) << c.cap;
    EXPECT_EQ(k.main().BuildElectric[1], draws[c.cap]) << c.cap;
  }
}

TEST(Build, FreeLandAndPowerExactlyEnoughAndOneShort) {
  // 电解池 needs 5 land and 20 power. 纪念碑 at 5 takes 5 of the 10 land and draws nothing.
  struct Case {
    const char* what;
    int truth0;  // main ship power: 10 + this
    int radar;   // one more land and 2 more power per level
    bool bought;
  };
  const Case cases[] = {
      {"exactly enough", 10, 0, true},
      {"one power short", 9, 0, false},
      {"one land short", 12, 1, false},
  };
  for (const Case& c : cases) {
    Landmarks g(false);
    g.d().ScienceSi1[5] = 1;
    g.d().BuildLv[0] = 5;
    g.d().BuildLv[2] = c.radar;
    g.d().TruthEx[0] = c.truth0;
    g.Grow();
    g.build().BuildInfOpen(19);
    const bool red = g.sc().Get(g.build().BuildLvUp.button).color == g.s().ui.ButtonRed;
    EXPECT_EQ(red, !c.bought) << c.what;
    EXPECT_EQ(g.sc().Text(g.build().BuildLvUp.status), c.bought ? "" : "电力或用地不足") << c.what;
    g.Run("click BuildLvUpButton");
    EXPECT_EQ(g.Level(19), c.bought ? 1 : 0) << c.what;
  }
  // 地下电网 and 光纤网络 take no land: they fit when the land is full.
  Landmarks g(false);
  g.d().BuildLv[0] = 5;
  g.d().BuildLv[3] = 5;
  g.d().TruthEx[0] = 100;
  g.Grow();
  ASSERT_EQ(g.main().Land, g.main().LandMax);
  EXPECT_FALSE(g.build().ScienceCostOK(4));
  g.build().DoBuildLvUp(11);
  EXPECT_EQ(g.Level(11), 1);
  g.Grow();
  EXPECT_EQ(g.main().LandMax, 11);
}

TEST(Build, DemolitionFreesLandAndPowerAndRefundsNothing) {
  Landmarks g;
  g.d().BuildLv[16] = 3;
  g.d().ScienceSi[90] = 1;
  g.Grow();
  const int land = g.main().Land;
  const int power = g.main().ElectricPower;
  ASSERT_EQ(g.main().BuildElectric[16], 15);
  const core::GameData before = g.d();
  g.Run("click MenuSelectButton8");
  g.Run("click 指挥塔/标题");
  EXPECT_TRUE(g.sc().Visible(g.build().BuildLvUp.demolish));
  g.Run("click BuildLvDownButton");
  EXPECT_TRUE(g.sc().Visible(g.build().BuildLvDownPanel));
  g.Run("click BuildLvDownConfirm");
  EXPECT_EQ(g.Level(16), 2);
  EXPECT_FALSE(g.sc().Visible(g.build().BuildLvDownPanel));
  EXPECT_FALSE(g.sc().Visible(g.build().BuildLvUpPanel));
  EXPECT_TRUE(g.main().GrowNeedSet);
  EXPECT_EQ(g.d().Item, before.Item);
  EXPECT_EQ(g.d().Record, before.Record);
  g.Run("tick 1");
  EXPECT_EQ(g.main().Land, land - 1);
  EXPECT_EQ(g.main().ElectricPower, power - 5);
  EXPECT_EQ(g.sc().Text(g.sc().Find("指挥塔/耗电")), "10");

  // The protected landmarks have no button and the operation ignores them; a landmark at 0 too.
  for (int id = 0; id < facilities::kLandmarkCount; ++id) {
    Landmarks h;
    h.d().BuildLv[id] = 1;
    h.build().BuildInfOpen(id);
    EXPECT_EQ(h.sc().Visible(h.build().BuildLvUp.demolish), facilities::LandmarkDemolishable(id))
        << id;
    h.build().DoBuildLvDown();
    EXPECT_EQ(h.Level(id), facilities::LandmarkDemolishable(id) ? 0 : 1) << id;
    h.build().DoBuildLvDown();
    EXPECT_EQ(h.Level(id), facilities::LandmarkDemolishable(id) ? 0 : 1) << id;
    h.build().BuildInfOpen(id);
    EXPECT_FALSE(h.sc().Visible(h.build().BuildLvUp.demolish)) << id;
  }
  for (int id : {6, 7, 8, 9, 15, 17, 21}) EXPECT_FALSE(facilities::LandmarkDemolishable(id)) << id;
}

TEST(Build, NewFacilitiesAndTheElectrolysisFormulas) {
  struct Case {
    int id;
    core::IntArray core::GameData::*levels;
  };
  const Case cases[] = {{6, &core::GameData::CollectLv},   {7, &core::GameData::RefiningLv},
                        {8, &core::GameData::MachiningLv}, {9, &core::GameData::ComputerLv},
                        {15, &core::GameData::FieldLv},    {17, &core::GameData::ElectricLv}};
  for (const Case& c : cases) {
    Landmarks g;
    const auto built = [&g, &c] {
      int n = 0;
      for (int v : g.d().*c.levels) n += v > 0;
      return n;
    };
    const int n = built();
    g.build().DoBuildLvUp(c.id);
    EXPECT_EQ(g.Level(c.id), 1) << c.id;
    EXPECT_EQ(built(), n + 1) << c.id;
  }
  // 电解池 refreshes the two ranch formula entries, building and demolishing.
  Landmarks g;
  const auto hard = [&g](int fid) {
    return g.sc().Text(g.s().machining.FormulaGridF[static_cast<size_t>(fid - 3000)].hard);
  };
  const std::string before = g.s().help.ShowNum(30000);
  const std::string after = g.s().help.ShowNum(10000);
  EXPECT_EQ(hard(3009), before);
  g.build().DoBuildLvUp(19);
  EXPECT_EQ(hard(3009), after);
  EXPECT_EQ(hard(3010), after);
  g.build().BuildInfOpen(19);
  g.build().DoBuildLvDown();
  EXPECT_EQ(hard(3009), before);
  EXPECT_EQ(hard(3010), before);
}

TEST(BuildViews, RowsInListOrderAndTheirLabels) {
  Landmarks g;
  const ui::Node& list = g.sc().Get(g.build().地标列表);
  std::vector<std::string> names;
  for (ui::NodeId child : list.children) names.push_back(g.sc().Get(child).name);
  std::vector<std::string> expected;
  for (int id : facilities::kLandmarkListOrder)
    expected.emplace_back(facilities::地标数据文本(g.d(), id).Name);
  EXPECT_EQ(names, expected);

  const auto shown = [&g](int id) {
    return g.sc().Visible(g.build().BuildGrid[static_cast<size_t>(id)].row);
  };
  for (int id = 0; id < facilities::kLandmarkCount; ++id) EXPECT_FALSE(shown(id)) << id;
  g.Run("click MenuSelectButton8");
  for (int id = 0; id < facilities::kLandmarkCount; ++id) EXPECT_EQ(shown(id), id <= 9) << id;
  g.d().ScienceSi1[5] = 1;
  g.d().ScienceHuman[11] = 1;
  g.build().ShowBuildMenu();
  for (int id = 10; id < facilities::kLandmarkCount; ++id)
    EXPECT_EQ(shown(id), id == 14 || id == 15 || id == 19) << id;

  // Labels: level and cap, land (5 for 电解池 at any level), power as the rates drew it.
  const auto text = [&g](const std::string& path) { return g.sc().Text(g.sc().Find(path)); };
  g.d().BuildLv[2] = 2;
  g.Grow();
  EXPECT_EQ(text("雷达/等级"), "Lv 2 / 5");
  EXPECT_EQ(text("雷达/占地"), "2");
  EXPECT_EQ(text("雷达/耗电"), "4");
  EXPECT_EQ(text("电解池/占地"), "5");
  EXPECT_EQ(text("电解池/等级"), "Lv 0 / 1");
  EXPECT_EQ(text("纪念碑/标题/名字"), "纪念碑");
  // Title colours: green at the cap, blue when it can be bought, white otherwise.
  const auto colour = [&g](int id) {
    return g.sc().Get(g.build().BuildGrid[static_cast<size_t>(id)].title).color;
  };
  g.d().BuildLv[0] = 5;
  g.d().Item[11] = 0;  // 推进器: the first cost of 物流中心
  g.build().ShowBuildMenu();
  EXPECT_EQ(colour(0), g.s().ui.ButtonGreen);
  EXPECT_EQ(colour(2), g.s().ui.ButtonBlue);
  EXPECT_EQ(colour(6), g.s().ui.ButtonWhite);
}

TEST(BuildViews, DetailPanel) {
  Landmarks g;
  g.d().Item[8] = 15;  // 透镜: 20 needed for the first radar level
  g.Run("click MenuSelectButton8");
  g.Run("click 雷达/标题");
  const auto& v = g.build().BuildLvUp;
  EXPECT_EQ(g.build().ShowBuildID, 2);
  EXPECT_TRUE(g.sc().Visible(g.build().BuildLvUpPanel));
  EXPECT_EQ(g.sc().Text(v.title), "雷达 Lv0 / 5");
  EXPECT_EQ(g.sc().Text(v.description),
            "所有采集器效率+10%，每级消耗1用地，2电力，上限5级，效果与程序叠加");
  EXPECT_EQ(g.sc().Text(v.costs[1]), "15 / 20");
  EXPECT_EQ(g.sc().Get(v.costs[1]).color, (ui::Color{1, 0, 0, 1}));
  EXPECT_EQ(g.sc().Text(v.costs[3]), "1000000000 / 1");
  EXPECT_EQ(g.sc().Get(v.costs[3]).color, (ui::Color{1, 1, 1, 1}));
  EXPECT_EQ(g.sc().Get(v.costs[2]).sprite, g.s().item.GetItemImg(3004));
  EXPECT_EQ(g.sc().Get(v.costs[4]).sprite, g.s().ui.None);
  EXPECT_EQ(g.sc().Text(v.costs[5]), "");
  EXPECT_EQ(g.sc().Get(v.button).color, g.s().ui.ButtonRed);
  EXPECT_TRUE(g.sc().Get(v.button).listeners.empty());
  EXPECT_EQ(g.sc().Text(v.status), "");
  EXPECT_FALSE(g.sc().Visible(v.demolish));

  // Affordable: white, and the button buys; the panel and the row are redrawn at once.
  g.d().Item[8] = 20;
  g.build().BuildInfOpen(2);
  EXPECT_EQ(g.sc().Get(v.button).color, g.s().ui.ButtonWhite);
  g.Run("click BuildLvUpButton");
  EXPECT_EQ(g.Level(2), 1);
  EXPECT_EQ(g.sc().Text(v.title), "雷达 Lv1 / 5");
  EXPECT_TRUE(g.sc().Visible(v.demolish));
  EXPECT_EQ(g.sc().Text(g.sc().Find("雷达/等级")), "Lv 1 / 5");

  // At the cap: "已满级", green, no action, no cost shown.
  g.d().BuildLv[2] = 5;
  g.build().BuildInfOpen(2);
  EXPECT_EQ(g.sc().Text(v.status), "已满级");
  EXPECT_EQ(g.sc().Get(v.button).color, g.s().ui.ButtonGreen);
  EXPECT_TRUE(g.sc().Get(v.button).listeners.empty());
  EXPECT_EQ(g.sc().Text(v.costs[1]), "");
  // The command tower raises the E of the description.
  g.d().BuildLv[16] = 3;
  g.d().ScienceSi[91] = 1;
  g.build().BuildInfOpen(2);
  EXPECT_EQ(g.sc().Text(v.description),
            "所有采集器效率+13%，每级消耗1用地，2电力，上限10级，效果与程序叠加");
  // Changing tabs closes both panels.
  g.Run("click BuildLvDownButton");
  g.Run("click MenuSelectButton1");
  EXPECT_FALSE(g.sc().Visible(g.build().BuildLvUpPanel));
  EXPECT_FALSE(g.sc().Visible(g.build().BuildLvDownPanel));
}

TEST(BuildRates, LandmarksInTheRates) {
  Landmarks g;
  g.d().CollectTG[1] = 11;
  g.d().BuildLv[0] = 5;   // global +15 %
  g.d().BuildLv[22] = 5;  // global +10 %
  g.d().BuildLv[16] = 2;  // F = 0.12
  g.d().BuildLv[2] = 3;
  g.d().ExeLvUse[1] = 2;  // adds to the landmark in the same factor
  g.Grow();
  EXPECT_DOUBLE_EQ(g.main().全局倍率, 1.25);
  EXPECT_DOUBLE_EQ(g.main().CBuffExe, 1 + 0.2 + 0.12 * 3);
  EXPECT_DOUBLE_EQ(g.main().CollectGrow[1], 5 * (g.main().CBuffExe * 1.25));

  // Land: 地下电网 and 光纤网络 add capacity but take none; 电解池 takes 5; 交通枢纽 adds 10 %.
  Landmarks h(false);
  h.d().BuildLv[11] = 4;
  h.d().BuildLv[18] = 3;
  h.d().BuildLv[19] = 1;
  h.d().BuildLv[13] = 1;
  h.Grow();
  EXPECT_EQ(h.main().Land, 5 + 1);
  EXPECT_EQ(h.main().LandMax, (10 + 4 + 3) * 110 / 100);
  EXPECT_EQ(h.main().BuildElectric[11], 12);
  EXPECT_EQ(h.main().BuildElectric[18], 15);
  EXPECT_EQ(h.main().BuildElectric[19], 20);
  EXPECT_EQ(h.main().BuildElectric[13], 10);
  // 电解池 lowers the work of the chlorine formula.
  h.d().FieldLv[1] = 1;
  h.d().FieldTG[1] = 3009;
  h.Grow();
  EXPECT_EQ(h.main().FieldHard[1], 10000);

  // 数据中心: one Bit per tick per level from the second round.
  Landmarks b;
  b.d().Round = 2;
  b.d().BuildLv[1] = 2;
  b.Grow();
  EXPECT_EQ(b.main().BitGrow, 2);

  // 超频研究所 at 6 with 超频采集 at 2 overclocks collectors 1..4 (double output and power).
  Landmarks o;
  for (int i = 1; i <= 5; ++i) {
    o.d().CollectLv[i] = 1;
    o.d().CollectTG[i] = 11;
  }
  o.d().ExeLvUse[6] = 2;
  o.d().BuildLv[20] = 6;
  o.Grow();
  for (int i = 1; i <= 5; ++i) {
    EXPECT_DOUBLE_EQ(o.main().CollectGrow[i], i <= 4 ? 10 : 5) << i;
    EXPECT_EQ(o.main().RawElectric[i], o.main().RawElectric[5] * (i <= 4 ? 2 : 1)) << i;
  }
}

}  // namespace
