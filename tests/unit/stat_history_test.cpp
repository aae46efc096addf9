#include "rules/stat_history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "scene/show_num.h"
#include "test_game.h"

namespace {

using core::StatHistory;
using testing_support::TestGame;

std::vector<float> Read(const StatHistory& h, const std::string& name, int count) {
  std::vector<float> out;
  h.Read(*StatHistory::Find(name), count, out);
  return out;
}

TEST(StatHistoryRing, WrapsAtCapacityKeepingTheNewestInOrder) {
  StatHistory h;
  core::GameData d;
  core::MainFigures m;
  const int total = StatHistory::kCapacity + 250;
  for (int i = 1; i <= total; ++i) {
    m.ElectricPower = i;
    d.Item[5] = 2.0 * i;
    h.Sample(d, m);
  }
  EXPECT_EQ(h.Size(), StatHistory::kCapacity);
  EXPECT_EQ(h.Taken(), total);
  const std::vector<float> power = Read(h, "ElectricPower", StatHistory::kCapacity);
  ASSERT_EQ(power.size(), static_cast<size_t>(StatHistory::kCapacity));
  // The oldest 250 were overwritten; what is left runs oldest first, one apart.
  for (size_t k = 0; k < power.size(); ++k) EXPECT_EQ(power[k], 251 + static_cast<int>(k)) << k;
  EXPECT_EQ(Read(h, "stock:2005", 3),
            (std::vector<float>{2.0f * (total - 2), 2.0f * (total - 1), 2.0f * total}));
  EXPECT_EQ(Read(h, "rate:2005", 2), (std::vector<float>{2, 2}));
  // Asking for more than is held gives what is held.
  EXPECT_EQ(Read(h, "ElectricPower", 99999).size(), static_cast<size_t>(StatHistory::kCapacity));
  EXPECT_EQ(h.Last(*StatHistory::Find("ElectricPower")), static_cast<float>(total));
}

TEST(StatHistoryRing, RatesComeFromFullPrecisionStocks) {
  StatHistory h;
  core::GameData d;
  core::MainFigures m;
  // 2^25 + 0.5 per second: a float stock cannot tell these apart.
  for (int i = 0; i < 4; ++i) {
    d.Raw[3] = 33554432.0 + 0.5 * i;
    h.Sample(d, m);
  }
  const std::vector<float> rate = Read(h, "rate:3", 4);
  ASSERT_EQ(rate.size(), 4u);
  EXPECT_TRUE(std::isnan(rate[0]));  // no second before the first sample
  EXPECT_EQ(rate[1], 0.5f);
  EXPECT_EQ(rate[3], 0.5f);
  // A stock past float's range saturates instead of converting out of range.
  d.Raw[3] = 1e300;
  h.Sample(d, m);
  EXPECT_EQ(h.Last(*StatHistory::Find("stock:3")), std::numeric_limits<float>::max());
  EXPECT_EQ(h.Last(*StatHistory::Find("rate:3")), std::numeric_limits<float>::max());
  // An imported save with a short stock array reads the missing stock as 0.
  d.Human.resize(2);
  h.Sample(d, m);
  EXPECT_EQ(h.Last(*StatHistory::Find("stock:4005")), 0.0f);
  h.Clear();
  EXPECT_EQ(h.Size(), 0);
  EXPECT_TRUE(Read(h, "rate:3", 10).empty());
  h.Sample(d, m);
  EXPECT_TRUE(std::isnan(h.Last(*StatHistory::Find("rate:3"))));
}

TEST(StatHistoryRing, NamesAndLabels) {
  struct Case {
    const char* name;
    bool found;
    const char* label;
  };
  const Case cases[] = {
      {"ElectricPower", true, "耗电"},
      {"ElectricMax", true, "供电"},
      {"Land", true, "占地"},
      {"LandMax", true, "可用土地"},
      {"stock:1", true, "库存"},
      {"rate:3081", true, "净产量/秒"},
      {"stock:4012", true, "库存"},
      {"stock:14", false, ""},
      {"stock:9999", false, ""},
      {"stock:", false, ""},
      {"stock:12x", false, ""},
      {"rate:-1", false, ""},
      {"stock:99999999999", false, ""},
      {"electricpower", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StatHistory::Find(c.name).has_value(), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(StatHistory::Label(c.name), c.label) << c.name;
    }
  }
  EXPECT_EQ(StatHistory::ItemIds().size(), 78u);
}

// The game's clock drives the history: one sample per second-event.
struct Playing {
  TestGame g;
  Playing() {
    g.Run("newgame");
    g.Run("set CollectTG[1] 11");
    g.main().GrowSet();
    g.s().scene.SetVisible(g.s().help.helpPanel, false);
  }
  const StatHistory& h() { return g.main().History; }
};

TEST(StatHistoryClock, OneSamplePerGameSecondWhateverIsShownOrTicked) {
  Playing p;
  p.g.Run("frame 1 3");
  EXPECT_EQ(p.h().Size(), 3);
  // Switching tabs hides every chart: the seconds go on being sampled, so there is no gap.
  p.g.Run("click MenuSelectButton1");
  p.g.Run("frame 1 4");
  p.g.Run("click MenuSelectButton0");
  p.g.Run("frame 1 2");
  EXPECT_EQ(p.h().Size(), 9);
  // The collector's stock rises by the same amount every sampled second.
  const double rate = p.g.main().RawGrow[1];
  ASSERT_GT(rate, 0);
  const std::vector<float> rates = Read(p.h(), "rate:1", 8);
  for (float r : rates) EXPECT_FLOAT_EQ(r, static_cast<float>(rate));
  // The boost runs two ticks a second: still one sample a second.
  p.g.Run("set ADBuff 100");
  const int64_t ticks = p.g.main().TickCount;
  p.g.Run("frame 0.5 8");
  EXPECT_EQ(p.g.main().TickCount - ticks, 8);
  EXPECT_EQ(p.h().Size(), 13);
}

TEST(StatHistoryClock, BatchesAddNoSamplesAndANewRunOrImportStartsAfresh) {
  Playing p;
  p.g.Run("frame 1 5");
  // A fast-forward's 1800 ticks run inside one short frame: no second passes, no sample.
  p.g.Run("click MenuSelectButton0");
  p.g.Run("click MainShipButton1");
  p.g.d().LeaveBuff = 3600;
  p.g.d().LeaveTime = p.g.rp.clock.LocalTicks() / platform::kTicksPerSecond;
  const double before = p.g.d().Raw[1];
  p.g.Run("click FastForwardButton");
  p.g.Run("frame 0.01");
  ASSERT_EQ(p.g.d().LeaveBuff, 1800);
  ASSERT_GT(p.g.d().Raw[1], before);
  EXPECT_EQ(p.h().Size(), 5);
  // The second after the batch shows no rate (not the batch's gain as one second); the next does.
  p.g.Run("frame 1 2");
  const std::vector<float> rates = Read(p.h(), "rate:1", 3);
  ASSERT_EQ(rates.size(), 3u);
  EXPECT_FLOAT_EQ(rates[0], static_cast<float>(p.g.main().RawGrow[1]));
  EXPECT_TRUE(std::isnan(rates[1]));
  EXPECT_FLOAT_EQ(rates[2], static_cast<float>(p.g.main().RawGrow[1]));
  // A rollback empties the stocks: the history restarts.
  p.g.Run("call ReStart.DoReStart");
  EXPECT_EQ(p.h().Size(), 0);
  p.g.Run("frame 1 2");
  EXPECT_EQ(p.h().Size(), 2);
  // An import reloads the screen, and the history with it.
  const std::string text = p.g.Run("savetext");
  p.g.Run("loadtext " + text);
  EXPECT_EQ(p.g.main().History.Size(), 0);
}

TEST(StatHistoryViews, ChartsNameTheirSeriesAndPrintTheNewestSample) {
  Playing p;
  p.g.Run("click MenuSelectButton0");
  p.g.Run("frame 1 3");
  const ui::Scene& sc = p.g.s().scene;
  const progression::MainShip& ship = p.g.s().mainShip;
  EXPECT_EQ(sc.Get(ship.PowerChart).style, "chart");
  EXPECT_EQ(sc.Get(ship.PowerChart).options,
            (std::vector<std::string>{"ElectricPower", "ElectricMax"}));
  const core::Main& m = p.g.main();
  EXPECT_EQ(sc.Text(ship.PowerChart),
            "耗电 " + std::to_string(m.ElectricPower) + " / 供电 " + std::to_string(m.ElectricMax));
  EXPECT_EQ(sc.Text(ship.LandChart),
            "占地 " + std::to_string(m.Land) + " / 可用土地 " + std::to_string(m.LandMax));
  // The analysis pop-up of raw 1 charts that item; its text follows each second.
  p.g.Run("call Item.输出产量 1");
  const core::Item& item = p.g.s().item;
  EXPECT_EQ(sc.Get(item.GrowDataStockChart).options, (std::vector<std::string>{"stock:1"}));
  EXPECT_EQ(sc.Get(item.GrowDataRateChart).options, (std::vector<std::string>{"rate:1"}));
  p.g.Run("frame 1");
  EXPECT_EQ(sc.Text(item.GrowDataStockChart),
            "库存 " + p.g.s().help.ShowNum(static_cast<float>(p.g.d().Raw[1] - m.RawGrow[1])));
  EXPECT_EQ(sc.Text(item.GrowDataRateChart),
            "净产量/秒 +" + ui::Decimal3(static_cast<float>(m.RawGrow[1])));
}

TEST(StatHistoryRunner, ChartSeriesPrintsJsonAndRefusesBadInput) {
  Playing p;
  p.g.Run("frame 1 3");
  const std::string rate = ui::Decimal3(p.g.main().RawGrow[1]);
  EXPECT_EQ(p.g.Run("call Main.ChartSeries rate:1"),
            R"({"name":"rate:1","label":"净产量/秒","values":[null,)" + rate + "," + rate + "]}");
  EXPECT_EQ(p.g.Run("call Main.ChartSeries ElectricMax 1"),
            R"({"name":"ElectricMax","label":"供电","values":[)" +
                std::to_string(p.g.main().ElectricMax) + "]}");
  const std::pair<const char*, const char*> bad[] = {
      {"call Main.ChartSeries", "missing argument 1"},
      {"call Main.ChartSeries stock:77",
       "no chart series: stock:77 (ElectricPower, ElectricMax, Land, LandMax, stock:<item ID>, "
       "rate:<item ID>)"},
      {"call Main.ChartSeries Land 0", "out of range: 0 (takes 1..3600)"},
      {"call Main.ChartSeries Land 3601", "out of range: 3601 (takes 1..3600)"},
      {"call Main.ChartSeries Land x", "not an integer: x"},
  };
  for (const auto& [line, error] : bad) {
    EXPECT_EQ(p.g.Run(line), std::string(R"({"error":")") + error + "\"}") << line;
  }
}

}  // namespace
