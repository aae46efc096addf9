#include <gtest/gtest.h>

#include "test_game.h"

namespace {

using testing_support::TestGame;

bool RowShown(TestGame& g, const char* name) {
  return g.s().scene.Visible(g.s().scene.Find(std::string("Header/") + name));
}

TEST(StockPanel, ListsUnlockedOrStockedItemsAndFilters) {
  TestGame g;
  g.Run("newgame");
  g.Run("tick 1");
  EXPECT_TRUE(RowShown(g, "砂石"));
  EXPECT_TRUE(RowShown(g, "玻璃"));
  EXPECT_FALSE(RowShown(g, "水"));  // locked, no stock
  g.Run("set Raw[3] 0.5");          // locked but stocked: listed
  g.Run("tick 1");
  EXPECT_TRUE(RowShown(g, "水"));
  EXPECT_EQ(g.s().scene.Text(g.s().scene.Find("Header/水/数量")), "0");

  // Filter on materials: raw rows hide and stay hidden, even a newly unlocked raw.
  g.Run("click ItemType2");
  g.Run("set ScienceSi[13] 1");  // unlocks 硫矿
  g.Run("tick 1");
  EXPECT_FALSE(RowShown(g, "砂石"));
  EXPECT_FALSE(RowShown(g, "硫矿"));
  EXPECT_TRUE(RowShown(g, "玻璃"));
  // Back to all: the next production step shows them again.
  g.Run("click ItemType0");
  EXPECT_FALSE(RowShown(g, "硫矿"));
  g.Run("tick 1");
  EXPECT_TRUE(RowShown(g, "硫矿"));
  EXPECT_TRUE(RowShown(g, "砂石"));
  // -1 hides every row and keeps the filter.
  g.Run("call Item.SelectItemType -1");
  EXPECT_FALSE(RowShown(g, "玻璃"));
  EXPECT_EQ(g.s().item.ItemType, 0);
}

TEST(StockPanel, HeaderCurrenciesAndBoost) {
  TestGame g;
  g.Run("newgame");
  g.Run("tick 1");
  EXPECT_FALSE(g.s().scene.Visible(g.s().item.ADbuffGrid));
  g.Run("set ADBuff 120");
  g.Run("set Round 2");
  g.Run("set Yabou 1234567");
  g.Run("set Bit 150000");
  g.Run("tick 1");
  EXPECT_TRUE(g.s().scene.Visible(g.s().item.ADbuffGrid));
  EXPECT_EQ(g.s().scene.Text(g.s().item.ADbuffGrid), "外部资本 120");
  EXPECT_EQ(g.s().scene.Text(g.s().item.YabouGrid), "野望 1234567");
  EXPECT_EQ(g.s().scene.Text(g.s().item.BitGrid), "15万 / 0");
}

TEST(ProductionStatistics, OutputConsumptionAndOverview) {
  TestGame g;
  g.Run("newgame");
  g.Run("set RefiningTG[1] 1");  // two refineries on glass
  g.Run("set RefiningTG[2] 1");
  g.Run("set MachiningTG[1] 1001");  // a machining formula that uses glass
  g.Run("call Main.GrowSet");
  EXPECT_EQ(g.Run("call Item.计算产量 1001"), "0.2");
  // 光伏板 (1001) takes 5 glass first and 1 copper second per 300 work; the plant adds 10 a tick.
  EXPECT_EQ(g.Run("call Item.计算消耗 1001"), "0.16666666666666666");
  EXPECT_EQ(g.Run("call Item.计算消耗 1002"), "0.03333333333333333");
  EXPECT_EQ(g.Run("call Item.计算产量 5000"), "0");

  g.Run("set Material[14] 50");  // a locked item with stock: not in the overview
  g.Run("click 计算产量AllButton");
  auto& sc = g.s().scene;
  EXPECT_TRUE(sc.Visible(sc.Find("产量列表/铜块")));  // unlocked, no stock: listed
  EXPECT_FALSE(sc.Visible(sc.Find("产量列表/锆合金")));
  const ui::NodeId glassUse = sc.Find("产量列表/玻璃/消耗");
  EXPECT_EQ(sc.Get(glassUse).color, ui::Color{});  // used slower than made
  EXPECT_EQ(sc.Get(sc.Find("产量列表/砂石/消耗")).color, g.s().ui.ButtonRed);

  g.Run("tick 1");
  g.Run("click Header/玻璃");
  EXPECT_EQ(sc.Text(g.s().item.GrowDataTitle), "玻璃 产量分析");
  EXPECT_EQ(sc.Text(g.s().item.GrowDataTxt).rfind("生产 +0.2/时刻\n消耗 +0.167/时刻\n", 0), 0u);
}

}  // namespace

namespace {

TEST(StockPanel, CountersAreDrawnEvenWhenPowerStopsProduction) {
  testing_support::TestGame g;
  g.Run("newgame");
  g.Run("set Raw[1] 500");
  g.Run("set ScienceSi[54] 100");  // draw 100 against 10: production stops
  g.Run("call Main.GrowSet");
  ASSERT_TRUE(g.main().电力停产);
  g.Run("tick 3");
  auto& sc = g.s().scene;
  EXPECT_TRUE(sc.Visible(sc.Find("Header/砂石")));
  EXPECT_EQ(sc.Text(sc.Find("Header/砂石/数量")), "500");
}

}  // namespace
