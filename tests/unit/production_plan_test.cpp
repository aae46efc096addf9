#include "rules/production_plan.h"

#include <gtest/gtest.h>

#include <utility>

#include "rules/main_figures.h"
#include "rules/production_step.h"
#include "state/game_data.h"
#include "tables/formula_table.h"
#include "test_game.h"

namespace {

using core::GameData;
using core::MainFigures;

// The plan is kept while the record's mark stands, so no two records, and no two states of one
// record that a writer marked, may share a mark; the mark takes no part in the record's value.
TEST(ShapeMark, NewForEveryRecordAndEveryMarkedChange) {
  GameData a;
  GameData b;
  EXPECT_NE(a.shape.Value(), b.shape.Value());
  const GameData copy = a;
  EXPECT_NE(copy.shape.Value(), a.shape.Value());
  EXPECT_TRUE(copy == a);
  const auto was = a.shape.Value();
  b = a;
  EXPECT_NE(b.shape.Value(), was);
  EXPECT_EQ(a.shape.Value(), was);  // the source keeps its own
  GameData moved = std::move(b);
  EXPECT_NE(moved.shape.Value(), was);
  a.shape.Changed();
  EXPECT_NE(a.shape.Value(), was);
  const auto before = a.shape.Value();
  a.ResetVariables();
  EXPECT_NE(a.shape.Value(), before);
}

// A plan made from one record is remade for a copy of it (its arrays are elsewhere) and after a
// marked change, and kept otherwise.
TEST(ProductionPlan, CurrentOnlyForTheRecordAndMarkItWasMadeFrom) {
  GameData d;
  MainFigures m;
  m.RatesVersion = 1;
  m.BuildMax = 5;
  core::MakePlan(m.Plan, d, m);
  EXPECT_TRUE(core::PlanCurrent(m.Plan, d, m));
  EXPECT_EQ(core::PlanMismatch(m.Plan, d), "");
  GameData copy = d;
  EXPECT_FALSE(core::PlanCurrent(m.Plan, copy, m));
  EXPECT_EQ(core::PlanMismatch(m.Plan, copy), "Raw");
  d.RefiningTG[3] = 1;
  EXPECT_EQ(core::PlanMismatch(m.Plan, d), "RefiningTG");
  d.shape.Changed();
  EXPECT_FALSE(core::PlanCurrent(m.Plan, d, m));
  core::MakePlan(m.Plan, d, m);
  EXPECT_TRUE(core::PlanCurrent(m.Plan, d, m));
  ++m.RatesVersion;
  EXPECT_FALSE(core::PlanCurrent(m.Plan, d, m));
}

// A writer that forgets the mark would leave the step on stale slots or freed arrays; builds with
// assertions (the test run's) stop at the next step and name the field.
TEST(ProductionPlanDeathTest, AnUnmarkedWriteStopsTheStep) {
#ifdef NDEBUG
  GTEST_SKIP() << "checked only in builds with assertions";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto stepAfter = [](auto write) {
    GameData d;
    MainFigures m;
    core::RunProduction(d, m, false);
    write(d);
    core::RunProduction(d, m, false);
  };
  EXPECT_DEATH(stepAfter([](GameData& d) { d.MachiningLv[4] = 1; }),
               "MachiningLv changed without GameData::shape.Changed");
  EXPECT_DEATH(stepAfter([](GameData& d) { d.FieldProgress = core::DoubleArray(100); }),
               "FieldProgress changed without");
  EXPECT_DEATH(stepAfter([](GameData& d) { d.ElectricLv.resize(10); }),
               "ElectricLv changed without");
  EXPECT_DEATH(stepAfter([](GameData& d) { d.ElectricTG[2] = 3; }), "ElectricTG changed without");
  // The same writes, marked, are followed.
  stepAfter([](GameData& d) {
    d.MachiningLv[4] = 1;
    d.FieldProgress = core::DoubleArray(100);
    d.ElectricLv.resize(10);
    d.shape.Changed();
  });
#endif
}

// The plan lists the fuelled plants: one built or given a fuel mode between two rate computations
// loads fuel at the next tick, one taken down or switched off stops counting down.
TEST(ProductionPlan, PlantListFollowsMarkedChanges) {
  GameData d;
  MainFigures m;
  m.FuelMax = 100;
  d.Item[7] = 10;
  d.ElectricLv[1] = d.ElectricLv[2] = 1;
  d.ElectricTG[1] = 2;
  core::RunProduction(d, m, false);
  ASSERT_EQ(d.ElectricProgress[1], 100);
  d.ElectricTG[2] = 2;
  d.shape.Changed();
  core::RunProduction(d, m, false);
  EXPECT_EQ(d.ElectricProgress[1], 99);
  EXPECT_EQ(d.ElectricProgress[2], 100);
  d.ElectricLv[1] = 0;
  d.ElectricTG[2] = 1;  // a mode without fuel
  d.shape.Changed();
  core::RunProduction(d, m, false);
  EXPECT_EQ(d.ElectricProgress[1], 99);
  EXPECT_EQ(d.ElectricProgress[2], 100);
}

// The runner's set writes the record in place: a formula given to a built slot between two rate
// computations runs at the next tick.
TEST(ProductionPlan, ScriptedSlotWritesAreFollowed) {
  testing_support::TestGame g;
  g.Run("newgame");
  g.Run("tick 1");
  const int glass = 1;
  const facilities::FormulaRow row = facilities::配方数据(g.d(), glass);
  ASSERT_GE(row.In1ID, 1);
  ASSERT_LT(row.In1ID, 1000);  // a raw material
  g.Run("set Raw[" + std::to_string(row.In1ID) + "] 1000");
  g.Run("set RefiningTG[1] " + std::to_string(glass));
  const double before = g.d().Raw[static_cast<std::size_t>(row.In1ID)];
  const double grow = g.main().RawGrow[static_cast<std::size_t>(row.In1ID)];
  g.Run("tick 1");
  EXPECT_DOUBLE_EQ(g.d().Raw[static_cast<std::size_t>(row.In1ID)], before + grow - row.In1Num);
}

}  // namespace
