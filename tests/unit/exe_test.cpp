#include <gtest/gtest.h>

#include <string>

#include "tables/formula_table.h"
#include "tables/program_table.h"
#include "test_game.h"

namespace {

using testing_support::TestGame;

// A game past the tutorial start with the program tab unlocked.
struct Programs : TestGame {
  Programs() {
    Run("newgame");
    Run("click SkipButton");
    Run("set GameStage 11");
    Run("call Main.MenuUnlock");
  }
  facilities::Exe& exe() { return s().exe; }
  ui::Scene& sc() { return s().scene; }
  const std::string& Text(const std::string& path) { return sc().Text(sc().Find(path)); }
};

TEST(Exe, BuyingCapsWithBit) {
  struct Case {
    const char* what;
    int id;
    int cap;
    bool yabou22;
    int64_t bit;
    int capAfter;
    int64_t bitAfter;
  };
  const Case cases[] = {
      {"first assist level", 1, 0, false, 100, 1, 0},
      {"assist 1 to 2", 1, 1, false, 10000, 2, 0},
      {"assist 9 to 10", 1, 9, false, 90000, 10, 0},
      {"assist short of Bit", 1, 9, false, 89999, 9, 89999},
      {"assist at its cap", 1, 10, false, 1000000, 10, 1000000},
      {"ranch assist like the others", 11, 3, false, 30000, 4, 0},
      {"power saving from 0", 5, 0, false, 30000, 1, 0},
      {"power saving 9 to 10", 5, 9, false, 300000, 10, 0},
      {"metadata without 集中算力", 0, 1, false, 1000000, 1, 1000000},
      {"metadata with 集中算力", 0, 1, true, 100000, 2, 0},
      {"metadata past its last price", 0, 2, true, 1000000, 2, 1000000},
      {"overclock at cap 0 has no price", 6, 0, false, 1000000, 0, 1000000},
      {"overclock 1 to 2", 7, 1, false, 50000, 2, 0},
      {"overclock 4 to 5", 12, 4, false, 200000, 5, 0},
      {"overclock at 5", 9, 5, false, 1000000, 5, 1000000},
      {"vapour deposition is never priced", 10, 1, false, 1000000, 1, 1000000},
      {"sage 4 to 5", 13, 4, false, 500000, 5, 0},
      {"outside the table", 20, 0, false, 1000000, 0, 1000000},
  };
  for (const Case& c : cases) {
    Programs g;
    g.d().ExeLvMax[static_cast<size_t>(c.id)] = c.cap;
    g.d().ScienceYabou[22] = c.yabou22 ? 1 : 0;
    g.d().Bit = c.bit;
    g.main().GrowNeedSet = false;
    g.exe().DoExeLvUp(c.id);
    EXPECT_EQ(g.d().ExeLvMax[static_cast<size_t>(c.id)], c.capAfter) << c.what;
    EXPECT_EQ(g.d().Bit, c.bitAfter) << c.what;
    EXPECT_EQ(g.d().ExeLvUse[static_cast<size_t>(c.id)], 0) << c.what;
    EXPECT_FALSE(g.main().GrowNeedSet) << c.what;  // a cap alone changes no rate
  }
}

TEST(Exe, AnUnpricedStepPassesTheCostRuleButIsNeverBought) {
  Programs g;
  g.d().Bit = 0;
  g.d().ExeLvMax[1] = 10;
  g.d().ExeLvMax[6] = 0;
  // The rule itself holds at price 0, which is why the purchase checks the price as well.
  EXPECT_TRUE(g.exe().ScienceCostOK(1));
  EXPECT_TRUE(g.exe().ScienceCostOK(6));
  EXPECT_FALSE(g.exe().ScienceCostOK(100));
  for (int id : {1, 6, 10, 14, 49, 100, -1}) {
    const core::GameData before = g.d();
    g.exe().DoExeLvUp(id);
    EXPECT_EQ(g.d().ExeLvMax, before.ExeLvMax) << id;
    EXPECT_EQ(g.d().Bit, 0) << id;
  }
}

TEST(Exe, RunningLevelsWithinTheFreeMemory) {
  Programs g;
  g.d().ExeLvMax[1] = 3;
  g.d().ExeLvMax[2] = 3;
  g.d().ExeLvUse[1] = 1;  // occupies 1; the next level needs 2
  g.d().ExeLvUse[2] = 2;  // occupies 1 + 2
  g.exe().ShowExeMenu();
  ASSERT_EQ(g.exe().MemoryMax, 5);
  ASSERT_EQ(g.exe().MemoryFree, 1);
  g.exe().ExeLvSet(1, 1);  // one short
  EXPECT_EQ(g.d().ExeLvUse[1], 1);
  EXPECT_FALSE(g.main().GrowNeedSet);

  g.d().ScienceSi[46] = 1;  // one more memory: exactly enough
  g.exe().ShowExeMenu();
  ASSERT_EQ(g.exe().MemoryFree, 2);
  g.exe().ExeLvSet(1, 1);
  EXPECT_EQ(g.d().ExeLvUse[1], 2);
  EXPECT_EQ(g.exe().UseMemory, 6);
  EXPECT_EQ(g.exe().MemoryFree, 0);
  EXPECT_TRUE(g.main().GrowNeedSet);

  // Lowering frees the memory of the step below.
  g.exe().ExeLvSet(2, 0);
  EXPECT_EQ(g.d().ExeLvUse[2], 1);
  EXPECT_EQ(g.exe().MemoryFree, 2);

  // With memory to spare: nothing at the cap, at 0, or for an unknown type.
  g.d().ScienceSi[45] = 100;
  g.d().ExeLvUse[2] = 0;
  g.d().ExeLvUse[1] = 3;
  g.exe().ShowExeMenu();
  g.exe().ExeLvSet(1, 1);
  EXPECT_EQ(g.d().ExeLvUse[1], 3);
  g.exe().ExeLvSet(2, 0);
  EXPECT_EQ(g.d().ExeLvUse[2], 0);
  g.exe().ExeLvSet(1, 2);
  EXPECT_EQ(g.d().ExeLvUse[1], 3);
  g.exe().ExeLvSet(1, 0);
  g.exe().ExeLvSet(1, 0);
  EXPECT_EQ(g.d().ExeLvUse[1], 1);
}

TEST(Exe, MemoryOfWorkedExamples) {
  Programs g;
  g.d().ScienceSi[45] = 100;  // room for everything below
  g.d().ExeLvMax[5] = 10;
  g.d().ExeLvUse[5] = 3;
  g.d().ExeLvMax[0] = 2;
  g.d().ExeLvUse[0] = 2;
  g.exe().ShowExeMenu();
  EXPECT_EQ(g.exe().ExeMemory[5], 2 + 4 + 6);
  EXPECT_EQ(g.exe().ExeMemory[0], 15 + 30);
  EXPECT_EQ(g.exe().UseMemory, 57);
  g.exe().ExeLvSet(5, 0);
  EXPECT_EQ(g.exe().ExeMemory[5], 6);
  EXPECT_EQ(g.exe().MemoryFree, 105 - 51);

  // 33 before the percentages; 高维运算 1 and 存储机房 1 give +15 %, truncated.
  Programs h;
  h.d().ScienceSi[45] = 28;
  h.exe().ShowExeMenu();
  EXPECT_EQ(h.exe().MemoryMax, 33);
  h.d().TruthEx[4] = 1;
  h.d().BuildLv[12] = 1;
  h.exe().ShowExeMenu();
  EXPECT_EQ(h.exe().MemoryMax, 37);
  EXPECT_EQ(h.sc().Text(h.exe().MemoryTxt), "0 / 37");
  EXPECT_TRUE(h.sc().Visible(h.s().item.MemoryGrid));
  EXPECT_EQ(h.sc().Text(h.s().item.MemoryGrid), "内存 0 / 37");
}

TEST(Exe, ACapacityThatFellAndARunningLevelAboveItsCap) {
  // A contributor falls: the running programs stay, only raises are refused.
  Programs g;
  g.d().BuildLv[10] = 2;  // +6
  g.d().ExeLvMax[5] = 5;
  g.d().ExeLvMax[1] = 1;
  g.exe().ShowExeMenu();
  g.exe().ExeLvSet(5, 1);
  g.exe().ExeLvSet(5, 1);  // 2 + 4
  ASSERT_EQ(g.d().ExeLvUse[5], 2);
  g.d().BuildLv[10] = 0;
  g.exe().ShowExeMenu();
  EXPECT_EQ(g.exe().MemoryFree, 5 - 6);
  EXPECT_EQ(g.d().ExeLvUse[5], 2);
  g.exe().ExeLvSet(1, 1);
  EXPECT_EQ(g.d().ExeLvUse[1], 0);
  g.exe().ExeLvSet(5, 0);
  EXPECT_EQ(g.d().ExeLvUse[5], 1);

  // A running level above a cap that is lower than it (an edited save): memory counts only the
  // steps the cap prices, raising is refused, and lowering works while the step below is priced.
  Programs h;
  h.d().ScienceSi[45] = 100;
  h.d().ExeLvMax[1] = 2;
  h.d().ExeLvUse[1] = 5;
  h.Run("click MenuSelectButton7");
  EXPECT_EQ(h.exe().ExeMemory[1], 1 + 2 + 3);
  EXPECT_EQ(h.Text("采集辅助/等级"), "Lv 5/2");
  EXPECT_EQ(h.Text("采集辅助/下级内存"), "");
  h.exe().ExeLvSet(1, 1);
  EXPECT_EQ(h.d().ExeLvUse[1], 5);
  h.exe().ExeLvSet(1, 0);  // index 4 has no memory at cap 2
  EXPECT_EQ(h.d().ExeLvUse[1], 5);
  h.d().ExeLvUse[1] = 3;
  h.exe().ExeLvSet(1, 0);  // index 2 is priced
  EXPECT_EQ(h.d().ExeLvUse[1], 2);
  // The rates read the running level as it stands.
  h.d().ExeLvUse[1] = 5;
  h.Run("call Main.GrowSet");
  EXPECT_DOUBLE_EQ(h.main().CBuffExe, 1.5);
}

TEST(Exe, RollbackClearsRunningLevelsAndKeepsCaps) {
  Programs g;
  g.d().ScienceSi[45] = 100;
  for (int id = 0; id < facilities::kProgramCount; ++id) {
    g.d().ExeLvMax[static_cast<size_t>(id)] = 2;
    g.d().ExeLvUse[static_cast<size_t>(id)] = 1;
  }
  g.exe().ShowExeMenu();
  ASSERT_GT(g.exe().UseMemory, 0);
  g.exe().ExeReset();
  for (int id = 0; id < facilities::kProgramCount; ++id) {
    EXPECT_EQ(g.d().ExeLvUse[static_cast<size_t>(id)], 0) << id;
    EXPECT_EQ(g.d().ExeLvMax[static_cast<size_t>(id)], 2) << id;
    EXPECT_EQ(g.exe().ExeMemory[static_cast<size_t>(id)], 0) << id;
  }
  EXPECT_EQ(g.exe().UseMemory, 0);
}

TEST(ExeViews, RowsFollowTheSciences) {
  Programs g;
  const auto shown = [&g](int id) {
    return g.sc().Visible(g.exe().ExeGrid[static_cast<size_t>(id)].row);
  };
  for (int id = 0; id < facilities::kProgramCount; ++id) EXPECT_FALSE(shown(id)) << id;
  g.Run("click MenuSelectButton7");
  for (int id = 0; id < facilities::kProgramCount; ++id) EXPECT_EQ(shown(id), id <= 5) << id;
  g.d().ScienceBit[7] = 4;
  g.d().ScienceSi[67] = 1;
  g.d().ScienceHuman[10] = 1;
  g.d().ScienceSi[89] = 1;
  g.exe().ShowExeMenu();
  for (int id = 6; id <= 13; ++id) EXPECT_EQ(shown(id), id != 12) << id;
  g.d().ScienceBit[7] = 5;
  g.exe().ShowExeMenu();
  EXPECT_FALSE(shown(12));  // also needs ScienceSi[76]
  g.d().ScienceSi[76] = 1;
  g.exe().ShowExeMenu();
  EXPECT_TRUE(shown(12));
  // Rows sit in the list, named after their program.
  EXPECT_EQ(g.sc().Get(g.exe().ExeGrid[13].row).parent, g.exe().程序列表);
  EXPECT_EQ(g.sc().Get(g.exe().ExeGrid[13].row).name, "大贤者");
  EXPECT_EQ(g.Text("大贤者/标题/名字"), "大贤者");
}

TEST(ExeViews, RowLabelsButtonsAndTitleColours) {
  Programs g;
  g.d().ExeLvMax[1] = 2;
  g.d().ExeLvMax[2] = 10;
  g.d().Bit = 20000;
  g.Run("click MenuSelectButton7");
  EXPECT_EQ(g.Text("采集辅助/等级"), "Lv 0/2");
  EXPECT_EQ(g.Text("采集辅助/占用内存"), "0");
  EXPECT_EQ(g.Text("采集辅助/下级内存"), "Next 1");
  g.Run("click 采集辅助/+");
  g.Run("click 采集辅助/+");
  g.Run("click 采集辅助/+");  // at the cap
  EXPECT_EQ(g.d().ExeLvUse[1], 2);
  EXPECT_EQ(g.Text("采集辅助/等级"), "Lv 2/2");
  EXPECT_EQ(g.Text("采集辅助/占用内存"), "3");
  EXPECT_EQ(g.Text("采集辅助/下级内存"), "");
  EXPECT_EQ(g.Text("MainMenu7/MemoryTxt"), "3 / 5");
  g.Run("click 采集辅助/-");
  EXPECT_EQ(g.Text("采集辅助/等级"), "Lv 1/2");
  EXPECT_EQ(g.Text("采集辅助/下级内存"), "Next 2");
  const auto colour = [&g](int id) {
    return g.sc().Get(g.exe().ExeGrid[static_cast<size_t>(id)].title).color;
  };
  EXPECT_EQ(colour(1), g.s().ui.ButtonBlue);   // 20000 covers 2 → 3
  EXPECT_EQ(colour(2), g.s().ui.ButtonGreen);  // at 10: no price
  EXPECT_EQ(colour(5), g.s().ui.ButtonWhite);  // 30000 not covered
}

TEST(ExeViews, DetailPanel) {
  Programs g;
  g.d().ExeLvMax[1] = 1;
  g.d().Bit = 9999;
  g.Run("click 采集辅助/标题");  // rows only take clicks on the open tab
  EXPECT_FALSE(g.sc().Visible(g.exe().ExeLvUpPanel));
  g.Run("click MenuSelectButton7");
  g.Run("click 采集辅助/标题");
  auto& lv = g.exe().ExeLvUp;
  EXPECT_TRUE(g.sc().Visible(g.exe().ExeLvUpPanel));
  EXPECT_EQ(g.sc().Text(lv.title), "采集辅助 Lv1");
  EXPECT_EQ(g.sc().Text(lv.description),
            std::string(facilities::程序数据文本(g.d(), 1).Description));
  EXPECT_EQ(g.sc().Get(lv.button).color, g.s().ui.ButtonRed);
  EXPECT_TRUE(g.sc().Get(lv.button).listeners.empty());
  EXPECT_EQ(g.sc().Text(lv.costs[1]), "9999 / 10000");
  EXPECT_EQ(g.sc().Get(lv.costs[1]).color, (ui::Color{1, 0, 0, 1}));
  EXPECT_EQ(g.sc().Get(lv.costs[0]).sprite, g.s().ui.BitImg);
  for (size_t k : {2u, 4u}) EXPECT_EQ(g.sc().Get(lv.costs[k]).sprite, g.s().ui.None);
  for (size_t k : {3u, 5u}) EXPECT_EQ(g.sc().Text(lv.costs[k]), "");
  EXPECT_EQ(g.sc().Text(lv.status), "");

  // Affordable: white, and the button buys; the panel is redrawn with the new cap.
  g.d().Bit = 10000;
  g.exe().ExeInfOpen(1);
  EXPECT_EQ(g.sc().Get(lv.button).color, g.s().ui.ButtonWhite);
  EXPECT_EQ(g.sc().Get(lv.costs[1]).color, (ui::Color{1, 1, 1, 1}));
  g.Run("click ExeLvUpButton");
  EXPECT_EQ(g.d().ExeLvMax[1], 2);
  EXPECT_EQ(g.d().Bit, 0);
  EXPECT_EQ(g.sc().Text(lv.title), "采集辅助 Lv2");
  EXPECT_EQ(g.sc().Text(lv.costs[1]), "0 / 20000");

  // At the cap: "已满级", green, no action, empty cost slots.
  g.d().ExeLvMax[1] = 10;
  g.exe().ExeInfOpen(1);
  EXPECT_EQ(g.sc().Text(lv.status), "已满级");
  EXPECT_EQ(g.sc().Get(lv.button).color, g.s().ui.ButtonGreen);
  EXPECT_TRUE(g.sc().Get(lv.button).listeners.empty());
  EXPECT_EQ(g.sc().Text(lv.costs[1]), "");
  // The assist description names the stronger rate of 辅助性能.
  g.d().ScienceBit[13] = 2;
  g.exe().ExeInfOpen(1);
  EXPECT_NE(g.sc().Text(lv.description).find("\n由于辅助性能效果，提升率变为12%"),
            std::string::npos);
  // Changing tabs closes the panel.
  g.Run("click MenuSelectButton1");
  EXPECT_FALSE(g.sc().Visible(g.exe().ExeLvUpPanel));
}

TEST(ExeViews, BitLabelWhileTheTabIsOpenAndMemoryAfterContinue) {
  Programs g;
  g.d().Round = 2;
  g.d().ExeLvMax[0] = 1;
  g.d().ExeLvUse[0] = 1;
  g.d().Bit = 40;
  g.Run("call Main.GrowSet");
  g.Run("tick 1");
  EXPECT_EQ(g.sc().Text(g.exe().BitTxt), "");  // tab closed: not written
  g.Run("click MenuSelectButton7");
  g.Run("tick 1");
  EXPECT_EQ(g.d().Bit, 42);
  EXPECT_EQ(g.sc().Text(g.exe().BitTxt), "42 +1");

  // Continuing a game past stage 10 knows its free memory before the tab opens.
  g.Run("savefile");
  g.Run("restart");
  g.Run("continue");
  EXPECT_EQ(g.exe().UseMemory, 15);
  EXPECT_EQ(g.exe().MemoryFree, 5 - 15);
  TestGame fresh;
  fresh.Run("newgame");
  fresh.d().GameStage = 10;
  fresh.Run("savefile");
  fresh.Run("restart");
  fresh.Run("continue");
  EXPECT_FALSE(fresh.s().scene.Visible(fresh.s().item.MemoryGrid));
}

TEST(ExeRates, ProgramsInTheRatesAndTheProductionStep) {
  Programs g;
  g.d().CollectTG[1] = 11;
  g.d().RefiningLv[3] = 1;
  g.d().RefiningTG[1] = 1;
  g.d().RefiningTG[2] = 1;
  g.d().RefiningTG[3] = 1;
  g.d().ExeLvUse[1] = 3;   // collectors +30 %
  g.d().ExeLvUse[13] = 5;  // global +10 %
  g.d().ExeLvUse[7] = 2;   // refineries 1 and 2 overclocked
  g.d().ExeLvUse[5] = 3;   // 2 + 4 + 6 power
  g.Run("call Main.GrowSet");
  EXPECT_DOUBLE_EQ(g.main().全局倍率, 1.1);
  EXPECT_DOUBLE_EQ(g.main().CBuffExe, 1.3);
  EXPECT_DOUBLE_EQ(g.main().CollectGrow[1], 5 * (1.3 * 1.1));
  EXPECT_EQ(g.main().RefiningWork[1], 22);  // floor(2 × 1.1 × 10)
  EXPECT_EQ(g.main().RefiningWork[3], 11);
  EXPECT_EQ(g.main().RefiningElectric[2], 2);
  EXPECT_EQ(g.main().RefiningElectric[3], 1);
  EXPECT_EQ(g.main().ElectricMax, 10 + 12);
  // Program 0 gives bits from the second round, at running levels 1 and 2 only.
  g.d().Round = 2;
  for (int level : {1, 2}) {
    g.d().ExeLvUse[0] = level;
    g.Run("call Main.GrowSet");
    EXPECT_EQ(g.main().BitGrow, level);
  }

  // 气相沉积 at running level exactly 1: graphene cycles also yield hydrogen.
  struct Case {
    int level;
    int human56;
    double hydrogen;
  };
  for (const Case& c : {Case{1, 0, 2000}, Case{1, 1, 20000}, Case{0, 0, 0}, Case{2, 0, 0}}) {
    Programs h;
    h.d().RefiningTG[1] = 14;
    h.d().Raw[9] = 1000;
    h.d().Raw[5] = 0;
    h.d().ExeLvUse[10] = c.level;
    h.d().ScienceHuman[56] = c.human56;
    // 肼还原 turns the formula into a larger batch; one tick before its cycle completes.
    const facilities::FormulaRow row = facilities::配方数据(h.d(), 14);
    h.d().RefiningProgress[1] = row.Hard - 10;
    h.Run("call Main.GrowSet");
    h.Run("tick 1");
    EXPECT_EQ(h.d().Material[13], row.OutNum) << c.level;
    EXPECT_EQ(h.d().Raw[5], c.hydrogen) << c.level << " " << c.human56;
  }
}

}  // namespace
