#include "rules/explain.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "../../bench/late_game.h"
#include "rules/factory_kinds.h"
#include "rules/rate_computation.h"
#include "tables/item_catalog.h"
#include "test_game.h"

namespace {

using nlohmann::json;
using testing_support::TestGame;

// A new game with refinery 1 on glass (100 砂石 a cycle, 100 work, 10 work a tick) and collector 1
// on 砂石 at 100 %.
struct GlassGame {
  TestGame g;
  GlassGame() {
    g.Script("newgame\nset CollectTG[1] 11\nset RefiningTG[1] 1\ncall Main.GrowSet\n");
  }
  json Explain(const std::string& item) { return json::parse(g.Run("explain " + item)); }
};

bool HasLimit(const json& limits, const std::string& text) {
  for (const json& l : limits) {
    if (l["text"] == text) return true;
  }
  return false;
}

TEST(Explain, StarvedFactoryNamesTheMissingInputAndItsStock) {
  GlassGame f;
  const json e = f.Explain("1001");
  EXPECT_EQ(e["name"], "玻璃");
  ASSERT_EQ(e["slots"].size(), 1u);
  const json& slot = e["slots"][0];
  EXPECT_EQ(slot["kind"], "Refining");
  EXPECT_EQ(slot["where"], "冶炼厂 1（玻璃）");
  EXPECT_EQ(slot["role"], "make");
  EXPECT_EQ(slot["perTick"], 0.1);  // 10 work a tick, 100 a glass
  EXPECT_EQ(slot["figure"], 10);
  EXPECT_EQ(slot["hard"], 100);
  ASSERT_EQ(slot["limits"].size(), 1u);
  EXPECT_EQ(slot["limits"][0]["kind"], "input");
  EXPECT_EQ(slot["limits"][0]["item"], 1);
  EXPECT_EQ(slot["limits"][0]["stock"], 0);
  EXPECT_EQ(slot["limits"][0]["text"], "缺少输入：砂石（库存 0）");
  EXPECT_EQ(e["limits"], slot["limits"]);

  // The same slot from its input's side: the collector makes 砂石, the refinery uses it.
  const json sand = f.Explain("砂石");
  ASSERT_EQ(sand["slots"].size(), 2u);
  EXPECT_EQ(sand["slots"][0]["where"], "采集器 1（海藻星）");
  EXPECT_EQ(sand["slots"][0]["perTick"], 5);
  EXPECT_EQ(sand["slots"][1]["role"], "use");
  EXPECT_EQ(sand["slots"][1]["perTick"], 10);

  // The stock counts rounded down, as the cycle pays: 99.7 is still short, 100 is enough.
  f.g.Run("set Raw[1] 99.7");
  EXPECT_EQ(f.Explain("1001")["limits"][0]["text"], "缺少输入：砂石（库存 99）");
  f.g.Run("set Raw[1] 100");
  EXPECT_TRUE(f.Explain("1001")["limits"].empty());
}

TEST(Explain, PowerShortageHalvesTheFigureOrStopsProduction) {
  GlassGame f;
  f.g.Script("set Raw[1] 1000\nset ScienceSi[54] 22\ncall Main.GrowSet\n");  // draw 25 of 10
  json e = f.Explain("1001");
  const json& slot = e["slots"][0];
  EXPECT_EQ(slot["figure"], 5);
  EXPECT_EQ(slot["perTick"], 0.05);
  const json& last = slot["factors"].back();
  EXPECT_EQ(last["name"], "电力减半");
  EXPECT_EQ(last["value"], 0.5);
  EXPECT_EQ(last["floor"], true);
  EXPECT_EQ(e["limits"], json::parse(R"([{"kind":"power","text":"电力不足：产量减半"}])"));
  EXPECT_EQ(f.Explain("1")["slots"][0]["perTick"], 2.5);

  f.g.Script("set ScienceSi[54] 27\ncall Main.GrowSet\n");  // draw 30 of 10: stopped
  e = f.Explain("1001");
  EXPECT_EQ(e["slots"][0]["figure"], 10);
  EXPECT_NE(e["slots"][0]["factors"].back()["name"], "电力减半");
  EXPECT_EQ(e["limits"], json::parse(R"([{"kind":"power","text":"电力不足：停产"}])"));
}

TEST(Explain, FullLandAndTheOtherGlobalLimits) {
  GlassGame f;
  // Ten refineries with a formula take the ten land of a new game.
  for (int i = 2; i <= 9; ++i) {
    f.g.Run("set RefiningLv[" + std::to_string(i) + "] 1");
    f.g.Run("set RefiningTG[" + std::to_string(i) + "] 1");
  }
  // Power for all of them (主舰电力 adds 2 a level), so only the land is short.
  f.g.Script("set Raw[1] 1000\nset ScienceSi[1] 10\ncall Main.GrowSet\n");
  EXPECT_EQ(f.g.Run("main Land"), "9");
  EXPECT_FALSE(HasLimit(f.Explain("1001")["limits"], "用地已满"));
  f.g.Script("set RefiningLv[10] 1\nset RefiningTG[10] 1\ncall Main.GrowSet\n");
  EXPECT_EQ(f.g.Run("main Land"), "10");
  const json e = f.Explain("1001");
  EXPECT_EQ(e["limits"], json::parse(R"([{"kind":"land","text":"用地已满"}])"));
  EXPECT_EQ(e["slots"].size(), 10u);
  EXPECT_DOUBLE_EQ(e["output"].get<double>(), 1);  // ten slots at 0.1

  // The Bit cap (from the second round) and a full program memory.
  f.g.Script("set Round 2\nset ScienceSi[44] 1\ncall Main.GrowSet\n");
  EXPECT_FALSE(HasLimit(f.Explain("9998")["limits"], "位元已达上限"));
  f.g.Run("set Bit 100000");
  const json bits = f.Explain("位元");
  EXPECT_TRUE(HasLimit(bits["limits"], "位元已达上限"));
  ASSERT_EQ(bits["slots"].size(), 1u);
  EXPECT_EQ(bits["slots"][0]["perTick"], 1);
  EXPECT_FALSE(HasLimit(bits["limits"], "内存已满"));
  f.g.s().exe.MemoryMax = f.g.s().exe.UseMemory = 5;
  EXPECT_TRUE(HasLimit(f.Explain("1001")["limits"], "内存已满"));
}

TEST(Explain, AGasPlantOutOfFuelIsStarved) {
  GlassGame f;
  f.g.Script(
      "set ElectricLv[1] 1\nset ElectricTG[1] 2\nset ElectricProgress[1] -1\ncall Main.GrowSet\n");
  json e = f.Explain("燃气");
  ASSERT_EQ(e["slots"].size(), 1u);
  EXPECT_EQ(e["slots"][0]["where"], "电厂 1");
  EXPECT_EQ(e["slots"][0]["role"], "use");
  EXPECT_EQ(e["slots"][0]["perTick"], 1.0 / 101);  // a unit lasts FuelMax + 1 ticks
  EXPECT_EQ(e["limits"][0]["text"], "缺少输入：燃气（库存 0）");
  // A unit in stock is loaded at the next tick: nothing holds the plant back.
  f.g.Run("set Item[7] 1");
  EXPECT_TRUE(f.Explain("2007")["limits"].empty());
}

TEST(Explain, BadItemsAreErrorLines) {
  GlassGame f;
  for (const char* arg :
       {"0", "-1", "14", "1000", "1023", "9997", "10000", "99999999999", "x", "沙子"}) {
    const json e = json::parse(f.g.Run(std::string("explain ") + arg));
    EXPECT_TRUE(e.contains("error")) << arg;
  }
  EXPECT_EQ(f.g.Run("explain"), R"({"error":"explain needs <item ID or name>"})");
  EXPECT_EQ(f.Explain("9999")["slots"].size(), 0u);  // Yabou: nothing makes it per tick
}

// The listed multipliers, multiplied as the slot's factors say, give the figure the rate
// computation made, and a compound factor is the product of its parts: for every slot of every
// item on states that reach every factor (overclock, 超频 tiers, raws of 9 and above, truths,
// programs, landmarks, the shortage).
// Returns the names of the factors met.
std::set<std::string> ExpectFactorsMakeTheFigures(const core::GameData& d,
                                                  const core::MainFigures& m) {
  std::set<std::string> met;
  for (int id = 1; id <= 4099; ++id) {
    if (!core::ExplainableItem(id)) continue;
    for (const core::ExplainSlot& s : core::Explain(d, m, id, {}).slots) {
      met.insert(s.kind);
      double want = s.figure;
      if (s.kind == "Collect") want = m.CollectGrow[static_cast<size_t>(s.slot)];
      for (const core::FactoryKindInfo& k : core::kFactoryKinds) {
        if (k.name == s.kind) want = (m.*k.work)[static_cast<size_t>(s.slot)];
      }
      EXPECT_EQ(core::FactorProduct(s.factors), want) << s.where;
      for (const core::ExplainFactor& f : s.factors) {
        met.insert(f.name);
        if (f.parts.empty()) continue;
        double v = 1;
        for (const core::ExplainFactor& p : f.parts) v *= p.value;
        EXPECT_EQ(v, f.value) << s.where << " " << f.name;
      }
    }
  }
  return met;
}

core::MainFigures Rates(const core::GameData& d) {
  core::MainFigures m;
  core::ComputeProductionRates(d, m);
  core::ComputePowerLandBits(d, m);
  return m;
}

TEST(Explain, FactorsMakeTheRateComputationsFigures) {
  core::GameData late = bench::LateGame();
  const std::set<std::string> met = ExpectFactorsMakeTheFigures(late, Rates(late));
  for (const char* name : {"Collect", "Refining", "Machining", "Computer", "Field", "Electric",
                           "超频", "高级原料减半", "星球效率", "采集倍率", "牧场倍率"}) {
    EXPECT_TRUE(met.contains(name)) << name;
  }

  // The same state halved: a draw between one and two times the supply.
  core::MainFigures m = Rates(late);
  late.ScienceSi[54] = m.ElectricMax - m.ElectricPower + m.ElectricMax / 2;
  m = Rates(late);
  ASSERT_EQ(core::PowerShortage(m), 1);
  EXPECT_TRUE(ExpectFactorsMakeTheFigures(late, m).contains("电力减半"));

  // Odd multipliers: fractional factors, a 30 % slot and the overclock of the Bit science.
  core::GameData odd = bench::LateGame();
  odd.ScienceBit[12] = 7;
  odd.ADAll = 777;
  odd.BuildLv[16] = 3;
  for (int i = 1; i <= 25; ++i) odd.CollectLv[i] = i;
  ExpectFactorsMakeTheFigures(odd, Rates(odd));
}

}  // namespace

namespace {

// The 为什么 panel opened from an item's analysis pop-up shows the runner's content in words.
TEST(WhyPanel, ShowsEachSlotAndTheLimits) {
  GlassGame f;
  f.g.Script("set ExeLvUse[7] 1\nset ScienceSi[54] 22\ncall Main.GrowSet\n");
  f.g.Run("click Header/砂石");
  f.g.Run("click WhyButton");
  const ui::Scene& sc = f.g.s().scene;
  const auto text = [&](const std::string& path) { return sc.Text(sc.Find(path)); };
  EXPECT_TRUE(sc.Shown(sc.Find("WhyMenu")));
  EXPECT_EQ(text("WhyTitle"), "砂石 为什么");
  EXPECT_EQ(text("WhyList/WhyRow1/位置"), "采集器 1（海藻星）");
  EXPECT_EQ(text("WhyList/WhyRow1/产量"), "生产 +2.5/时刻");
  EXPECT_EQ(text("WhyList/WhyRow1/倍率"), "采集倍率 ×1　等级 ×5　星球效率 ×1　电力减半 ×0.5");
  EXPECT_EQ(text("WhyList/WhyRow2/位置"), "冶炼厂 1（玻璃）");
  EXPECT_EQ(text("WhyList/WhyRow2/产量"), "消耗 +10/时刻");  // 20 work halved
  EXPECT_EQ(text("WhyLimits"), "缺少输入：砂石（库存 0）\n电力不足：产量减半");

  // A shorter explanation hides the rows it does not need; a later one reuses them.
  f.g.Run("click WhyClose");
  f.g.Run("call Item.为什么 1001");
  EXPECT_EQ(text("WhyTitle"), "玻璃 为什么");
  EXPECT_FALSE(sc.Shown(sc.Find("WhyList/WhyRow2")));
  f.g.Run("call Item.为什么 2001");
  EXPECT_EQ(text("WhyLimits"),
            "没有设施生产或消耗" + std::string(core::RawName(2001)) + "\n电力不足：产量减半");
  EXPECT_EQ(f.g.Run("call Item.为什么 12345"), R"({"error":"unknown item: 12345"})");
}

}  // namespace
