#include "rules/rate_computation.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <utility>
#include <vector>

#include "rules/main_figures.h"
#include "rules/production_step.h"
#include "state/game_data.h"
#include "tables/formula_table.h"
#include "tables/item_catalog.h"
#include "tables/planet_table.h"

namespace {

using core::GameData;
using core::MainFigures;

struct Fresh {
  GameData d;
  MainFigures m;
  Fresh() {
    for (int s : {1, 2}) d.CollectLv[s] = d.RefiningLv[s] = d.MachiningLv[s] = 1;
  }
  void Grow() {
    core::ComputeProductionRates(d, m);
    core::ComputePowerLandBits(d, m);
  }
};

TEST(Rates, FreshGameFigures) {
  Fresh f;
  f.d.CollectTG[1] = 11;  // planet 1, slot 1: sand at 100 %
  f.d.RefiningTG[1] = 1;  // glass
  f.Grow();
  EXPECT_EQ(f.m.全局倍率, 1.0);
  for (double v : {f.m.CBuff1, f.m.CBuff2, f.m.CBuff3, f.m.CBuffExe, f.m.采集倍率, f.m.冶练倍率,
                   f.m.加工倍率, f.m.演算倍率, f.m.牧场倍率}) {
    EXPECT_EQ(v, 1.0);
  }
  EXPECT_EQ(f.m.CollectGrow[1], 5.0);
  EXPECT_EQ(f.m.RawGrow[1], 5.0);
  EXPECT_EQ(f.m.RefiningWork[1], 10);
  EXPECT_EQ(f.m.RefiningHard[1], 100);
  EXPECT_EQ(f.m.RefiningWork[2], 10);  // no formula: still a work value
  EXPECT_EQ(f.m.RefiningHard[2], 0);
  EXPECT_EQ(f.m.ElectricMax, 10);
  EXPECT_EQ(f.m.Land, 1);
  EXPECT_EQ(f.m.LandMax, 10);
  EXPECT_EQ(f.m.FuelMax, 100);
}

TEST(Rates, InvestmentCurveOfTheGlobalMultiplier) {
  const std::pair<int64_t, double> cases[] = {{0, 0},      {100, 0.1},    {101, 0.1005},
                                              {500, 0.3},  {501, 0.3004}, {1000, 0.5},
                                              {3500, 1.0}, {3501, 1.0},   {-3, 0}};
  for (auto [n, add] : cases) {
    Fresh f;
    f.d.ADAll = n;
    f.Grow();
    EXPECT_DOUBLE_EQ(f.m.全局倍率, 1.0 + add) << n;
  }
}

TEST(Rates, CollectorYieldOverTheWholePlanetTable) {
  // Every slot of every planet with every science at 5: y = 5 × multiplier × q, halved for
  // raw 9 and above, with q the single-precision percentage.
  int heavy = 0;
  for (int planet = 1; planet <= 15; ++planet) {
    for (int s = 1; s <= 4; ++s) {
      Fresh g;
      for (auto& v : g.d.ScienceSi) v = 5;
      for (auto& v : g.d.ScienceSi1) v = 5;
      g.d.ScienceSi[1] = 1000;  // ample power: no shortage halving
      g.d.CollectTG[1] = planet * 10 + s;
      g.Grow();
      const auto row = facilities::星球数据(g.d, planet);
      const int raw = facilities::SlotRaw(row, s);
      const double q =
          static_cast<double>(static_cast<float>(facilities::SlotEfficiency(row, s)) / 100.0f);
      double y = 1.0 * (5.0 * g.m.采集倍率) * q;
      if (raw >= 9) {
        y = y * 0.5;
        ++heavy;
      }
      EXPECT_EQ(g.m.CollectGrow[1], y) << planet << "/" << s;
      EXPECT_EQ(g.m.RawGrow[raw], y) << planet << "/" << s;
      EXPECT_EQ(g.m.RawElectric[1], row.Electric + core::RawUseE(raw)) << planet << "/" << s;
    }
  }
  EXPECT_GT(heavy, 0);
  EXPECT_EQ(static_cast<double>(static_cast<float>(30) / 100.0f), 0.30000001192092896);
}

TEST(Rates, OverclockedSlotsByProgramAndLandmark) {
  struct Case {
    int program, landmark, overclocked;
  };
  const Case cases[] = {{2, 0, 2}, {2, 1, 3}, {2, 6, 4}, {0, 5, 1}, {0, 0, 0}};
  for (const Case& c : cases) {
    Fresh f;
    for (int i = 1; i <= 5; ++i) {
      f.d.CollectLv[i] = 1;
      f.d.CollectTG[i] = 11;
    }
    f.d.ScienceSi[1] = 1000;  // ample power
    f.d.ExeLvUse[6] = c.program;
    f.d.BuildLv[20] = c.landmark;
    f.Grow();
    for (int i = 1; i <= 5; ++i) {
      const bool oc = i <= c.overclocked;
      EXPECT_EQ(f.m.CollectGrow[i], oc ? 10.0 : 5.0)
          << c.program << "/" << c.landmark << " slot " << i;
      EXPECT_EQ(f.m.RawElectric[i], oc ? 4 : 2) << "slot " << i;
    }
  }
  // The factory tiers shift by one level per kind: landmark 20 at level 1 overclocks no refinery.
  Fresh f;
  f.d.BuildLv[20] = 1;
  f.d.RefiningTG[1] = 1;
  f.Grow();
  EXPECT_EQ(f.m.RefiningWork[1], 10);
  f.d.BuildLv[20] = 2;
  f.Grow();
  EXPECT_EQ(f.m.RefiningWork[1], 20);
  EXPECT_EQ(f.m.RefiningElectric[1], 2);
}

TEST(Rates, SkippedSlotsKeepTheirFiguresAndWorkIsFloored) {
  Fresh f;
  f.d.CollectTG[1] = 11;
  f.Grow();
  f.d.CollectLv[1] = 0;  // demolished with a stale target
  f.Grow();
  EXPECT_EQ(f.m.RawElectric[1], 2);
  EXPECT_EQ(f.m.CollectGrow[1], 5.0);
  EXPECT_EQ(f.m.RawGrow[1], 0.0);
  // 1.0999 × 10 floors to 10: truth levels give a refining factor of 1.017 per level.
  Fresh g;
  g.d.TruthRefining[0] = 5;  // 1.085
  g.Grow();
  EXPECT_EQ(g.m.RefiningWork[1], 10);
}

TEST(Rates, PowerShortageHalvesOrStops) {
  struct Case {
    int draw;
    int shortage;  // 0 none, 1 halved, 2 stopped
  };
  // Supply is 10; the collector and the refinery draw 3, 缓存单元 (ScienceSi[54]) the rest.
  const Case cases[] = {{10, 0}, {11, 1}, {25, 1}, {29, 1}, {30, 2}, {45, 2}};
  for (const Case& c : cases) {
    Fresh f;
    f.d.CollectTG[1] = 11;
    f.d.RefiningTG[1] = 1;
    f.d.ScienceSi[54] = c.draw - 3;
    f.Grow();
    ASSERT_EQ(f.m.ElectricPower, c.draw);
    ASSERT_EQ(f.m.ElectricMax, 10);
    EXPECT_EQ(core::PowerShortage(f.m), c.shortage) << c.draw;
    EXPECT_EQ(f.m.电力停产, c.shortage == 2) << c.draw;
    EXPECT_EQ(f.m.CollectGrow[1], c.shortage == 1 ? 2.5 : 5.0) << c.draw;
    EXPECT_EQ(f.m.RawGrow[1], c.shortage == 1 ? 2.5 : 5.0) << c.draw;
    EXPECT_EQ(f.m.RefiningWork[1], c.shortage == 1 ? 5 : 10) << c.draw;
  }
  // A Work of 15 halves to 7.
  Fresh f;
  f.d.RefiningLv[1] = 5;
  f.d.ScienceSi[54] = 20;
  f.Grow();
  EXPECT_EQ(f.m.RefiningWork[1], 7);
}

TEST(Rates, LandmarksCountFromStageTwelveAndLandPercentage) {
  Fresh f;
  f.d.BuildLv[2] = 3;
  f.d.GameStage = 11;
  f.Grow();
  EXPECT_EQ(f.m.Land, 0);
  EXPECT_EQ(f.m.BuildElectric[2], 0);
  f.d.GameStage = 12;
  f.Grow();
  EXPECT_EQ(f.m.Land, 3);
  EXPECT_EQ(f.m.BuildElectric[2], 6);
  // 25 land before the percentage: 10 + 15 levels; landmark 13 at level 2 gives +20 %.
  Fresh g;
  g.d.ScienceSi[7] = 15;
  g.d.BuildLv[13] = 2;
  g.Grow();
  EXPECT_EQ(g.m.LandMax, 30);
  // Program 5 at level 3 adds 2 + 4 + 6.
  Fresh h;
  h.d.ExeLvUse[5] = 3;
  h.Grow();
  EXPECT_EQ(h.m.ElectricMax, 22);
}

TEST(Rates, BitsOnlyFromTheSecondRound) {
  Fresh f;
  f.d.ScienceSi[44] = 1;
  f.Grow();
  EXPECT_EQ(f.m.BitGrow, 0);
  EXPECT_EQ(f.m.BitMax, 0);
  f.d.Round = 2;
  f.d.ScienceBit[0] = 2;
  f.d.ExeLvUse[0] = 3;  // only running levels 1 and 2 add bits
  f.Grow();
  EXPECT_EQ(f.m.BitGrow, 1);
  EXPECT_EQ(f.m.BitMax, 300000);
  f.d.ScienceBit[0] = 30000;  // 100000 × 30000 wraps in 32 bits, as the stored arithmetic does
  f.Grow();
  EXPECT_EQ(f.m.BitMax, static_cast<int32_t>(static_cast<uint32_t>(100000u * 30000u + 100000u)));
}

TEST(Rates, PlantOutputsByModeAndFuel) {
  Fresh f;
  for (int i = 1; i <= 4; ++i) f.d.ElectricLv[i] = 1;
  f.d.ElectricTG[1] = 1;
  f.d.ElectricTG[2] = 3;
  f.d.ElectricProgress[2] = -1;  // out of fuel: solar
  f.d.ElectricTG[3] = 2;
  f.d.ElectricProgress[3] = 50;
  f.d.ElectricTG[4] = 0;
  f.Grow();
  EXPECT_EQ(f.m.GetElectric[1], 5);
  EXPECT_EQ(f.m.GetElectric[2], 5);
  EXPECT_EQ(f.m.GetElectric[3], 15);
  EXPECT_EQ(f.m.GetElectric[4], 0);
  EXPECT_EQ(f.m.ElectricMax, 10 + 25);
  EXPECT_EQ(f.m.Land, 3);
}

// The rate computation keeps a slot's cached formula row when it is still right; it must rewrite
// it whenever the formula, its batch stage or the cache itself changed since.
TEST(Rates, CachedFormulaRowsFollowEveryChange) {
  Fresh f;
  for (int s = 1; s <= 4; ++s) f.d.RefiningLv[s] = 1;
  // Glass in slots 1, 2 and 4: the later slots share the row the first one made.
  f.d.RefiningTG[1] = f.d.RefiningTG[2] = f.d.RefiningTG[4] = 1;
  f.d.RefiningTG[3] = 2;
  const auto expectRows = [&](const char* what) {
    f.Grow();
    for (int s = 1; s <= 4; ++s) {
      const auto& cached = f.m.RefiningRow[static_cast<std::size_t>(s)];
      EXPECT_EQ(cached.id, f.d.RefiningTG[s]) << what << " slot " << s;
      EXPECT_EQ(cached.row, facilities::配方数据(f.d, f.d.RefiningTG[s])) << what << " slot " << s;
      EXPECT_EQ(f.m.RefiningHard[static_cast<std::size_t>(s)], cached.row.Hard) << what;
      EXPECT_EQ(cached.need[0], cached.row.In1Num) << what << " slot " << s;
    }
  };
  expectRows("first");
  expectRows("unchanged");
  f.d.ScienceSi[55] = 1;  // glass's first batch stage
  expectRows("stage");
  f.d.RefiningTG[2] = 3;
  expectRows("new formula");
  facilities::FormulaRow doubled = f.m.RefiningRow[1].row;
  doubled.In1Num *= 2;
  core::CacheFormula(f.m.RefiningRow[1], 1, doubled);
  core::CacheFormula(f.m.RefiningRow[3], 2, doubled);
  core::CacheFormula(f.m.RefiningRow[4], 1, doubled);
  expectRows("rewritten caches");
}

// A row is kept only while it was checked under the current formula inputs: a slot that was not
// built while they changed, and rows that the landmark or the crystal records change, are made
// again, in every factory kind.
TEST(Rates, CachedRowsFollowTheFormulaInputs) {
  Fresh f;
  const std::pair<std::vector<int32_t> GameData::*, int> formulas[] = {
      {&GameData::RefiningTG, 1},
      {&GameData::MachiningTG, 1002},
      {&GameData::ComputerTG, 2007},
      {&GameData::FieldTG, 3009}};
  const std::array<MainFigures::SlotFormula, 26> MainFigures::*rows[] = {
      &MainFigures::RefiningRow, &MainFigures::MachiningRow, &MainFigures::ComputerRow,
      &MainFigures::FieldRow};
  for (auto lv :
       {&GameData::RefiningLv, &GameData::MachiningLv, &GameData::ComputerLv, &GameData::FieldLv}) {
    (f.d.*lv)[1] = (f.d.*lv)[2] = 1;
  }
  for (const auto& [tg, id] : formulas) (f.d.*tg)[1] = (f.d.*tg)[2] = id;
  const auto expectRows = [&](const char* what) {
    f.Grow();
    for (std::size_t k = 0; k < std::size(formulas); ++k) {
      const int id = formulas[k].second;
      for (std::size_t s : {1, 2}) {
        EXPECT_EQ((f.m.*rows[k])[s].row, facilities::配方数据(f.d, id)) << what << " " << id;
      }
    }
  };
  expectRows("first");
  f.d.ScienceSi[55] = f.d.ScienceSi[57] = 1;  // stages of glass and cable
  expectRows("stages");
  f.d.BuildLv[19] = 1;  // chlorine's work
  expectRows("landmark");
  f.d.RecordMax[80] = 100.0;  // a hundred cosmic crystals made
  expectRows("crystals");
  // Slot 2 is not built while the stages move on, and keeps its old row meanwhile.
  for (auto lv :
       {&GameData::RefiningLv, &GameData::MachiningLv, &GameData::ComputerLv, &GameData::FieldLv}) {
    (f.d.*lv)[2] = 0;
  }
  f.d.ScienceSi1[17] = 1;
  f.d.ScienceHuman[48] = 1;
  f.d.BuildLv[19] = 0;
  f.d.RecordMax[80] = 250.0;
  f.Grow();
  f.Grow();
  for (auto lv :
       {&GameData::RefiningLv, &GameData::MachiningLv, &GameData::ComputerLv, &GameData::FieldLv}) {
    (f.d.*lv)[2] = 3;
  }
  expectRows("built again");
}

}  // namespace
