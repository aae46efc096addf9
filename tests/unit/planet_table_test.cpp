/*
 * Checks the planet table and the upgrade prices computed from GameData. A planet's row starts
 * from fixed values, and science levels then fill empty raw slots and raise efficiencies; the
 * tests compare whole rows, so an unwanted side effect on another slot shows up too. Further tests
 * cover which planets are listed, which raws are blocked, and how a target number splits into
 * planet and slot. The price tests walk the levels once with all unlocked, then vary one condition
 * at a time.
 */
#include "tables/planet_table.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace facilities {
namespace {

using core::GameData;

// The four raw IDs and efficiencies of a row, side by side. Raw 0 means an empty slot, whose
// efficiency is usually 100 but can differ, as on planet 10.
struct Slots {
  std::array<int, 4> raw;
  std::array<int, 4> efficiency;
};

Slots SlotsOf(const PlanetRow& row) {
  return {{row.R1, row.R2, row.R3, row.R4}, {row.B1, row.B2, row.B3, row.B4}};
}

void ExpectSlots(const PlanetRow& row, const Slots& want) {
  const Slots got = SlotsOf(row);
  // Whole arrays are compared, so a failure prints all four values at once.
  EXPECT_EQ(got.raw, want.raw);
  EXPECT_EQ(got.efficiency, want.efficiency);
}

struct FreshPlanet {
  int id;
  std::string_view name;
  int electric;
  Slots slots;
};

// Every planet before any science: ID, name, power per collector, raws, efficiencies.
const FreshPlanet kFreshPlanets[] = {
    {1, "海藻星", 1, {{1, 2, 3, 0}, {100, 100, 150, 100}}},
    {2, "岩土星", 2, {{1, 2, 0, 0}, {150, 150, 100, 100}}},
    {3, "沙坑星", 2, {{1, 2, 4, 0}, {200, 100, 80, 100}}},
    {4, "黑石星", 3, {{4, 0, 0, 0}, {100, 100, 100, 100}}},
    {5, "气球星", 3, {{5, 0, 0, 0}, {200, 100, 100, 100}}},
    {6, "炎烧星", 3, {{4, 6, 7, 0}, {120, 100, 80, 100}}},
    {7, "冰晶星", 3, {{7, 0, 0, 0}, {100, 100, 100, 100}}},
    {8, "霜冻星", 3, {{5, 9, 0, 0}, {100, 100, 100, 100}}},
    {9, "史莱姆星", 4, {{8, 0, 0, 0}, {100, 100, 100, 100}}},
    {10, "哥布林星", 4, {{10, 0, 0, 0}, {70, 70, 100, 100}}},
    {11, "塞壬星", 5, {{9, 11, 3, 0}, {80, 80, 100, 100}}},
    {12, "蝙蝠星", 5, {{6, 12, 0, 0}, {120, 80, 100, 100}}},
    {13, "土偶星", 5, {{2, 4, 7, 0}, {150, 150, 120, 100}}},
    {14, "熔岩星", 6, {{9, 13, 1, 0}, {80, 80, 120, 100}}},
    {15, "雷球星", 6, {{10, 12, 0, 0}, {100, 100, 100, 100}}},
};

TEST(PlanetTable, EveryPlanetBeforeAnyScience) {
  const GameData d;
  for (const FreshPlanet& p : kFreshPlanets) {
    SCOPED_TRACE(p.id);
    const PlanetRow row = 星球数据(d, p.id);
    EXPECT_EQ(row.Name, p.name);
    EXPECT_EQ(row.Electric, p.electric);
    ExpectSlots(row, p.slots);
  }
}

TEST(PlanetTable, UnknownIdsGiveTheDefaultRow) {
  GameData d;
  // High levels everywhere prove that no science adds to the default row. 152 is a valid target
  // number but not a planet ID.
  for (auto& level : d.ScienceSi) level = 5;
  for (auto& level : d.ScienceSi1) level = 5;
  for (int id : {0, 16, -1, 20, 100, 152}) {
    SCOPED_TRACE(id);
    const PlanetRow row = 星球数据(d, id);
    EXPECT_EQ(row.Name, "未定义");
    EXPECT_EQ(row.Electric, 0);
    ExpectSlots(row, {{0, 0, 0, 0}, {100, 100, 100, 100}});
  }
}

// Sets some sciences on fresh data and gives the full row expected for one planet.
struct ScienceCase {
  const char* what;
  std::function<void(GameData&)> set;
  int planet;
  Slots slots;
};

// Development, slot-opening, bonus and detection sciences, one planet each.
const std::vector<ScienceCase>& ScienceCases() {
  // Built once on first use and returned by reference, so the cases stay valid for the whole run.
  static const std::vector<ScienceCase> cases = {
      {"海藻星开发 2",
       [](GameData& d) { d.ScienceSi[22] = 2; },
       1,
       {{1, 2, 3, 6}, {120, 120, 170, 70}}},
      {"海藻星开发 1, 净水 2, 植物 3",
       [](GameData& d) {
         // Each level adds 10. Slot 3 is 150 + 10 for the development + 20 for ScienceSi[78] =
         // 180; slot 4 is 50 + 10 + 30 for ScienceSi[79] = 90.
         d.ScienceSi[22] = 1;
         d.ScienceSi[78] = 2;
         d.ScienceSi[79] = 3;
       },
       1,
       {{1, 2, 3, 6}, {110, 110, 180, 90}}},
      {"植物种植 without the planet's development",
       [](GameData& d) { d.ScienceSi[79] = 3; },
       1,
       {{1, 2, 3, 0}, {100, 100, 150, 100}}},
      {"水探测 1",
       [](GameData& d) { d.ScienceSi1[16] = 1; },
       1,
       {{1, 2, 3, 0}, {100, 100, 160, 100}}},
      {"岩土星开发 1",
       [](GameData& d) { d.ScienceSi[28] = 1; },
       2,
       {{1, 2, 7, 0}, {160, 160, 60, 100}}},
      {"沙坑星开发 2",
       [](GameData& d) { d.ScienceSi[41] = 2; },
       3,
       {{1, 2, 4, 0}, {220, 120, 100, 100}}},
      {"黑石星开发, 石油, 金红石",
       [](GameData& d) {
         // The opened slots start at 80 and 50, and the development adds 10 to each: 90 and 60.
         d.ScienceSi[49] = 1;
         d.ScienceSi[36] = 1;
         d.ScienceSi[50] = 1;
       },
       4,
       {{4, 6, 8, 0}, {110, 90, 60, 100}}},
      {"石油开采 only",
       [](GameData& d) { d.ScienceSi[36] = 1; },
       4,
       {{4, 6, 0, 0}, {100, 80, 100, 100}}},
      {"钛探测 3 with 金红石开采",
       [](GameData& d) {
         // Slot 3 is 50 + 3 * 10 = 80. Slot 2 stays empty, because the slots open independently
         // and do not close up.
         d.ScienceSi[74] = 3;
         d.ScienceSi[50] = 1;
       },
       4,
       {{4, 0, 8, 0}, {100, 100, 80, 100}}},
      {"水蒸气收集, 净水设施",
       [](GameData& d) {
         // ScienceSi[31] puts raw 3 into slot 2 at 150, and one level of ScienceSi[78] makes it
         // 160. The next case shows that the second science does nothing without the first.
         d.ScienceSi[31] = 1;
         d.ScienceSi[78] = 1;
       },
       5,
       {{5, 3, 0, 0}, {200, 160, 100, 100}}},
      {"净水设施 without 水蒸气收集",
       [](GameData& d) { d.ScienceSi[78] = 4; },
       5,
       {{5, 0, 0, 0}, {200, 100, 100, 100}}},
      {"炎烧星开发, 稀土开采",
       [](GameData& d) {
         d.ScienceSi[80] = 1;
         d.ScienceSi[81] = 1;
       },
       6,
       {{4, 6, 7, 11}, {130, 110, 90, 50}}},
      {"炎烧星开发 2, 碳探测 1",
       [](GameData& d) {
         // Two development levels add 20 to each of the three slots; ScienceSi[35] adds 10 more to
         // slot 2 alone, so 100 becomes 130.
         d.ScienceSi[80] = 2;
         d.ScienceSi[35] = 1;
       },
       6,
       {{4, 6, 7, 0}, {140, 130, 100, 100}}},
      {"冰晶星开发 2, 金红石, 甲烷",
       [](GameData& d) {
         d.ScienceSi1[10] = 2;
         d.ScienceSi[50] = 1;
         d.ScienceSi[62] = 1;
       },
       7,
       {{7, 8, 9, 0}, {120, 100, 80, 100}}},
      {"燃气探测 2",
       [](GameData& d) { d.ScienceSi1[21] = 2; },
       8,
       {{5, 9, 0, 0}, {120, 120, 100, 100}}},
      {"史莱姆星开发, 放射岩, 铝土",
       [](GameData& d) {
         // Raw 10 comes in at 50 with ScienceSi[70] alone, as the next case shows; the development
         // lifts it to 60 here.
         d.ScienceSi1[25] = 1;
         d.ScienceSi[70] = 1;
         d.ScienceSi1[7] = 1;
       },
       9,
       {{8, 10, 12, 5}, {110, 60, 60, 110}}},
      {"放射岩开采 only",
       [](GameData& d) { d.ScienceSi[70] = 1; },
       9,
       {{8, 10, 0, 0}, {100, 50, 100, 100}}},
      {"陨铁开采 only",
       [](GameData& d) { d.ScienceSi1[26] = 1; },
       10,
       {{10, 0, 13, 0}, {70, 60, 100, 100}}},
      {"陨铁开采 and 稀土开采",
       [](GameData& d) {
         // ScienceSi1[26] lowers slot 2 from 70 to 60, whether or not ScienceSi[81] has put raw 11
         // there. The cases around this one show each science alone.
         d.ScienceSi1[26] = 1;
         d.ScienceSi[81] = 1;
       },
       10,
       {{10, 11, 13, 0}, {70, 60, 100, 100}}},
      {"稀土开采 only",
       [](GameData& d) { d.ScienceSi[81] = 1; },
       10,
       {{10, 11, 0, 0}, {70, 70, 100, 100}}},
      {"辐射探测 1 on 哥布林星",
       [](GameData& d) { d.ScienceSi1[31] = 1; },
       10,
       {{10, 0, 0, 0}, {80, 70, 100, 100}}},
      {"碳探测 1",
       [](GameData& d) { d.ScienceSi[35] = 1; },
       12,
       {{6, 12, 0, 0}, {130, 80, 100, 100}}},
      {"金属探测 2",
       [](GameData& d) { d.ScienceSi[29] = 2; },
       13,
       {{2, 4, 7, 0}, {170, 170, 120, 100}}},
      {"硅探测 2",
       [](GameData& d) { d.ScienceSi[30] = 2; },
       13,
       {{2, 4, 7, 0}, {150, 150, 140, 100}}},
      {"a negative detection level adds nothing",
       [](GameData& d) { d.ScienceSi[29] = -1; },
       13,
       {{2, 4, 7, 0}, {150, 150, 120, 100}}},
      {"硅探测 1",
       [](GameData& d) { d.ScienceSi[30] = 1; },
       14,
       {{9, 13, 1, 0}, {80, 80, 130, 100}}},
      {"辐射探测 1",
       [](GameData& d) { d.ScienceSi1[31] = 1; },
       15,
       {{10, 12, 0, 0}, {110, 100, 100, 100}}},
  };
  return cases;
}

TEST(PlanetTable, SciencesOpenSlotsAndRaiseEfficiencies) {
  for (const ScienceCase& c : ScienceCases()) {
    SCOPED_TRACE(c.what);
    // Fresh data for each case keeps the sciences of one from leaking into the next.
    GameData d;
    c.set(d);
    ExpectSlots(星球数据(d, c.planet), c.slots);
  }
}

// Names and power never depend on the sciences.
TEST(PlanetTable, NamesAndPowerStayFixed) {
  GameData d;
  for (auto& level : d.ScienceSi) level = 3;
  for (auto& level : d.ScienceSi1) level = 3;
  for (const FreshPlanet& p : kFreshPlanets) {
    const PlanetRow row = 星球数据(d, p.id);
    EXPECT_EQ(row.Name, p.name) << p.id;
    EXPECT_EQ(row.Electric, p.electric) << p.id;
  }
}

// Names the science level at which a planet joins the list. One science can serve several planets:
// ScienceSi[6] lists planets 3, 4 and 5 at levels 1, 2 and 3.
struct ListedCase {
  int planet;
  bool si1;  // the observation science is in ScienceSi1
  int index;
  int at_least;
};

TEST(PlanetTable, PlanetsAreListedAfterTheirObservationScience) {
  const ListedCase cases[] = {
      {3, false, 6, 1},   {4, false, 6, 2},  {5, false, 6, 3},  {6, false, 26, 1},
      {7, false, 26, 2},  {8, false, 26, 3}, {9, false, 69, 1}, {10, false, 69, 2},
      {11, false, 69, 3}, {12, true, 6, 1},  {13, true, 6, 2},  {14, true, 6, 3},
      {15, true, 30, 1},
  };
  for (const ListedCase& c : cases) {
    SCOPED_TRACE(c.planet);
    EXPECT_FALSE(PlanetListed(GameData{}, c.planet));
    // Every other science high, this one just short.
    GameData d;
    // With all others at 9, the answer turns on this level alone: planet 5 is refused at 2 and
    // listed at 3.
    for (auto& level : d.ScienceSi) level = 9;
    for (auto& level : d.ScienceSi1) level = 9;
    auto& levels = c.si1 ? d.ScienceSi1 : d.ScienceSi;
    levels[c.index] = c.at_least - 1;
    EXPECT_FALSE(PlanetListed(d, c.planet));
    levels[c.index] = c.at_least;
    EXPECT_TRUE(PlanetListed(d, c.planet));
  }
  // Planets 1 and 2 need no science, while the IDs outside 1 to 15 below stay unlisted whatever
  // the levels.
  EXPECT_TRUE(PlanetListed(GameData{}, 1));
  EXPECT_TRUE(PlanetListed(GameData{}, 2));
  GameData all;
  for (auto& level : all.ScienceSi) level = 9;
  for (auto& level : all.ScienceSi1) level = 9;
  for (int id : {0, -1, 16, 99}) EXPECT_FALSE(PlanetListed(all, id)) << id;
}

TEST(PlanetTable, ThreeRawsWaitForTheirScience) {
  struct Case {
    int raw;
    int science;
  };
  // Raws 3, 4 and 5 wait for ScienceSi[8], [13] and [16].
  for (const Case& c : {Case{3, 8}, Case{4, 13}, Case{5, 16}}) {
    SCOPED_TRACE(c.raw);
    GameData d;
    EXPECT_TRUE(RawNeedsScience(d, c.raw));
    d.ScienceSi[c.science] = 1;
    EXPECT_FALSE(RawNeedsScience(d, c.raw));
    d.ScienceSi[c.science] = -1;  // blocked only while the level is exactly 0
    EXPECT_FALSE(RawNeedsScience(d, c.raw));
  }
  const GameData fresh;
  for (int raw : {0, 1, 2, 6, 7, 8, 9, 10, 11, 12, 13}) EXPECT_FALSE(RawNeedsScience(fresh, raw));
}

TEST(PlanetTable, TargetsDecodeToPlanetAndSlot) {
  GameData d;
  d.ScienceSi[31] = 1;  // 气球星 slot 2 holds 水
  struct Case {
    int target, planet, slot, raw, efficiency, electric;
  };
  // A target is planet * 10 + slot, so 152 is planet 15, slot 2. A slot outside 1 to 4 gives raw 0
  // and efficiency 100 but keeps the planet's power, as 55 does; an unknown planet such as 16 has
  // power 0 as well.
  const Case cases[] = {
      {52, 5, 2, 3, 150, 3},   {50, 5, 0, 0, 100, 3},    {55, 5, 5, 0, 100, 3},
      {11, 1, 1, 1, 100, 1},   {14, 1, 4, 0, 100, 1},    {103, 10, 3, 0, 100, 4},
      {153, 15, 3, 0, 100, 6}, {152, 15, 2, 12, 100, 6}, {0, 0, 0, 0, 100, 0},
      {161, 16, 1, 0, 100, 0}, {9, 0, 9, 0, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const CollectTarget t = DecodeTarget(d, c.target);
    EXPECT_EQ(t.Planet, c.planet);
    EXPECT_EQ(t.Slot, c.slot);
    EXPECT_EQ(t.Raw, c.raw);
    EXPECT_EQ(t.Efficiency, c.efficiency);
    EXPECT_EQ(t.Electric, c.electric);
  }
}

TEST(PlanetTable, SlotAccessorsOutsideOneToFour) {
  const PlanetRow row = 星球数据(GameData{}, 3);
  EXPECT_EQ(SlotRaw(row, 3), 4);
  EXPECT_EQ(SlotEfficiency(row, 3), 80);
  // Any other slot number reads as an empty slot at normal efficiency instead of failing.
  for (int k : {0, 5, -1, 9}) {
    EXPECT_EQ(SlotRaw(row, k), 0) << k;
    EXPECT_EQ(SlotEfficiency(row, k), 100) << k;
  }
}

// The whole price ladder without reductions, with every level unlocked.
TEST(CollectLvUpCost, LadderWithEveryLevelOpen) {
  GameData d;
  // ScienceSi[75] opens levels 20 to 29, and BuildLv[21] at 5 opens 30 to 34.
  d.ScienceSi[75] = 1;
  d.BuildLv[21] = 5;
  for (int lv = 1; lv <= 36; ++lv) {
    SCOPED_TRACE(lv);
    int item = 0;
    double num = 0;
    // Each band has its own item and starting amount: level 10 costs 1 of 2005, level 20 costs 5
    // of 2011 and level 30 costs 5 of 2018. From 35 on both values are 0, meaning no upgrade.
    if (lv <= 9) {
      item = 2002, num = lv;
    } else if (lv <= 19) {
      item = 2005, num = lv - 9;
    } else if (lv <= 29) {
      item = 2011, num = lv - 15;
    } else if (lv <= 34) {
      item = 2018, num = lv - 25;
    }
    EXPECT_EQ(CollectLvUpCostItem(d, lv), item);
    EXPECT_EQ(CollectLvUpCostNum(d, lv), num);
  }
}

// A price query on fresh data after set has run; item 0 with num 0 stands for a level that cannot
// be upgraded.
struct PriceCase {
  const char* what;
  std::function<void(GameData&)> set;
  int lv;
  int item;
  double num;
};

TEST(CollectLvUpCost, SciencesAndLandmarkShapeThePrice) {
  const auto none = [](GameData&) {};
  // Reductions stop at 1 in the first two bands, which is why level 0 costs 0 normally but 1 once
  // a reduction applies. From level 30 the landmark must be at least lv - 29, so 31 needs 2 and 34
  // needs 5; ScienceSi[75] is not needed there.
  const PriceCase cases[] = {
      {"level 0", none, 0, 2002, 0},
      {"level 0 with 改造经验", [](GameData& d) { d.ScienceYabou[12] = 2; }, 0, 2002, 1},
      {"改造经验 3 at 5", [](GameData& d) { d.ScienceYabou[12] = 3; }, 5, 2002, 2},
      {"改造经验 20 at 9 stops at 1", [](GameData& d) { d.ScienceYabou[12] = 20; }, 9, 2002, 1},
      {"改造经验 does not reach level 10", [](GameData& d) { d.ScienceYabou[12] = 5; }, 10, 2005,
       1},
      {"熟练改造 15 at 19", [](GameData& d) { d.ScienceYabou[14] = 15; }, 19, 2005, 1},
      {"熟练改造 3 at 15", [](GameData& d) { d.ScienceYabou[14] = 3; }, 15, 2005, 3},
      {"level 20 without 设施扩建", none, 20, 0, 0},
      {"level 29 without 设施扩建, landmark built", [](GameData& d) { d.BuildLv[21] = 5; }, 29, 0,
       0},
      {"level 20 with 设施扩建", [](GameData& d) { d.ScienceSi[75] = 1; }, 20, 2011, 5},
      {"高级改造 5 at 29",
       [](GameData& d) {
         // The full price at 29 is 29 - 15 = 14, and five levels of reduction leave 9.
         d.ScienceSi[75] = 1;
         d.ScienceYabou[17] = 5;
       },
       29, 2011, 9},
      {"高级改造 5 at 22 stops at 20",
       [](GameData& d) {
         // 22 - 15 - 5 would be 2, but in this band the price never drops below the 5 charged at
         // level 20.
         d.ScienceSi[75] = 1;
         d.ScienceYabou[17] = 5;
       },
       22, 2011, 5},
      {"level 30 without 地质研究所", [](GameData& d) { d.ScienceSi[75] = 1; }, 30, 0, 0},
      {"level 30 with 地质研究所 1", [](GameData& d) { d.BuildLv[21] = 1; }, 30, 2018, 5},
      {"level 31 with 地质研究所 1", [](GameData& d) { d.BuildLv[21] = 1; }, 31, 0, 0},
      {"level 34 with 地质研究所 5", [](GameData& d) { d.BuildLv[21] = 5; }, 34, 2018, 9},
      {"level 34 with 地质研究所 4", [](GameData& d) { d.BuildLv[21] = 4; }, 34, 0, 0},
      {"level 35 with a higher landmark", [](GameData& d) { d.BuildLv[21] = 10; }, 35, 0, 0},
      {"levels past 29 are never reduced",
       [](GameData& d) {
         // All three reductions are set high, yet the price stays at 32 - 25 = 7.
         d.BuildLv[21] = 5;
         for (int y : {12, 14, 17}) d.ScienceYabou[y] = 9;
       },
       32, 2018, 7},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameData d;
    c.set(d);
    EXPECT_EQ(CollectLvUpCostItem(d, c.lv), c.item);
    EXPECT_EQ(CollectLvUpCostNum(d, c.lv), c.num);
  }
}

}  // namespace
}  // namespace facilities
