#include "rules/production_step.h"

#include <gtest/gtest.h>

#include "rules/factory_kinds.h"
#include "rules/main_figures.h"
#include "state/game_data.h"
#include "tables/formula_table.h"
#include "tables/item_catalog.h"
#include "test_game.h"

namespace {

using core::GameData;
using core::MainFigures;

// One factory slot with a formula, a fixed Work and Hard, and stock for a number of cycles. The
// slot is of the kind whose formulas the ID belongs to (1.., 1001.., 2001.., 3001..).
struct Slot {
  GameData d;
  MainFigures m;
  int fid;
  const core::FactoryKindInfo& k;
  facilities::FormulaRow row;

  Slot(int formula, double work, double hard, double cycles)
      : fid(formula), k(*core::FactoryKindOf(facilities::FormulaKindOf(formula))) {
    row = facilities::配方数据(d, fid);
    (d.*k.lv)[1] = 1;
    (d.*k.tg)[1] = fid;
    (m.*k.work)[1] = work;
    (m.*k.hard)[1] = hard;
    SetCycles(cycles);
  }
  void SetCycles(double cycles) {
    for (auto [id, num] :
         {std::pair{row.In1ID, row.In1Num}, {row.In2ID, row.In2Num}, {row.In3ID, row.In3Num}}) {
      if (id < 1) continue;
      core::消耗材料(d, id, core::HaveItemNum(d, id));  // empty it
      core::消耗材料(d, id, -num * cycles);
    }
  }
  // The rate computation's cache entry of the slot.
  MainFigures::SlotFormula& Cached() { return (m.*k.rows)[1]; }
  double Progress() const { return (d.*k.progress)[1]; }
  double Output() const { return (d.*k.output)[row.OutID - k.outputBase]; }
  double CyclesLeft() const { return core::HaveItemNum(d, row.In1ID) / row.In1Num; }
  void Tick() { core::RunProduction(d, m, false); }
};

TEST(ProductionStep, CycleArithmetic) {
  struct Case {
    const char* what;
    int formula;
    double work, hard, cycles;
    int ticks;
    double progress, output, cycles_left;
  };
  const int glass = 1;
  const int disk = 2001;  // a computing formula
  const Case cases[] = {
      {"W10 pays at tick 1", glass, 10, 100, 10, 1, 10, 0, 9},
      {"W10 delivers at tick 10", glass, 10, 100, 10, 10, 0, 1, 9},
      {"W10 pays again at tick 11", glass, 10, 100, 10, 11, 10, 1, 8},
      {"W30 surplus starts a paid cycle", glass, 30, 100, 10, 4, 20, 1, 8},
      {"W30 surplus lost without stock", glass, 30, 100, 1, 4, 0, 1, 0},
      {"W350 with stock for 5", glass, 350, 100, 5, 1, 50, 3, 1},
      {"W350 with stock for 2: refinery n+1", glass, 350, 100, 2, 1, 0, 2, 0},
      {"W350 with stock for 2: computing n", disk, 350, 100, 2, 1, 0, 1, 0},
      {"P exactly 2H", glass, 200, 100, 5, 1, 0, 2, 3},
      {"Hard 0 never completes", glass, 10, 0, 5, 3, 30, 0, 4},
      {"no stock: waits idle", glass, 10, 100, 0, 3, 0, 0, 0},
      {"W1e12: cycles due saturate, stock for 5", glass, 1e12, 100, 5, 1, 0, 5, 0},
  };
  for (const Case& c : cases) {
    Slot s(c.formula, c.work, c.hard, c.cycles);
    for (int t = 0; t < c.ticks; ++t) s.Tick();
    EXPECT_EQ(s.Progress(), c.progress) << c.what;
    EXPECT_EQ(s.Output(), c.output) << c.what;
    EXPECT_DOUBLE_EQ(s.CyclesLeft(), c.cycles_left) << c.what;
  }
}

// The rate computation caches each slot's row with the stocks it reads; a cached slot must pay,
// check and deliver exactly as one that reads the table live.
TEST(ProductionStep, CachedRowsBehaveLikeTheTable) {
  struct Case {
    int formula;
    double work, hard, cycles;
  };
  // Past the rounding shortcuts' ranges too: cycles due beyond INT32_MAX, stocks beyond 2^52.
  const Case cases[] = {{1, 10, 100, 10},     {1, 30, 100, 2},   {1, 350, 100, 2},
                        {1, 350, 100, 3.996}, {4, 30, 100, 5},   {2001, 350, 100, 2},
                        {3009, 10, 50, 3},    {1, 1e12, 100, 5}, {1, 1e12, 100, 1e17},
                        {2001, 1e12, 1, 3e9}};
  for (const Case& c : cases) {
    Slot live(c.formula, c.work, c.hard, c.cycles);
    Slot cached(c.formula, c.work, c.hard, c.cycles);
    core::CacheFormula(cached.Cached(), c.formula, cached.row);
    for (int t = 0; t < 12; ++t) {
      live.Tick();
      cached.Tick();
      ASSERT_TRUE(live.d == cached.d) << "formula " << c.formula << " tick " << t + 1;
    }
  }
  // A fractional amount is checked against the stock rounded down: 2.9 does not pay 2.5.
  Slot s(1, 10, 100, 0);
  facilities::FormulaRow row = s.row;
  row.In1Num = 2.5;
  core::CacheFormula(s.Cached(), 1, row);
  core::消耗材料(s.d, row.In1ID, -2.9);
  s.Tick();
  EXPECT_EQ(s.Progress(), 0);
  core::消耗材料(s.d, row.In1ID, -0.1);
  s.Tick();
  EXPECT_EQ(s.Progress(), 10);
  EXPECT_DOUBLE_EQ(core::HaveItemNum(s.d, row.In1ID), 0);  // 3.0 − 2.5, rounded down
}

// The step works through pointers into the stock arrays made after each rate computation; an
// imported save may replace or shorten those arrays between two ticks.
TEST(ProductionStep, PlanFollowsNewRatesAndReplacedStocks) {
  // New rates with the same formula ID: the next cycle pays the new amount.
  Slot rates(1, 10, 100, 10);
  core::CacheFormula(rates.Cached(), 1, rates.row);
  for (int t = 0; t < 10; ++t) rates.Tick();  // one cycle done, none started
  facilities::FormulaRow doubled = rates.row;
  doubled.In1Num *= 2;
  core::CacheFormula(rates.Cached(), 1, doubled);
  ++rates.m.RatesVersion;
  rates.Tick();
  EXPECT_DOUBLE_EQ(rates.CyclesLeft(), 9 - 2);

  // A replaced array (its old buffer freed) is credited where it is now.
  Slot moved(1, 10, 100, 10);
  core::CacheFormula(moved.Cached(), 1, moved.row);
  moved.Tick();
  moved.d.Material = core::DoubleArray(moved.d.Material);
  moved.d.Raw = core::DoubleArray(moved.d.Raw);
  moved.d.shape.Changed();
  for (int t = 0; t < 10; ++t) moved.Tick();
  EXPECT_EQ(moved.Output(), 1);
  EXPECT_DOUBLE_EQ(moved.CyclesLeft(), 8);

  // An output past a shortened array's end is not credited; the inputs are still paid.
  Slot shortOut(1, 10, 100, 10);
  core::CacheFormula(shortOut.Cached(), 1, shortOut.row);
  shortOut.Tick();
  shortOut.d.Material =
      core::DoubleArray(static_cast<std::size_t>(shortOut.row.OutID - core::kMaterialBase));
  shortOut.d.shape.Changed();
  for (int t = 0; t < 10; ++t) shortOut.Tick();
  EXPECT_DOUBLE_EQ(shortOut.CyclesLeft(), 8);
  for (double v : shortOut.d.Material) EXPECT_EQ(v, 0);

  // A lifetime total array shorter than the records: the record is credited, the total left.
  for (bool cached : {false, true}) {
    Slot crystal(2007, 10, 10, 5);
    if (cached) core::CacheFormula(crystal.Cached(), 2007, crystal.row);
    crystal.d.RecordMax = core::DoubleArray(50);
    crystal.d.shape.Changed();
    crystal.Tick();
    EXPECT_EQ(crystal.Output(), crystal.row.OutNum) << cached;
    EXPECT_EQ(crystal.d.RecordMax.size(), 50u);
    EXPECT_FALSE(crystal.m.GrowNeedSet);
  }
}

// The plan lists the running slots and plants when it is made; a slot built, stopped or given
// another formula between two rate computations (a scripted write, an imported save) is followed
// at the next tick all the same.
TEST(ProductionStep, PlanFollowsSlotChangesBetweenRates) {
  Slot s(1, 10, 100, 10);
  core::CacheFormula(s.Cached(), 1, s.row);
  for (int t = 0; t < 3; ++t) s.Tick();
  ASSERT_EQ(s.Progress(), 30);
  (s.d.*s.k.lv)[1] = 0;  // taken down: it stands still
  s.d.shape.Changed();
  s.Tick();
  EXPECT_EQ(s.Progress(), 30);
  (s.d.*s.k.lv)[1] = 1;
  s.d.shape.Changed();
  s.Tick();
  EXPECT_EQ(s.Progress(), 40);

  // A second slot built without new rates starts a cycle and pays for it.
  (s.d.*s.k.lv)[2] = 1;
  (s.d.*s.k.tg)[2] = 1;
  s.d.shape.Changed();
  (s.m.*s.k.work)[2] = 10;
  (s.m.*s.k.hard)[2] = 100;
  const double before = s.CyclesLeft();
  s.Tick();
  EXPECT_EQ((s.d.*s.k.progress)[2], 10);
  EXPECT_DOUBLE_EQ(s.CyclesLeft(), before - 1);

  // Another formula on slot 1 completes through that formula's row.
  const int other = 4;
  const facilities::FormulaRow row4 = facilities::配方数据(s.d, other);
  for (auto [id, num] : {std::pair{row4.In1ID, row4.In1Num}, {row4.In2ID, row4.In2Num}}) {
    if (id >= 1) core::消耗材料(s.d, id, -num * 2);
  }
  (s.d.*s.k.tg)[1] = other;
  s.d.shape.Changed();
  const double out4 = (s.d.*s.k.output)[row4.OutID - s.k.outputBase];
  for (int t = 0; t < 6; ++t) s.Tick();
  EXPECT_EQ((s.d.*s.k.output)[row4.OutID - s.k.outputBase], out4 + row4.OutNum);
}

// Plant arrays replaced by shorter ones between two ticks: the plants past their end are not
// read or written.
TEST(ProductionStep, PlantsPastShortenedArraysAreSkipped) {
  GameData d;
  MainFigures m;
  m.FuelMax = 100;
  for (int i : {1, 2}) {
    d.ElectricLv[i] = 1;
    d.ElectricTG[i] = 2;
  }
  d.Item[7] = 10;
  core::RunProduction(d, m, false);
  ASSERT_EQ(d.ElectricProgress[2], 100);
  d.ElectricTG = core::IntArray(2, 2);
  d.shape.Changed();
  core::RunProduction(d, m, false);
  EXPECT_EQ(d.ElectricProgress[1], 99);
  EXPECT_EQ(d.ElectricProgress[2], 100);
}

TEST(ProductionStep, ComputingAddsToRecordMaxAndCrystalMilestone) {
  const int crystal = 2007;  // 宇宙结晶 → 3080
  const facilities::FormulaRow row = facilities::配方数据(GameData{}, crystal);
  ASSERT_EQ(row.OutID, 3080);
  // Single completion reaching 100: rates must be recomputed; reaching 101 does not ask.
  for (bool cached : {false, true}) {
    for (double total : {100.0, 101.0}) {
      Slot single(crystal, 10, 10, 5);
      if (cached) core::CacheFormula(single.Cached(), crystal, single.row);
      single.d.RecordMax[80] = total - row.OutNum;
      single.Tick();
      EXPECT_EQ(single.d.RecordMax[80], total);
      EXPECT_EQ(single.m.GrowNeedSet, total == 100) << cached << " " << total;
    }
  }
  // Passing 100 inside a multi-cycle completion does not ask.
  Slot multi(crystal, 30, 10, 5);
  multi.d.RecordMax[80] = 100 - 3 * row.OutNum;
  multi.Tick();
  EXPECT_EQ(multi.d.RecordMax[80], 100);
  EXPECT_EQ(multi.d.Record[80], 3 * row.OutNum);
  EXPECT_FALSE(multi.m.GrowNeedSet);
}

TEST(ProductionStep, PlantBurnsOneUnitEveryFuelMaxPlusOneTicks) {
  GameData d;
  MainFigures m;
  m.FuelMax = 100;
  d.ElectricLv[1] = 1;
  d.ElectricTG[1] = 2;
  d.Item[7] = 10;
  for (int t = 1; t <= 303; ++t) core::RunProduction(d, m, false);
  EXPECT_EQ(d.Item[7], 7);  // loaded at ticks 1, 102, 203
  EXPECT_FALSE(m.ElectricChange[1]);
  // Running dry switches to the fallback output and asks for new rates once.
  d.Item[7] = 0;
  for (int t = 0; t < 101; ++t) core::RunProduction(d, m, false);
  EXPECT_TRUE(m.ElectricChange[1]);
  EXPECT_TRUE(m.GrowNeedSet);
  EXPECT_LT(d.ElectricProgress[1], 0);
  // During a fast-forward a plant coming back to fuel is recorded without asking for new rates.
  m.GrowNeedSet = false;
  d.Item[7] = 1;
  core::RunProduction(d, m, true);
  EXPECT_EQ(d.ElectricProgress[1], 100);
  EXPECT_FALSE(m.ElectricChange[1]);
  EXPECT_FALSE(m.GrowNeedSet);
  // Running dry again inside the batch still asks at once.
  d.Item[7] = 0;
  for (int t = 0; t < 101; ++t) core::RunProduction(d, m, true);
  EXPECT_TRUE(m.ElectricChange[1]);
  EXPECT_TRUE(m.GrowNeedSet);
}

TEST(ProductionStep, BitsUpToTheCap) {
  GameData d;
  MainFigures m;
  m.BitGrow = 5;
  m.BitMax = 100;
  d.Bit = 98;
  core::RunProduction(d, m, false);
  EXPECT_EQ(d.Bit, 100);
  core::RunProduction(d, m, false);
  EXPECT_EQ(d.Bit, 100);
  m.BitMax = 0;
  core::RunProduction(d, m, false);
  EXPECT_EQ(d.Bit, 105);
}

TEST(ProductionStep, ByProducts) {
  // Ranch chlorine/alkali formulas give hydrogen with the electrolysis landmark.
  for (int fid : {3009, 3010}) {
    GameData d;
    MainFigures m;
    const auto row = facilities::配方数据(d, fid);
    d.FieldLv[1] = 1;
    d.FieldTG[1] = fid;
    d.BuildLv[19] = 1;
    m.FieldWork[1] = row.Hard;
    m.FieldHard[1] = row.Hard;
    for (auto [id, num] :
         {std::pair{row.In1ID, row.In1Num}, {row.In2ID, row.In2Num}, {row.In3ID, row.In3Num}}) {
      if (id >= 1) core::消耗材料(d, id, -num * 3);
    }
    const double before = d.Raw[5];
    core::RunProduction(d, m, false);
    EXPECT_EQ(d.Raw[5] - before, 2500 - (row.In1ID == 5 ? row.In1Num : 0)) << fid;
  }
}

TEST(ProductionStep, ConsumptionByCategory) {
  GameData d;
  d.Bit = 10;
  d.Yabou = 10;
  const std::pair<int, double*> stocks[] = {{1, &d.Raw[1]},
                                            {1005, &d.Material[5]},
                                            {2002, &d.Item[2]},
                                            {3080, &d.Record[80]},
                                            {4012, &d.Human[12]}};
  for (auto [id, stock] : stocks) {
    *stock = 5;
    core::消耗材料(d, id, 2.5);
    EXPECT_EQ(*stock, 2.5) << id;
  }
  core::消耗材料(d, 9998, 2.9);
  core::消耗材料(d, 9999, 3.5);
  EXPECT_EQ(d.Bit, 8);
  EXPECT_EQ(d.Yabou, 7);
  GameData before = d;
  for (int id : {0, -1, 500, 4100, 9997, 10000}) core::消耗材料(d, id, 1);  // 500: past Raw's end
  EXPECT_TRUE(d == before);
}

TEST(ProductionStep, SufficiencyAndPayableCycles) {
  GameData d;
  const auto row = facilities::配方数据(d, 4);  // two inputs
  ASSERT_GE(row.In2ID, 1);
  EXPECT_FALSE(core::判定材料充足(d, 4));
  EXPECT_EQ(core::计算可生产次数(d, 4), 0);
  core::消耗材料(d, row.In1ID, -row.In1Num * 7.9);
  core::消耗材料(d, row.In2ID, -row.In2Num * 3);
  EXPECT_TRUE(core::判定材料充足(d, 4));
  EXPECT_EQ(core::计算可生产次数(d, 4), 3);
  EXPECT_FALSE(core::判定材料充足(d, 0));  // no first input: never sufficient
  EXPECT_EQ(core::计算可生产次数(d, 0), 0);
}

TEST(ProductionStep, ShutdownTickChangesNothing) {
  testing_support::TestGame g;
  g.Run("newgame");
  g.Run("set CollectTG[1] 11");
  g.Run("set Round 2");
  g.Run("set ScienceYabou[0] 1");
  g.Run("set ScienceSi[54] 100");
  g.Run("call Main.GrowSet");
  ASSERT_TRUE(g.main().电力停产);
  const GameData before = g.d();
  g.Run("tick 5");
  EXPECT_TRUE(g.d() == before);
  g.Run("set ScienceSi[54] 0");
  g.main().GrowNeedSet = true;
  g.Run("tick 1");
  EXPECT_FALSE(g.main().电力停产);
  EXPECT_GT(g.d().Raw[1], 0);
  EXPECT_GT(g.d().Bit, 0);
}

}  // namespace
