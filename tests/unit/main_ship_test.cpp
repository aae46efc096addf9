/*
 * Drives a scripted game through the automatic level-up pass, its settings page and the ship's
 * other pages, then checks levels, stocks and shown text. The level-up tests fill a target,
 * reserve and count in the shared AutoSet array, stock the price, and run the pass either through
 * a tick or by calling AutoLvUpAll directly. The field tests send text through the page into the
 * same array and read it back after a redraw. The remaining tests change game data, recompute the
 * multipliers with GrowSet and compare the statistics text, then switch pages.
 */
#include "progression/main_ship.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tables/factory_prices.h"
#include "tables/planet_table.h"
#include "test_game.h"

namespace {

using testing_support::TestGame;

// The stock array entry of an item ID.
double& Stock(core::GameData& d, int id) {
  // The thousands digit picks the array and the rest is the index: 2005 / 1000 is 2, so it yields
  // Item[5]. A reference is returned so tests can assign or add to the stock in place.
  switch (id / 1000) {
    case 0:
      return d.Raw[static_cast<size_t>(id)];
    case 1:
      return d.Material[static_cast<size_t>(id - 1000)];
    case 2:
      return d.Item[static_cast<size_t>(id - 2000)];
    case 3:
      return d.Record[static_cast<size_t>(id - 3000)];
    default:
      return d.Human[static_cast<size_t>(id - 4000)];
  }
}

// A started game with the automation science owned and every kind's triple switched off.
struct AutoGame : TestGame {
  AutoGame() {
    Run("newgame");
    Run("click SkipButton");
    d().ScienceYabou[13] = 1;
  }
  progression::MainShip& ship() { return s().mainShip; }
  // Sets a triple: target level, reserve, count.
  void Triple(int kind, double target, double reserve, double count) {
    // Each kind owns three consecutive entries, so kind 1 uses AutoSet[3], [4] and [5].
    d().AutoSet[static_cast<size_t>(3 * kind)] = target;
    d().AutoSet[static_cast<size_t>(3 * kind + 1)] = reserve;
    d().AutoSet[static_cast<size_t>(3 * kind + 2)] = count;
  }
  // Stocks the collectors' price item of the current level with exactly `extra` above the price.
  double StockCollectorPrice(int level, double extra) {
    const int item = facilities::CollectLvUpCostItem(d(), level);
    const double num = facilities::CollectLvUpCostNum(d(), level);
    // Assigns rather than adds, so whatever the new game put in this stock cannot blur the reserve
    // arithmetic.
    Stock(d(), item) = num + extra;
    return num;
  }
};

TEST(AutoLvUp, RaisesEachSelectedFacilityOneLevelPerTickUpToTheTarget) {
  AutoGame g;
  core::GameData& d = g.d();
  d.CollectLv[1] = 9;
  d.CollectLv[2] = 10;
  g.Triple(0, 10, 0, 2);
  // Pays for levels 9 to 13, which covers both the target of 10 and the later one of 14. Adding
  // keeps the total right if several levels charge the same item.
  for (int lv = 9; lv < 14; ++lv) {
    Stock(d, facilities::CollectLvUpCostItem(d, lv)) += 2 * facilities::CollectLvUpCostNum(d, lv);
  }
  g.Run("tick 1");
  EXPECT_EQ(d.CollectLv[1], 10);
  EXPECT_EQ(d.CollectLv[2], 10);  // at the target already
  g.Run("tick 3");
  EXPECT_EQ(d.CollectLv[1], 10);

  // Several levels apart: one level per tick, never two.
  g.Triple(0, 14, 0, 1);
  g.Run("tick 1");
  EXPECT_EQ(d.CollectLv[1], 11);
  g.Run("tick 2");
  EXPECT_EQ(d.CollectLv[1], 13);
}

TEST(AutoLvUp, KeepsTheReserve) {
  struct Case {
    double reserve;
    double extra;  // stock above the price
    bool upgrades;
  };
  // Reserve 1000 with a stock of price + 900 (the "1400 for 500" case) or price + 1000.
  const Case cases[] = {{1000, 900, false}, {1000, 1000, true}, {0, 0, true}, {0.5, 0, false}};
  // A purchase needs the stock left after paying to be at least the reserve: 900 is below 1000 and
  // refuses, exactly 1000 passes. The 0.5 case shows that a fractional reserve is not rounded down
  // to zero.
  for (const Case& c : cases) {
    AutoGame g;
    g.d().CollectLv[1] = 3;
    g.Triple(0, 20, c.reserve, 1);
    const double price = g.StockCollectorPrice(3, c.extra);
    const int item = facilities::CollectLvUpCostItem(g.d(), 3);
    g.ship().AutoLvUpAll();
    EXPECT_EQ(g.d().CollectLv[1], c.upgrades ? 4 : 3) << c.reserve << " " << c.extra;
    // A purchase takes exactly the price and leaves the extra; a refusal leaves the whole stock
    // untouched.
    EXPECT_EQ(Stock(g.d(), item), c.upgrades ? c.extra : price + c.extra);
  }
}

TEST(AutoLvUp, CountIsCutToTheFacilityLimitAndReadAsADouble) {
  struct Case {
    double count;
    double stored;   // the count after the pass
    int lastRaised;  // highest factory raised; 0 for none
  };
  // Facility i is covered when i is at most the count, so 0.5 reaches none and 1.5 reaches the
  // first. A count of 30 is written back as 25, yet it raises two factories because just those two
  // are built.
  const Case cases[] = {{30, 25, 2}, {0.5, 0.5, 0}, {0, 0, 0}, {1.5, 1.5, 1}, {2, 2, 2}};
  for (const Case& c : cases) {
    AutoGame g;
    core::GameData& d = g.d();
    for (int i = 1; i <= 3; ++i) d.RefiningLv[i] = 0;
    d.RefiningLv[1] = d.RefiningLv[2] = 1;
    g.Triple(1, 30, 0, c.count);
    const facilities::LvUpPrice p =
        facilities::FactoryLvUpCost(facilities::FactoryKind::Refining, d, 1);
    Stock(d, p.Item) = 1e9;
    g.ship().AutoLvUpAll();
    EXPECT_EQ(d.AutoSet[5], c.stored) << c.count;
    for (int i = 1; i <= 2; ++i) EXPECT_EQ(d.RefiningLv[i], i <= c.lastRaised ? 2 : 1) << c.count;
    EXPECT_EQ(d.RefiningLv[3], 0);  // a slot that is not built is never raised
  }
}

TEST(AutoLvUp, WalksEveryKindThroughItsOwnTriple) {
  AutoGame g;
  core::GameData& d = g.d();
  for (auto* lv : {&d.CollectLv, &d.RefiningLv, &d.MachiningLv, &d.ComputerLv, &d.FieldLv}) {
    (*lv)[1] = 1;
  }
  for (auto* stock : {&d.Raw, &d.Material, &d.Item, &d.Record, &d.Human}) {
    for (double& v : *stock) v = 1e12;
  }
  // Targets 2 to 6 differ per kind, so a kind that read another's triple would stop at the wrong
  // level.
  for (int kind = 0; kind < 5; ++kind) g.Triple(kind, 2 + kind, 0, 1);
  // The field needs five raises from level 1 to 6; ten passes leave room to show that the targets
  // stop the climb.
  for (int t = 0; t < 10; ++t) g.ship().AutoLvUpAll();
  EXPECT_EQ(d.CollectLv[1], 2);
  EXPECT_EQ(d.RefiningLv[1], 3);
  EXPECT_EQ(d.MachiningLv[1], 4);
  EXPECT_EQ(d.ComputerLv[1], 5);
  EXPECT_EQ(d.FieldLv[1], 6);
}

TEST(AutoLvUp, RunsEachTickOnlyWithItsScienceAndNeverInABatch) {
  AutoGame g;
  core::GameData& d = g.d();
  d.CollectLv[1] = 1;
  g.Triple(0, 30, 0, 1);
  // Every level's price is in stock, so money cannot be what holds the level at 1 below.
  for (int lv = 1; lv < 30; ++lv) {
    Stock(d, facilities::CollectLvUpCostItem(d, lv)) += facilities::CollectLvUpCostNum(d, lv);
  }
  d.ScienceYabou[13] = 0;
  g.Run("tick 5");
  EXPECT_EQ(d.CollectLv[1], 1);

  d.ScienceYabou[13] = 1;
  d.LeaveBuff = 1800;
  g.s().spaceTime.ProcessLeave();  // 1800 production steps in one batch
  EXPECT_EQ(d.CollectLv[1], 1);
  // The spent buff proves that the batch ran, so the unchanged level is not just a batch that
  // never started.
  EXPECT_EQ(d.LeaveBuff, 0);

  g.Run("tick 2");
  EXPECT_EQ(d.CollectLv[1], 3);
}

TEST(AutoSetFields, StoreWhatParsesAndZeroForTheRest) {
  struct Case {
    const char* text;
    double stored;
  };
  const Case cases[] = {{"12", 12},  {"3.5", 3.5}, {" 7 ", 7},   {"1e3", 1000}, {"-4", 0},
                        {"abc", 0},  {"", 0},      {"1e999", 0}, {"inf", 0},    {"nan", 0},
                        {"0x10", 0}, {"5abc", 0},  {"-0", 0},    {"+2", 2}};
  for (const Case& c : cases) {
    AutoGame g;
    // Starting from 99 means a stored zero must have been written by the edit.
    g.d().AutoSet[4] = 99;
    g.d().AutoSetScience[1] = 99;
    g.d().ScienceYabou[24] = 1;
    g.Run("click MenuSelectButton0");
    g.ship().SelectMenu(progression::MainShip::kPageAuto);
    g.ship().ShowAutoSetMenu();
    EXPECT_EQ(g.Run(std::string("edit AutoSet4 \"") + c.text + "\""), "") << c.text;
    EXPECT_EQ(g.d().AutoSet[4], c.stored) << c.text;
    // Negative zero compares equal to 0, so the check above would miss it; the sign bit tells them
    // apart.
    EXPECT_FALSE(std::signbit(g.d().AutoSet[4])) << c.text;
    EXPECT_EQ(g.Run(std::string("edit AutoSetSc1 \"") + c.text + "\""), "") << c.text;
    EXPECT_EQ(g.d().AutoSetScience[1], c.stored) << c.text;
  }
}

TEST(AutoSetFields, PageShowsTheSettingsAndTheUnlockedRows) {
  AutoGame g;
  core::GameData& d = g.d();
  ui::Scene& sc = g.s().scene;
  d.AutoSet[0] = 12;
  d.AutoSet[13] = 2.5;
  d.AutoSetScience[2] = 7;
  g.Run("click MenuSelectButton0");
  g.main().MenuUnlock();
  g.Run("click AutoButton");
  EXPECT_EQ(g.ship().ShownPage(), progression::MainShip::kPageAuto);
  EXPECT_EQ(sc.Text(sc.Find("AutoSet0")), "12");
  EXPECT_EQ(sc.Text(sc.Find("AutoSet13")), "2.5");
  EXPECT_EQ(sc.Text(sc.Find("AutoSetSc2")), "7");
  EXPECT_FALSE(sc.Visible(sc.Find("牧场自动")));
  EXPECT_FALSE(sc.Visible(sc.Find("硅基科技自动")));
  EXPECT_FALSE(sc.Visible(sc.Find("二足兽科技自动")));

  d.GameStage = 13;
  d.ScienceYabou[25] = 1;
  g.main().刷新显示();
  EXPECT_TRUE(sc.Visible(sc.Find("牧场自动")));
  EXPECT_FALSE(sc.Visible(sc.Find("硅基科技自动")));
  EXPECT_TRUE(sc.Visible(sc.Find("二足兽科技自动")));

  // A count typed too large is cut by the next pass and the page shows the cut value.
  g.Run("edit AutoSet2 30");
  g.Run("tick 1");
  g.main().刷新显示();
  EXPECT_EQ(sc.Text(sc.Find("AutoSet2")), "25");
  // Rows never hide again.
  d.GameStage = 5;
  g.main().刷新显示();
  EXPECT_TRUE(sc.Visible(sc.Find("牧场自动")));
}

TEST(Statistics, TextOfThePage) {
  AutoGame g;
  core::GameData& d = g.d();
  d.GameStage = 12;
  // 3725 seconds is 3600 + 2 * 60 + 5, shown as 1 hour, 2 minutes and 5 seconds.
  d.PlayTime = 3725;
  d.RoundTime = 59;
  d.Round = 3;
  d.TruthCollect[0] = 1;   // 采集倍率 1.02
  d.TruthRefining[0] = 1;  // 冶练倍率 1.017
  g.main().GrowSet();
  g.Run("click MenuSelectButton0");
  ui::Scene& sc = g.s().scene;
  const std::string version = g.rp.platform.device.AppVersion();
  EXPECT_EQ(sc.Text(g.ship().DataTxt),
            "主舰电力 10\n采集倍率 1.02\n冶练倍率 1.017\n加工倍率 1\n"
            "演算倍率 1\n周目数 3\n游戏总时间 1小时2分5秒\n"
            "当前周目时间 0小时0分59秒\n游戏版本 V" +
                version + " VersionCode 21");

  // From stage 13 the ranch line; with a global multiplier above 1 its two lines.
  d.GameStage = 13;
  d.TruthEx[6] = 5;
  d.ScienceSi[1] = 2;
  // The global 1.05 multiplies each rate: 1.02 becomes 1.071, and 1.017 becomes 1.06785, shown as
  // 1.068. The open page is read straight after this call, so GrowSet has to refresh the text too.
  g.main().GrowSet();
  const std::string text = sc.Text(g.ship().DataTxt);
  EXPECT_EQ(text.substr(0, text.find("\n周目数")),
            "主舰电力 14\n采集倍率 1.071\n冶练倍率 1.068\n加工倍率 1.05\n演算倍率 1.05\n"
            "牧场倍率 1.05\n全局倍率 1.05\n（以上数据已计算全局倍率加成）");
}

TEST(Pages, SwitcherShowsOnePageAndRedrawsIt) {
  AutoGame g;
  ui::Scene& sc = g.s().scene;
  g.Run("click MenuSelectButton0");
  g.Run("click MainShipButton1");
  EXPECT_EQ(g.ship().ShownPage(), progression::MainShip::kPageTime);
  for (int i = 0; i < progression::MainShip::kPages; ++i) {
    EXPECT_EQ(sc.Visible(g.ship().MainShipMenu[static_cast<size_t>(i)]), i == 1) << i;
  }
  // Changed while the data page is hidden, so the new number appears just if switching back
  // redraws the page.
  g.d().Round = 4;
  g.Run("click MainShipButton0");
  EXPECT_NE(sc.Text(g.ship().DataTxt).find("周目数 4"), std::string::npos);
  g.ship().SelectMenu(7);  // no such page: nothing changes
  EXPECT_EQ(g.ship().ShownPage(), progression::MainShip::kPageData);
}

}  // namespace
