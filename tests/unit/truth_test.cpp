/*
 * Follows the truths from price to purchase, to the screen and to the figures they raise, inside a
 * whole game over fakes. TruthGame opens the truth tab; the tests then write levels, stock and
 * stage straight into the record. Such writes do not redraw or recompute anything, so
 * ShowTruthMenu or GrowSet is called before nodes or figures are read. Purchases made by a click
 * go through the game's own path and need no such call.
 */
#include "progression/truth.h"

#include <gtest/gtest.h>

#include "tables/program_table.h"
#include "test_game.h"

namespace {

using progression::TruthPrice;
using testing_support::TestGame;

// A started game (tutorial closed) whose truth tab is open.
struct TruthGame : TestGame {
  TruthGame() {
    Run("newgame");
    Run("click SkipButton");
    // The stage is set by hand and not reached by play, so the menu is unlocked by hand too before
    // the tab is selected.
    d().GameStage = 14;
    main().MenuUnlock();
    main().SelectMenu(core::kTabTruth);
  }
  progression::Truth& truth() { return s().truth; }
  // Looks the path up on each call, so a test sees the node as it stands after the latest redraw.
  const ui::Node& node(const std::string& path) { return s().scene.Get(s().scene.Find(path)); }
};

TEST(TruthPrices, GridCellsReadTheirKindsArray) {
  core::GameData d;
  d.TruthCollect[0] = 3;
  d.TruthRefining[1] = 12;
  d.TruthMachining[2] = 50;
  d.TruthComputer[3] = 99;
  d.TruthField[0] = 100;
  // The arguments are the kind, 1 to 5 in the order of the arrays above, and the column, 0 to 3.
  // The result reads {cost, level, record}: level 12 costs 12 + 2 + 2 = 16.
  EXPECT_EQ(progression::TruthCostOf(d, 1, 0), (TruthPrice{4, 3, 80}));
  EXPECT_EQ(progression::TruthCostOf(d, 2, 1), (TruthPrice{16, 12, 80}));
  EXPECT_EQ(progression::TruthCostOf(d, 3, 2), (TruthPrice{1, 50, 81}));
  EXPECT_EQ(progression::TruthCostOf(d, 4, 3), (TruthPrice{150, 99, 81}));
  EXPECT_EQ(progression::TruthCostOf(d, 5, 0), (TruthPrice{0, 100, 81}));
  // Outside the grid: the placeholder that nothing buys.
  EXPECT_EQ(progression::TruthCostOf(d, 0, 0), (TruthPrice{1, 0, 80}));
  EXPECT_EQ(progression::TruthCostOf(d, 6, 1), (TruthPrice{1, 0, 80}));
  // Column 4 is outside the grid although the array has an element there.
  EXPECT_EQ(progression::TruthCostOf(d, 1, 4), (TruthPrice{1, 0, 80}));
}

TEST(TruthPurchase, TakesCrystalsDirectlyAndAsksForNewRates) {
  TruthGame g;
  core::GameData& d = g.d();
  d.TruthCollect[2] = 9;  // next level costs 10
  d.Record[80] = 9.5;     // not floored: still short
  // Cleared first, so that a true further down can only come from the purchase.
  g.main().GrowNeedSet = false;
  g.truth().TruthLvUp(1, 2);
  EXPECT_EQ(d.TruthCollect[2], 9);
  EXPECT_EQ(d.Record[80], 9.5);
  EXPECT_FALSE(g.main().GrowNeedSet);

  d.Record[80] = 10.25;
  g.truth().TruthLvUp(1, 2);
  EXPECT_EQ(d.TruthCollect[2], 10);
  // 10.25 - 10 is exact in binary, so a plain comparison of doubles is enough here.
  EXPECT_EQ(d.Record[80], 0.25);
  EXPECT_TRUE(g.main().GrowNeedSet);

  // From level 50 the second crystal pays; the first is left alone.
  d.TruthField[3] = 50;
  // Plenty of the first crystal and exactly the one unit of the second that level 50 costs: a
  // charge to the wrong stock would show in either figure.
  d.Record[80] = 1000;
  d.Record[81] = 1;
  g.truth().TruthLvUp(5, 3);
  EXPECT_EQ(d.TruthField[3], 51);
  EXPECT_EQ(d.Record[81], 0);
  EXPECT_EQ(d.Record[80], 1000);

  // At the maximum, and outside the grid, nothing is bought or charged.
  d.TruthMachining[0] = 100;
  // More than enough stock, so only the cap or the range check can refuse the purchases that
  // follow.
  d.Record[81] = 1e9;
  g.truth().TruthLvUp(3, 0);
  EXPECT_EQ(d.TruthMachining[0], 100);
  for (auto [x, y] : {std::pair{0, 0}, {6, 0}, {1, -1}, {1, 4}}) g.truth().TruthLvUp(x, y);
  EXPECT_EQ(d.Record[80], 1000);
  EXPECT_EQ(d.Record[81], 1e9);
  // This is the element that kind 1, column 4 would have raised, so the range check is tested on
  // the level as well as on the stock.
  EXPECT_EQ(d.TruthCollect[4], 0);
}

TEST(TruthPurchase, ExTruthsHonourTheirStageAndCaps) {
  TruthGame g;
  core::GameData& d = g.d();
  d.Record[80] = 1e6;
  d.Record[81] = 1e6;
  d.GameStage = 16;
  d.TruthEx[0] = 20;
  g.truth().TruthExLvUp(0);
  EXPECT_EQ(d.TruthEx[0], 20);  // maximum until 核聚变
  d.GameStage = 17;
  g.truth().TruthExLvUp(0);
  EXPECT_EQ(d.TruthEx[0], 21);
  EXPECT_EQ(d.Record[81], 1e6 - 100);
  // Ten calls against a cap of five: the later ones must neither raise the level nor charge.
  for (int i = 0; i < 10; ++i) g.truth().TruthExLvUp(3);
  EXPECT_EQ(d.TruthEx[3], 5);
  EXPECT_EQ(d.Record[80], 1e6 - 15000);  // 1000 + 2000 + ... + 5000
  // Id 7 is one past the last EX truth, yet TruthEx has an element there that must stay untouched.
  g.truth().TruthExLvUp(7);
  EXPECT_EQ(d.TruthEx[7], 0);
}

TEST(TruthViews, ButtonsTellPriceAndMaximum) {
  TruthGame g;
  core::GameData& d = g.d();
  const ui::UI& ui = g.s().ui;
  // One cell for each button state: level 100 is the maximum (green, no price), level 49 has 149
  // of the 150 it needs (red), and level 50 has exactly the 1 it costs (white).
  d.TruthCollect[0] = 100;
  d.TruthRefining[1] = 49;
  d.Record[80] = 149;
  d.TruthMachining[2] = 50;
  d.Record[81] = 1;
  g.truth().ShowTruthMenu();

  EXPECT_EQ(g.node("硅基采集/按钮").color, ui.ButtonGreen);
  EXPECT_EQ(g.node("硅基采集/结晶").sprite, ui.None);
  EXPECT_EQ(g.node("硅基采集/Cost").text, "");
  EXPECT_EQ(g.node("硅基采集/Lv").text, "Lv 100");

  EXPECT_EQ(g.node("二足兽冶炼/按钮").color, ui.ButtonRed);
  EXPECT_EQ(g.node("二足兽冶炼/Cost").text, "150");
  EXPECT_EQ(g.node("二足兽冶炼/结晶").sprite, ui.RecordImg[80]);

  EXPECT_EQ(g.node("野望加工/按钮").color, ui.ButtonWhite);
  EXPECT_EQ(g.node("野望加工/结晶").sprite, ui.RecordImg[81]);

  // A click buys through the same path.
  g.Run("click 野望加工/按钮");
  EXPECT_EQ(d.TruthMachining[2], 51);
  EXPECT_EQ(g.node("野望加工/Lv").text, "Lv 51");
  // The click spent the only unit of record 81 and level 51 costs 2, so the button is now out of
  // reach.
  EXPECT_EQ(g.node("野望加工/按钮").color, ui.ButtonRed);
}

TEST(TruthViews, FactorLabelsShowTheFactorsTheRowsFeed) {
  TruthGame g;
  core::GameData& d = g.d();
  // Each collection level adds 2%, so levels 1 to 4 read 102% to 108% in column order.
  d.TruthCollect = {1, 2, 3, 4, 0, 0, 0, 0, 0, 0};
  // Computing levels weigh differently: ten give 17% and twenty give 34%.
  d.TruthComputer = {10, 0, 0, 20, 0, 0, 0, 0, 0, 0};
  g.main().GrowSet();  // the open tab is redrawn with the new factors
  EXPECT_EQ(g.node("硅基采集").text, "102%");
  EXPECT_EQ(g.node("二足兽采集").text, "104%");
  EXPECT_EQ(g.node("野望采集").text, "106%");
  EXPECT_EQ(g.node("程序采集").text, "108%");
  EXPECT_EQ(g.node("硅基演算").text, "117%");
  EXPECT_EQ(g.node("程序演算").text, "134%");
  EXPECT_EQ(g.node("硅基牧场").text, "100%");
}

TEST(TruthViews, ExRowsAppearWithTheStage) {
  TruthGame g;
  core::GameData& d = g.d();
  const char* rows[] = {"维度能量", "维度空间", "维度运算", "高维空间",
                        "高维运算", "维度节能", "全能维度"};
  auto shown = [&](int id) { return g.s().scene.Shown(g.s().scene.Find(rows[id])); };
  g.truth().ShowTruthMenu();
  // The stage is still the 14 set by TruthGame, one short of the first rows.
  for (int id = 0; id < 7; ++id) EXPECT_FALSE(shown(id)) << id;
  d.GameStage = 15;
  g.truth().ShowTruthMenu();
  for (int id = 0; id < 7; ++id) EXPECT_EQ(shown(id), id <= 4) << id;
  d.GameStage = 16;
  g.truth().ShowTruthMenu();
  for (int id = 0; id < 7; ++id) EXPECT_TRUE(shown(id)) << id;

  EXPECT_EQ(g.node("维度能量/名字").text, "维度能量");
  EXPECT_EQ(g.node("维度能量/Lv").text, "Lv 0");
  EXPECT_EQ(g.node("维度能量/Cost").text, "10");
  // Level 20 is the maximum until stage 17, then 探索结晶 pay for more.
  d.TruthEx[0] = 20;
  // Exactly the price of level 20 at stage 17. Level and stock then stay the same, so the stage
  // alone turns the button from green to white.
  d.Record[81] = 100;
  g.truth().ShowTruthMenu();
  EXPECT_EQ(g.node("维度能量/按钮").color, g.s().ui.ButtonGreen);
  EXPECT_EQ(g.node("维度能量/结晶").sprite, g.s().ui.None);
  d.GameStage = 17;
  g.truth().ShowTruthMenu();
  EXPECT_EQ(g.node("维度能量/按钮").color, g.s().ui.ButtonWhite);
  EXPECT_EQ(g.node("维度能量/Cost").text, "100");
  EXPECT_EQ(g.node("维度能量/结晶").sprite, g.s().ui.RecordImg[81]);
  // A click on the row itself, not on its 按钮 child, shows the description.
  g.Run("click 全能维度");
  EXPECT_EQ(g.Run("popup"), "\"每级使全局倍率+1%\"");
}

TEST(TruthViews, ShowTypeChangeHidesOnlyTheGridButtons) {
  TruthGame g;
  // Ex row 维度节能, used below, is not shown before stage 16.
  g.d().GameStage = 16;
  g.truth().ShowTruthMenu();
  ui::Scene& sc = g.s().scene;
  // The ids are looked up once and used after both clicks, so the toggle has to hide and show
  // these same nodes.
  const ui::NodeId grid = sc.Find("程序牧场/按钮"), ex = sc.Find("维度节能/按钮");
  g.Run("click ShowTypeButton");
  EXPECT_FALSE(g.truth().ShowType);
  EXPECT_FALSE(sc.Shown(grid));
  EXPECT_TRUE(sc.Shown(ex));
  g.Run("click ShowTypeButton");
  EXPECT_TRUE(g.truth().ShowType);
  EXPECT_TRUE(sc.Shown(grid));
}

// Every effect the truths promise, read back from the figures the rate computation leaves.
TEST(TruthEffects, LevelsReachTheirFigures) {
  // set writes one level and figure reads the result. Both are plain function pointers, so the
  // lambdas cannot capture, and double(...) is needed where a figure has another type, because the
  // return type must match exactly.
  struct Case {
    const char* what;
    void (*set)(core::GameData&);
    double (*figure)(const core::Main&, const core::GameData&);
    double without, with;
  };
  // Column and factor number differ: column 1 feeds factor 3 and column 2 feeds factor 2, in the
  // collection rows as in the machining and ranch ones. Five collection levels give 1.1, while the
  // other kinds need ten for 1.17.
  const Case cases[] = {
      {"collection factor 1", [](core::GameData& d) { d.TruthCollect[0] = 5; },
       [](const core::Main& m, const core::GameData&) { return m.CBuff1; }, 1, 1.1},
      {"collection factor 3", [](core::GameData& d) { d.TruthCollect[1] = 5; },
       [](const core::Main& m, const core::GameData&) { return m.CBuff3; }, 1, 1.1},
      {"collection factor 2", [](core::GameData& d) { d.TruthCollect[2] = 5; },
       [](const core::Main& m, const core::GameData&) { return m.CBuff2; }, 1, 1.1},
      {"collection factor Exe", [](core::GameData& d) { d.TruthCollect[3] = 5; },
       [](const core::Main& m, const core::GameData&) { return m.CBuffExe; }, 1, 1.1},
      {"refining factor 1", [](core::GameData& d) { d.TruthRefining[0] = 10; },
       [](const core::Main& m, const core::GameData&) { return m.RBuff1; }, 1, 1.17},
      {"machining factor 2", [](core::GameData& d) { d.TruthMachining[2] = 10; },
       [](const core::Main& m, const core::GameData&) { return m.MBuff2; }, 1, 1.17},
      {"computing factor Exe", [](core::GameData& d) { d.TruthComputer[3] = 10; },
       [](const core::Main& m, const core::GameData&) { return m.CpBuffExe; }, 1, 1.17},
      {"ranch factor 3", [](core::GameData& d) { d.TruthField[1] = 10; },
       [](const core::Main& m, const core::GameData&) { return m.CfBuff3; }, 1, 1.17},
      {"main ship power", [](core::GameData& d) { d.TruthEx[0] = 7; },
       [](const core::Main& m, const core::GameData&) { return double(m.ElectricMainShip); }, 10,
       17},
      {"land", [](core::GameData& d) { d.TruthEx[1] = 3; },
       [](const core::Main& m, const core::GameData&) { return double(m.LandMax); }, 10, 13},
      {"land percentage", [](core::GameData& d) { d.TruthEx[3] = 5; },
       [](const core::Main& m, const core::GameData&) { return double(m.LandMax); }, 10, 12},
      {"memory", [](core::GameData& d) { d.TruthEx[2] = 4; },
       [](const core::Main&, const core::GameData& d) {
         // Memory is worked out from the record on demand and is not read from Main, so that
         // argument goes unused.
         return double(facilities::MemoryMaxOf(d));
       },
       5, 9},
      {"memory percentage", [](core::GameData& d) { d.TruthEx[4] = 4; },
       [](const core::Main&, const core::GameData& d) {
         return double(facilities::MemoryMaxOf(d));
       },
       5, 6},
      {"fuel duration", [](core::GameData& d) { d.TruthEx[5] = 5; },
       [](const core::Main& m, const core::GameData&) { return double(m.FuelMax); }, 100, 105},
      {"global multiplier", [](core::GameData& d) { d.TruthEx[6] = 20; },
       [](const core::Main& m, const core::GameData&) { return m.全局倍率; }, 1, 1.2},
  };
  for (const Case& c : cases) {
    // A new game for each case keeps one truth's level out of the next figure. The value without
    // it is checked first, so a case cannot pass on a figure that was already raised.
    TruthGame g;
    g.main().GrowSet();
    EXPECT_DOUBLE_EQ(c.figure(g.main(), g.d()), c.without) << c.what;
    c.set(g.d());
    g.main().GrowSet();
    // Values such as 1.17 have no exact binary form, hence the comparison with a small tolerance.
    EXPECT_DOUBLE_EQ(c.figure(g.main(), g.d()), c.with) << c.what;
  }
}

}  // namespace
