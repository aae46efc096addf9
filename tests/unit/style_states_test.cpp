// States the screen shows by colour are named by style classes too, so a renderer can say them
// in words: the chosen stock filter, the power shortage, the collector's current target.
#include <gtest/gtest.h>

#include <string>

#include "scene/style_class.h"
#include "test_game.h"

namespace {

using testing_support::TestGame;

bool Has(TestGame& g, const std::string& path, const char* cls) {
  return ui::HasStyleClass(g.s().scene.Get(g.s().scene.Find(path)).style, cls);
}

TEST(StyleStates, TheChosenFilterChipAloneIsSelected) {
  TestGame g;
  g.Run("newgame");
  EXPECT_TRUE(Has(g, "ItemType0", "selected"));
  g.Run("click ItemType3");
  for (int t = 0; t < 6; ++t) {
    EXPECT_EQ(Has(g, "ItemType" + std::to_string(t), "selected"), t == 3) << t;
  }
  g.Run("call Item.SelectItemType -1");  // the rollback's hiding keeps the filter
  EXPECT_TRUE(Has(g, "ItemType3", "selected"));
}

TEST(StyleStates, ThePowerLabelNamesAHalvedOrStoppedProduction) {
  struct Case {
    int drawn;  // against a supply of 10
    bool halved, stopped;
  };
  TestGame g;
  g.Run("newgame");
  for (const Case& c : {Case{15, true, false}, Case{40, false, true}, Case{10, false, false},
                        Case{29, true, false}, Case{30, false, true}}) {
    g.Run("set ScienceSi[54] " + std::to_string(c.drawn));
    g.Run("call Main.GrowSet");
    ASSERT_EQ(g.Run("main ElectricMax"), "10");
    EXPECT_EQ(Has(g, "ElectricData", "halved"), c.halved) << c.drawn;
    EXPECT_EQ(Has(g, "ElectricData", "stopped"), c.stopped) << c.drawn;
  }
}

TEST(StyleStates, TheCollectorPanelMarksTheCurrentPlanetAndRaw) {
  TestGame g;
  g.Run("newgame");
  g.Run("set CollectTG[1] 12");  // planet 1, raw slot 2
  g.Run("click 采集1");
  const std::string planet = g.s().scene.Get(g.s().planet.PlanetGrid[1].row).name;
  const std::string other = g.s().scene.Get(g.s().planet.PlanetGrid[2].row).name;
  EXPECT_TRUE(Has(g, planet, "current"));
  EXPECT_FALSE(Has(g, other, "current"));
  g.Run("click " + planet);
  EXPECT_TRUE(Has(g, "原料2", "current"));
  EXPECT_FALSE(Has(g, "原料1", "current"));
  // Another collector with no target marks nothing.
  g.Run("click RawSelectClose");
  g.Run("click 采集2");
  EXPECT_FALSE(Has(g, planet, "current"));
  g.Run("click " + planet);
  EXPECT_FALSE(Has(g, "原料2", "current"));
}

}  // namespace
