#include "progression/re_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "rules/factory_kinds.h"
#include "rules/rate_computation.h"
#include "tables/factory_prices.h"
#include "tables/formula_table.h"
#include "tables/item_catalog.h"
#include "tables/planet_table.h"
#include "tables/science_table.h"
#include "test_game.h"

namespace {

using progression::ComputeRunYabou;
using progression::RecordYabou;
using testing_support::TestGame;

// A started game with the rollback science researched.
struct RollbackGame : TestGame {
  RollbackGame() {
    Run("newgame");
    Run("click SkipButton");
    d().ScienceSi[27] = 1;
  }
  progression::ReStart& reStart() { return s().reStart; }
  progression::RunYabou Price() { return ComputeRunYabou(d(), s().help); }
};

TEST(RunYabou, RecordTotalsCountByNaturalLogarithms) {
  struct Case {
    double x;
    int64_t yabou;
  };
  const Case cases[] = {{10, 1},   {99, 1},  {100, 2}, {999, 2},   {1000, 2},
                        {1001, 3}, {1e6, 5}, {1e7, 7}, {1e15, 14}, {2.5e300, 300}};
  for (const Case& c : cases) EXPECT_EQ(RecordYabou(c.x), c.yabou) << c.x;
}

TEST(RunYabou, TheWorkedExample) {
  RollbackGame g;
  core::GameData& d = g.d();
  d.Round = 2;
  d.RecordMax[1] = 1000;
  d.ScienceSi[27] = 1;
  d.ScienceSi[53] = 1;
  d.ScienceSi[58] = 2;
  d.ScienceSi[1] = 40;
  d.ScienceSi1[5] = 3;  // 1 + 1 + 2 + 40 + 3 = 47
  d.BuildLv[0] = 3;
  d.BuildLv[4] = 4;       // landmarks 7
  d.ScienceHuman[2] = 9;  // not counted before stage 13
  d.GameStage = 12;
  d.ADRound = 7;
  const progression::RunYabou r = g.Price();
  EXPECT_EQ(r.yabou, 12);
  EXPECT_EQ(r.text, "数据总产量\n磁盘 1000\n硅基科技 47\n地标 7\n其他 +5\n广告加成 +2(25%)\n");

  d.Round = 1;
  const progression::RunYabou first = g.Price();
  EXPECT_EQ(first.yabou, 5);
  EXPECT_EQ(first.text, r.text + "首次重启固定获得5野望\n");
}

TEST(RunYabou, PartsByStage) {
  struct Case {
    int stage;
    bool human;
    bool landmarks;
    int64_t yabou;  // (S + H + 2B) / 20 + landmark 0
  };
  // Si 20, Human 20, landmarks 10 (landmark 0 at 1).
  const Case cases[] = {
      {11, false, false, 1 + 1}, {12, false, true, 2 + 1}, {13, true, true, 3 + 1}};
  for (const Case& c : cases) {
    RollbackGame g;
    core::GameData& d = g.d();
    d.Round = 2;
    d.GameStage = c.stage;
    d.ScienceSi[27] = 1;
    d.ScienceSi[2] = 19;
    d.ScienceHuman[3] = 20;
    d.BuildLv[0] = 1;
    d.BuildLv[9] = 9;
    const progression::RunYabou r = g.Price();
    EXPECT_EQ(r.yabou, c.yabou) << c.stage;
    EXPECT_EQ(r.text.find("二足兽科技 20\n") != std::string::npos, c.human) << c.stage;
    EXPECT_EQ(r.text.find("地标 10\n") != std::string::npos, c.landmarks) << c.stage;
    // Landmark 0 counts among the others whatever the stage.
    EXPECT_NE(r.text.find("其他 +1\n"), std::string::npos) << c.stage;
  }
}

TEST(RunYabou, SmallRecordsAdBonusCapAndBlocks) {
  RollbackGame g;
  core::GameData& d = g.d();
  d.Round = 3;
  d.RecordMax[1] = 0.5;  // no line
  d.RecordMax[2] = 9.9;  // a line, no Yabou
  d.RecordMax[3] = 1e5;
  d.RecordMax[7] = 20;  // 1
  progression::RunYabou r = g.Price();
  EXPECT_EQ(r.text.find("磁盘"), std::string::npos);
  EXPECT_NE(r.text.find("\n" + std::string(core::RecordName(2)) + " 9\n"), std::string::npos);
  EXPECT_EQ(r.yabou, RecordYabou(1e5) + 1);

  struct Ad {
    int64_t rounds;
    int64_t percent;
  };
  for (const Ad& a : {Ad{1, 5}, Ad{4, 20}, Ad{5, 25}, Ad{40, 25}}) {
    d.ADRound = a.rounds;
    d.RecordMax[3] = 3e20;  // 20, plus 1 from record 7
    r = g.Price();
    EXPECT_EQ(r.yabou, 21 + a.percent * 21 / 100) << a.rounds;
    EXPECT_NE(r.text.find("(" + std::to_string(a.percent) + "%)"), std::string::npos);
  }

  d.LeaveBuff = -1;
  r = g.Price();
  EXPECT_EQ(r.yabou, 0);
  EXPECT_NE(r.text.find("超时空能量低于0，无法获得野望\n"), std::string::npos);

  // Without 事务回滚 nothing is paid, not even the first rollback's fixed 5, and nothing says so.
  d.LeaveBuff = 0;
  d.Round = 1;
  d.ScienceSi[27] = 0;
  r = g.Price();
  EXPECT_EQ(r.yabou, 0);
  EXPECT_NE(r.text.find("首次重启固定获得5野望"), std::string::npos);
}

TEST(Rollback, PanelShowsTheGainAndTheResetPaysWhatWasShown) {
  RollbackGame g;
  core::GameData& d = g.d();
  ui::Scene& sc = g.s().scene;
  d.GameStage = 9;
  d.Round = 2;
  d.RecordMax[1] = 5e8;  // 8
  d.Yabou = 4;
  g.main().MenuUnlock();
  g.Run("click MenuSelectButton4");
  g.Run("click ReStartButton");
  EXPECT_TRUE(sc.Shown(g.reStart().ReStartMenu));
  EXPECT_EQ(sc.Text(g.reStart().YabouNum), "+8");
  EXPECT_EQ(sc.Text(g.reStart().数据统计).substr(0, std::string("数据总产量\n磁盘 ").size()),
            "数据总产量\n磁盘 ");
  EXPECT_EQ(g.reStart().GetYabou, 8);

  // Production goes on; the gain is not recomputed.
  d.RecordMax[2] = 1e12;
  g.Run("tick 3");
  EXPECT_FALSE(sc.Shown(g.reStart().ReStartOK));
  g.Run("click ReStartAsk");
  EXPECT_TRUE(sc.Shown(g.reStart().ReStartOK));
  g.Run("click ReStartYes");
  EXPECT_EQ(d.Yabou, 12);
  EXPECT_EQ(d.Round, 3);
  EXPECT_EQ(g.reStart().GetYabou, 0);
  EXPECT_FALSE(sc.Visible(g.reStart().ReStartMenu));
  EXPECT_FALSE(sc.Visible(g.reStart().ReStartOK));
  EXPECT_FALSE(sc.Visible(g.main().ReStartButton));
  EXPECT_EQ(g.main().OpenTab(), core::kTabCollect);
}

TEST(Rollback, FirstRollbackPaysFive) {
  RollbackGame g;
  g.d().RecordMax[1] = 1e30;
  g.reStart().ShowReStartMenu();
  g.reStart().DoReStart();
  EXPECT_EQ(g.d().Yabou, 5);
  EXPECT_EQ(g.d().Round, 2);
}

TEST(Rollback, StartingFacilitiesCrystalsAndCables) {
  struct Case {
    int spare6, spare7, spare8, headStart;
  };
  for (const Case& c : {Case{0, 0, 0, 0}, Case{3, 1, 0, 2}, Case{40, 0, 0, 0}}) {
    RollbackGame g;
    core::GameData& d = g.d();
    d.ScienceYabou[6] = c.spare6;
    d.ScienceYabou[7] = c.spare7;
    d.ScienceYabou[8] = c.spare8;
    d.ScienceYabou[13] = c.headStart;
    d.Record[80] = 123.5;
    d.Record[81] = 7;
    d.RecordMax[80] = 900;
    d.Item[2] = 55;
    for (int i = 1; i <= 25; ++i) d.CollectLv[i] = d.ComputerLv[i] = 9;
    g.reStart().DoReStart();
    EXPECT_EQ(d.Record[80], 123.5);
    EXPECT_EQ(d.Record[81], 7);
    EXPECT_EQ(d.RecordMax[80], 0);
    EXPECT_EQ(d.Item[2], 20);
    const int init = c.headStart <= 0 ? 1 : c.headStart + 1;
    const int collectors = std::min(c.spare6 + 2, 25);
    for (int i = 1; i <= 30; ++i) {
      EXPECT_EQ(d.CollectLv[i], i <= collectors ? init : 0) << i;
      EXPECT_EQ(d.RefiningLv[i], i <= c.spare7 + 2 ? init : 0) << i;
      EXPECT_EQ(d.MachiningLv[i], i <= c.spare8 + 2 ? init : 0) << i;
      EXPECT_EQ(d.ComputerLv[i], 0) << i;
    }
  }
}

TEST(Rollback, ProgramCapsStayWhileRunningLevelsReset) {
  RollbackGame g;
  core::GameData& d = g.d();
  d.GameStage = 11;
  for (int i = 0; i < 14; ++i) {
    d.ExeLvMax[i] = 3;
    d.ExeLvUse[i] = 2;
  }
  g.s().exe.ShowExeMenu();
  EXPECT_GT(g.s().exe.UseMemory, 0);
  g.reStart().DoReStart();
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(d.ExeLvMax[i], 3) << i;
    EXPECT_EQ(d.ExeLvUse[i], 0) << i;
  }
  EXPECT_EQ(g.s().exe.UseMemory, 0);
}

TEST(Rollback, ViewsOfTheOldRunAreHidden) {
  RollbackGame g;
  core::GameData& d = g.d();
  ui::Scene& sc = g.s().scene;
  auto shown = [&](const std::string& path) {
    const ui::NodeId id = sc.Find(path);
    EXPECT_NE(id, ui::kNoNode) << path;
    return id != ui::kNoNode && sc.Visible(id);
  };
  // Make everything visible that the reset must hide.
  for (int id : {1, 23, 1001, 1022, 2001, 2011, 3001, 3012}) {
    sc.SetVisible(sc.Find("配方" + std::to_string(id)), true);
  }
  const facilities::Electric& electric = g.s().electric;
  for (int k = 0; k <= 6; ++k)
    sc.SetVisible(electric.ElectricModeGrid[static_cast<size_t>(k)][0], true);
  for (int i = 10; i < 14; ++i) sc.SetVisible(g.s().exe.ExeGrid[static_cast<size_t>(i)][0], true);
  for (int i = 0; i < 23; ++i)
    sc.SetVisible(g.s().build.BuildGrid[static_cast<size_t>(i)][0], true);
  for (int i = 1; i <= 15; ++i)
    sc.SetVisible(g.s().planet.PlanetGrid[static_cast<size_t>(i)].row, true);
  for (int i = 1; i <= 25; ++i) {
    sc.SetVisible(g.s().electric.GetElectricGrid[static_cast<size_t>(i)][0], true);
    const facilities::Machining::Row& row = g.s().machining.ComputerGrid[static_cast<size_t>(i)];
    sc.SetVisible(row.row, true);
    sc.SetValue(row.slider, 50);
  }
  sc.SetVisible(g.main().ReStartButton, true);
  d.CollectLv[7] = 3;
  g.s().planet.ShowCollectList();

  g.reStart().DoReStart();
  for (int id : {1, 23, 1001, 1022, 2001, 2011, 3001, 3012}) {
    EXPECT_FALSE(shown("配方" + std::to_string(id))) << id;
  }
  EXPECT_TRUE(sc.Visible(electric.ElectricModeGrid[0][0]));
  EXPECT_TRUE(sc.Visible(electric.ElectricModeGrid[1][0]));
  for (int k = 2; k <= 6; ++k) {
    EXPECT_FALSE(sc.Visible(electric.ElectricModeGrid[static_cast<size_t>(k)][0])) << k;
  }
  for (int i = 10; i < 14; ++i) {
    EXPECT_FALSE(sc.Visible(g.s().exe.ExeGrid[static_cast<size_t>(i)][0])) << i;
  }
  for (int i = 10; i < 23; ++i) {
    EXPECT_FALSE(sc.Visible(g.s().build.BuildGrid[static_cast<size_t>(i)][0])) << i;
  }
  EXPECT_TRUE(sc.Visible(g.s().build.BuildGrid[9][0]));  // landmarks below 10 are always listed
  for (int i = 1; i <= 15; ++i) {
    EXPECT_FALSE(sc.Visible(g.s().planet.PlanetGrid[static_cast<size_t>(i)].row)) << i;
  }
  for (int i = 1; i <= 25; ++i) {
    const facilities::Machining::Row& row = g.s().machining.ComputerGrid[static_cast<size_t>(i)];
    EXPECT_FALSE(sc.Visible(row.row)) << i;
    EXPECT_EQ(sc.Value(row.slider), 0) << i;
    EXPECT_FALSE(sc.Visible(g.s().electric.GetElectricGrid[static_cast<size_t>(i)][0])) << i;
    // The collector tab is open again and lists exactly the starting collectors.
    EXPECT_EQ(sc.Visible(g.s().planet.CollectGrid[static_cast<size_t>(i)].row), i <= 2) << i;
  }
  EXPECT_FALSE(sc.Visible(g.main().ReStartButton));
}

// [SECTION] What survives: every field of the state record, one by one.

enum class After { kKept, kCleared, kSpecial };

template <class T>
bool IsCleared(const T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    return v.empty();
  } else if constexpr (std::is_arithmetic_v<T>) {
    return v == T{};
  } else {
    for (const auto& e : v) {
      if (e != 0) return false;
    }
    return true;
  }
}

TEST(Rollback, EveryFieldOfTheRecordEitherSurvivesOrIsReset) {
  // clang-format off
  const std::map<std::string, After> rules = {
      {"Raw", After::kCleared}, {"Material", After::kCleared}, {"Item", After::kSpecial},
      {"Record", After::kSpecial}, {"Human", After::kCleared}, {"RecordMax", After::kCleared},
      {"CollectLv", After::kSpecial}, {"RefiningLv", After::kSpecial},
      {"MachiningLv", After::kSpecial}, {"ComputerLv", After::kCleared},
      {"ElectricLv", After::kCleared}, {"CollectTG", After::kCleared},
      {"RefiningTG", After::kCleared}, {"MachiningTG", After::kCleared},
      {"ComputerTG", After::kCleared}, {"ElectricTG", After::kCleared},
      {"FieldLv", After::kCleared}, {"FieldTG", After::kCleared},
      {"ScienceSi", After::kCleared}, {"ScienceSi1", After::kCleared},
      {"ScienceYabou", After::kKept}, {"ScienceBit", After::kKept},
      {"ScienceHuman", After::kCleared}, {"ExeLvMax", After::kKept},
      {"ExeLvUse", After::kSpecial}, {"BuildLv", After::kCleared},
      {"TruthCollect", After::kKept}, {"TruthRefining", After::kKept},
      {"TruthMachining", After::kKept}, {"TruthComputer", After::kKept},
      {"TruthField", After::kKept}, {"TruthEx", After::kKept},
      {"RefiningProgress", After::kCleared}, {"MachiningProgress", After::kCleared},
      {"ComputerProgress", After::kCleared}, {"ElectricProgress", After::kCleared},
      {"FieldProgress", After::kCleared}, {"AutoSet", After::kKept},
      {"AutoSetScience", After::kKept}, {"Round", After::kSpecial}, {"TimeBug", After::kKept},
      {"Yabou", After::kSpecial}, {"Bit", After::kKept}, {"PlayTime", After::kKept},
      {"RoundTime", After::kCleared}, {"LeaveTime", After::kKept}, {"LeaveBuff", After::kKept},
      {"ADBuff", After::kKept}, {"ADAll", After::kKept}, {"ADCD1", After::kKept},
      {"ADCD2", After::kKept}, {"ADRound", After::kCleared}, {"DateYMD", After::kKept},
      {"UserName", After::kKept}, {"CloudDateYMD", After::kKept}, {"ADTimes", After::kKept},
      {"GameStage", After::kKept}, {"VSCode", After::kKept}, {"CloudSave", After::kKept},
      {"Set1", After::kKept}, {"Set2", After::kKept}, {"Set3", After::kKept},
      {"ADAllow", After::kKept},
  };
  // clang-format on

  // Every entry of every field non-zero and distinct enough to tell kept from rebuilt.
  core::GameData before;
  int fields = 0;
  core::VisitFields(before, [&](const char* name, auto& f) {
    ++fields;
    EXPECT_EQ(rules.count(name), 1u) << name << " has no rule";
    using T = std::decay_t<decltype(f)>;
    if constexpr (std::is_same_v<T, std::string>) {
      f = std::string(name) + "!";
    } else if constexpr (std::is_same_v<T, bool>) {
      f = true;
    } else if constexpr (std::is_arithmetic_v<T>) {
      f = 7;
    } else {
      for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<typename T::value_type>(i % 4 + 1);
    }
  });
  EXPECT_EQ(fields, core::kGameDataFieldCount);
  EXPECT_EQ(rules.size(), static_cast<size_t>(core::kGameDataFieldCount));
  before.Set2 = 1;        // a number style that exists
  before.GameStage = 16;  // the program tab has been reached

  RollbackGame g;
  g.d() = before;
  g.reStart().ShowReStartMenu();
  const int64_t gain = g.reStart().GetYabou;
  EXPECT_EQ(gain, ComputeRunYabou(before, g.s().help).yabou);
  EXPECT_GT(gain, 0);
  g.reStart().DoReStart();
  const core::GameData& after = g.d();

  core::VisitFields(after, [&](const char* name, const auto& a) {
    const After rule = rules.at(name);
    core::VisitFields(before, [&](const char* name2, const auto& b) {
      if (std::string(name) != name2) return;
      if constexpr (std::is_same_v<decltype(a), decltype(b)>) {
        if (rule == After::kKept) {
          EXPECT_TRUE(a == b) << name << " must survive";
        } else if (rule == After::kCleared) {
          EXPECT_TRUE(IsCleared(a)) << name << " must be reset";
        }
        using T = std::decay_t<decltype(a)>;
        if constexpr (!std::is_arithmetic_v<T> && !std::is_same_v<T, std::string>) {
          EXPECT_EQ(a.size(), b.size()) << name;  // arrays keep their length
        }
      }
    });
  });

  // The special cases.
  for (size_t i = 0; i < after.Item.size(); ++i) EXPECT_EQ(after.Item[i], i == 2 ? 20 : 0) << i;
  for (size_t i = 0; i < after.Record.size(); ++i) {
    EXPECT_EQ(after.Record[i], i < 80 ? 0 : before.Record[i]) << i;
  }
  const int init = before.ScienceYabou[13] + 1;
  const struct {
    const core::IntArray& lv;
    int count;
  } starts[] = {{after.CollectLv, before.ScienceYabou[6] + 2},
                {after.RefiningLv, before.ScienceYabou[7] + 2},
                {after.MachiningLv, before.ScienceYabou[8] + 2}};
  for (const auto& s : starts) {
    for (int i = 0; i < static_cast<int>(s.lv.size()); ++i) {
      EXPECT_EQ(s.lv[static_cast<size_t>(i)], i >= 1 && i <= s.count ? init : 0) << i;
    }
  }
  // Running program levels 0..13 reset; the unused entries beyond the table are left alone.
  for (size_t i = 0; i < after.ExeLvUse.size(); ++i) {
    EXPECT_EQ(after.ExeLvUse[i], i <= 13 ? 0 : before.ExeLvUse[i]) << i;
  }
  EXPECT_EQ(after.Round, before.Round + 1);
  EXPECT_EQ(after.Yabou, before.Yabou + gain);
}

}  // namespace

// [SECTION] A whole run by a greedy player

namespace sim {

using core::GameData;

// A scripted player over the runner. Every half minute it researches whatever it can afford (硅基
// sciences in ID order, from the second round also Yabou and Bit sciences), points factories and
// collectors at what the researchable sciences still lack, keeps its power plants on solar, and
// raises facility levels with stock that no science is waiting for. Its hourly timeline is how
// balance changes show up.
class GreedyPlayer {
 public:
  explicit GreedyPlayer(TestGame& g) : g_(g) {}

  // The player looks at the game every half minute.
  static constexpr int kDecisionTicks = 30;

  struct Hour {
    int64_t hour;
    int round, stage, sciences, lastScience;
    int64_t yabou, bit;
    std::string stocks;
  };
  std::vector<Hour> timeline;
  int64_t ticks = 0;
  int lastScience = 0;

  // Plays until done() holds or the tick limit is reached; true when done() held.
  template <class Done>
  bool Play(int64_t limit, Done done) {
    while (ticks < limit) {
      if (done(d())) return true;
      Decide();
      g_.Run("tick " + std::to_string(kDecisionTicks));
      ticks += kDecisionTicks;
      if (ticks % 3600 == 0) Record();
    }
    return done(d());
  }

  // Opens the rollback panel and confirms it through the panel's controls.
  int64_t Rollback() {
    Call("ReStart.ShowReStartMenu");
    const int64_t gain = g_.s().reStart.GetYabou;
    EXPECT_EQ(g_.Run("click ReStartAsk"), "");
    EXPECT_EQ(g_.Run("click ReStartYes"), "");
    return gain;
  }

  static std::string Format(const Hour& h) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "%3lldh  round %d  stage %2d  Si levels %3d (last %3d)  "
                  "Yabou %lld  Bit %lld  stocks %s",
                  static_cast<long long>(h.hour), h.round, h.stage, h.sciences, h.lastScience,
                  static_cast<long long>(h.yabou), static_cast<long long>(h.bit), h.stocks.c_str());
    return line;
  }

 private:
  GameData& d() { return g_.d(); }
  core::Main& m() { return g_.main(); }
  void Call(const std::string& op) {
    const std::string out = g_.Run("call " + op);
    EXPECT_EQ(out.find("error"), std::string::npos) << op << ": " << out;
  }
  double Stock(int id) { return core::HaveItemNum(d(), id); }

  void Record() {
    auto sum = [](const core::DoubleArray& a) {
      double s = 0;
      for (double v : a) s += std::floor(v);
      return s;
    };
    char stocks[160];
    std::snprintf(stocks, sizeof stocks, "raw %.3g  material %.3g  item %.3g  record %.3g",
                  sum(d().Raw), sum(d().Material), sum(d().Item), sum(d().Record));
    int sciences = 0;
    for (int v : d().ScienceSi) sciences += v;
    for (int v : d().ScienceSi1) sciences += v;
    timeline.push_back({ticks / 3600, d().Round, d().GameStage, sciences, lastScience, d().Yabou,
                        d().Bit, stocks});
  }

  bool Researchable(int id) {
    const progression::ScienceRow r = progression::科学数据(d(), id);
    return r.Unlocked && r.CostNum1 > 0;
  }

  void Research() {
    std::vector<int> ids;
    for (int id = 1; id <= progression::ScienceMax; ++id) ids.push_back(id);
    if (d().Round >= 2) {
      for (int id = 9000; id <= progression::YabouMax; ++id) ids.push_back(id);
      for (int id = 8000; id <= progression::BitMax; ++id) ids.push_back(id);
    }
    for (int guard = 0; guard < 40; ++guard) {
      bool bought = false;
      for (int id : ids) {
        if (!Researchable(id) || !g_.s().science.ScienceCostOK(id)) continue;
        Call("Science.ScienceLvUp " + std::to_string(id));
        if (id < 1000) lastScience = id;
        bought = true;
        break;
      }
      if (!bought) break;
    }
  }

  // The formula that makes an item fastest, among those offered; 0 for none.
  int BestFormula(int item) {
    int best = 0;
    double rate = 0;
    for (facilities::FactoryKind k :
         {facilities::FactoryKind::Refining, facilities::FactoryKind::Machining,
          facilities::FactoryKind::Computing, facilities::FactoryKind::Ranch}) {
      for (int f = facilities::FirstFormulaId(k); f <= facilities::LastFormulaId(k); ++f) {
        if (!facilities::配方已解锁(d(), f)) continue;
        const facilities::FormulaRow row = facilities::配方数据(d(), f);
        if (row.OutID != item || row.Hard <= 0) continue;
        const double r = row.OutNum / row.Hard;
        if (r > rate) best = f, rate = r;
      }
    }
    return best;
  }

  // What the researchable sciences lack, expanded through the formulas down to raw materials.
  std::map<int, double> Deficits() {
    std::map<int, double> need, deficit;
    for (int id = 1; id <= progression::ScienceMax; ++id) {
      if (!Researchable(id)) continue;
      const progression::ScienceRow r = progression::科学数据(d(), id);
      if (r.CostID1 > 0) need[r.CostID1] += r.CostNum1;
      if (r.CostID2 > 0) need[r.CostID2] += r.CostNum2;
    }
    // Higher IDs are made from lower ones, so one pass from the top reaches the raw materials.
    for (auto it = need.rbegin(); it != need.rend(); ++it) {
      const int id = it->first;
      const double want = it->second - Stock(id);
      if (want <= 0) continue;
      deficit[id] = want;
      if (id < 1000) continue;
      const int f = BestFormula(id);
      if (f == 0) continue;
      const facilities::FormulaRow row = facilities::配方数据(d(), f);
      const double cycles = std::ceil(want / row.OutNum);
      const std::pair<int, double> inputs[] = {
          {row.In1ID, row.In1Num}, {row.In2ID, row.In2Num}, {row.In3ID, row.In3Num}};
      for (auto [in, num] : inputs) {
        if (in > 0 && in < id) need[in] += cycles * num;
      }
    }
    return deficit;
  }

  // A formula whose every input covers one cycle now: one that waits only holds land and power.
  bool Runnable(const facilities::FormulaRow& row) {
    const std::pair<int, double> inputs[] = {
        {row.In1ID, row.In1Num}, {row.In2ID, row.In2Num}, {row.In3ID, row.In3Num}};
    for (auto [in, num] : inputs) {
      if (in > 0 && Stock(in) < num) return false;
    }
    return row.In1ID > 0;
  }

  void SetFormula(int k, int slot, int formula) {
    static const char* kWords[4] = {"Refining", "Machining", "Computer", "Field"};
    Call(std::string("Machining.Set") + kWords[k] + "Formula " + std::to_string(slot));
    Call(std::string("Machining.") + kWords[k] + "FormulaIsSet " + std::to_string(formula));
  }
  void LevelUp(int k, int slot) {
    static const char* kWords[4] = {"Refining", "Machining", "Computer", "Field"};
    Call(std::string("Machining.") + kWords[k] + "LvUp " + std::to_string(slot));
  }
  bool Short() { return core::PowerShortage(m()) != 0; }
  int FreeLand() { return m().LandMax - m().Land; }

  void Plants() {
    for (int i = 1; i <= 25; ++i) {
      if (d().ElectricLv[i] < 1 || d().ElectricTG[i] != 0 || FreeLand() <= 0) continue;
      Call("Electric.SetElectricMode " + std::to_string(i));
      Call("Electric.ElectricModeIsSet 1");
    }
  }

  void Factories(const std::map<int, double>& deficit) {
    struct Pick {
      int kind, formula;
      double work;
    };
    std::vector<Pick> candidates;
    int slots[4] = {};
    for (int k = 0; k < 4; ++k) {
      const core::FactoryKindInfo& info = core::kFactoryKinds[static_cast<size_t>(k)];
      for (int i = 1; i <= 25; ++i) slots[k] += (d().*info.lv)[static_cast<size_t>(i)] >= 1;
      for (int f = facilities::FirstFormulaId(info.kind); f <= facilities::LastFormulaId(info.kind);
           ++f) {
        if (!facilities::配方已解锁(d(), f)) continue;
        const facilities::FormulaRow row = facilities::配方数据(d(), f);
        auto it = deficit.find(row.OutID);
        if (it == deficit.end() || row.OutNum <= 0 || !Runnable(row)) continue;
        candidates.push_back({k, f, it->second / row.OutNum * row.Hard});
      }
    }
    // Land for factories: what they hold now plus what is free.
    int held = 0;
    for (const core::FactoryKindInfo& info : core::kFactoryKinds) {
      for (int i = 1; i <= 25; ++i) {
        held += (d().*info.lv)[static_cast<size_t>(i)] >= 1 &&
                (d().*info.tg)[static_cast<size_t>(i)] >= 1;
      }
    }
    const int budget = held + FreeLand();
    std::map<std::pair<int, int>, int> desired;
    int taken[4] = {};
    for (int n = 0; n < budget; ++n) {
      const Pick* best = nullptr;
      double score = 0;
      for (const Pick& p : candidates) {
        if (taken[p.kind] >= slots[p.kind]) continue;
        const double s = p.work / (1 + desired[{p.kind, p.formula}]);
        if (s > score) best = &p, score = s;
      }
      if (!best) break;
      desired[{best->kind, best->formula}] += 1;
      taken[best->kind] += 1;
    }
    // Slots already on a desired formula keep it; the others take what is left, land permitting.
    std::vector<std::pair<int, int>> loose;  // (kind, slot) not on a desired formula
    for (int k = 0; k < 4; ++k) {
      const core::FactoryKindInfo& info = core::kFactoryKinds[static_cast<size_t>(k)];
      for (int i = 1; i <= 25; ++i) {
        if ((d().*info.lv)[static_cast<size_t>(i)] < 1) continue;
        int& left = desired[{k, (d().*info.tg)[static_cast<size_t>(i)]}];
        if ((d().*info.tg)[static_cast<size_t>(i)] >= 1 && left > 0) {
          --left;
        } else {
          loose.push_back({k, i});
        }
      }
    }
    for (auto& [key, count] : desired) {
      while (count > 0) {
        const auto slot = std::find_if(loose.begin(), loose.end(),
                                       [&](const auto& l) { return l.first == key.first; });
        if (slot == loose.end()) break;
        const auto [k, i] = *slot;
        const core::FactoryKindInfo& info = core::kFactoryKinds[static_cast<size_t>(k)];
        if ((d().*info.tg)[static_cast<size_t>(i)] == 0 && FreeLand() <= 0) {
          // Free a slot that makes nothing wanted; it stays loose, now idle.
          const auto spare = std::find_if(loose.begin(), loose.end(), [&](const auto& l) {
            const core::FactoryKindInfo& o = core::kFactoryKinds[static_cast<size_t>(l.first)];
            return (d().*o.tg)[static_cast<size_t>(l.second)] >= 1;
          });
          if (spare == loose.end()) break;
          SetFormula(spare->first, spare->second, 0);
          continue;
        }
        loose.erase(slot);
        SetFormula(k, i, key.second);
        --count;
        if (Short()) {
          SetFormula(k, i, 0);
          return;
        }
      }
    }
  }

  // Facilities that make nothing wanted give their power and land back: collectors on raw
  // materials in stock, factories waiting on a formula whose output is not short or whose inputs
  // are missing.
  void Release(const std::map<int, double>& deficit) {
    for (int i = 1; i <= 25; ++i) {
      if (d().CollectLv[i] < 1 || d().CollectTG[i] <= 0) continue;
      if (deficit.count(facilities::DecodeTarget(d(), d().CollectTG[i]).Raw)) continue;
      Call("Planet.RawSelectOpen " + std::to_string(i));
      Call("Planet.RawStop");
    }
    for (int k = 0; k < 4; ++k) {
      const core::FactoryKindInfo& info = core::kFactoryKinds[static_cast<size_t>(k)];
      for (int i = 1; i <= 25; ++i) {
        const int f = (d().*info.tg)[static_cast<size_t>(i)];
        if ((d().*info.lv)[static_cast<size_t>(i)] < 1 || f < 1 ||
            (d().*info.progress)[static_cast<size_t>(i)] != 0) {
          continue;
        }
        const facilities::FormulaRow row = facilities::配方数据(d(), f);
        if (!deficit.count(row.OutID) || !Runnable(row)) SetFormula(k, i, 0);
      }
    }
  }

  void Collectors(const std::map<int, double>& deficit) {
    struct Site {
      int planet, slot, raw, efficiency;
    };
    std::vector<Site> sites;
    for (int p = 1; p <= facilities::kPlanetCount; ++p) {
      if (!facilities::PlanetListed(d(), p)) continue;
      const facilities::PlanetRow row = facilities::星球数据(d(), p);
      for (int k = 1; k <= 4; ++k) {
        const int raw = facilities::SlotRaw(row, k);
        if (raw > 0 && !facilities::RawNeedsScience(d(), raw)) {
          sites.push_back({p, k, raw, facilities::SlotEfficiency(row, k)});
        }
      }
    }
    auto taken = [&](const Site& s) {
      for (int i = 1; i <= 25; ++i) {
        if (d().CollectTG[i] == s.planet * 10 + s.slot) return true;
      }
      return false;
    };
    std::map<int, int> on;  // collectors per raw
    for (int i = 1; i <= 25; ++i) {
      if (d().CollectLv[i] >= 1 && d().CollectTG[i] > 0) {
        on[facilities::DecodeTarget(d(), d().CollectTG[i]).Raw] += 1;
      }
    }
    bool powerLeft = true;
    for (int i = 1; i <= 25; ++i) {
      if (d().CollectLv[i] < 1 || (!powerLeft && d().CollectTG[i] == 0)) continue;
      const int current =
          d().CollectTG[i] > 0 ? facilities::DecodeTarget(d(), d().CollectTG[i]).Raw : 0;
      // The most wanted raw per collector on it, if it beats the current one.
      const Site* best = nullptr;
      double score = current > 0 && deficit.count(current) ? deficit.at(current) / on[current]
                                                           : (current > 0 ? 0 : -1);
      for (const Site& s : sites) {
        if (taken(s) || s.raw == current) continue;
        auto it = deficit.find(s.raw);
        const double want = it == deficit.end() ? 0 : it->second;
        const double sc = want / (1 + on[s.raw]) * s.efficiency / 100.0;
        if (sc > score * 1.5 || (current == 0 && sc >= score)) best = &s, score = sc;
      }
      if (!best) continue;
      if (current > 0) on[current] -= 1;
      Call("Planet.RawSelectOpen " + std::to_string(i));
      Call("Planet.PlanetIsSelect " + std::to_string(best->planet));
      Call("Planet.RawIsSelect " + std::to_string(best->slot));
      on[best->raw] += 1;
      if (Short()) {
        Call("Planet.RawSelectOpen " + std::to_string(i));
        Call("Planet.RawStop");
        on[best->raw] -= 1;
        powerLeft = false;
      }
    }
  }

  void LevelUps(const std::map<int, double>& deficit) {
    auto spare = [&](int item, double num) {
      return num > 0 && !deficit.count(item) && Stock(item) >= num;
    };
    for (int i = 1; i <= 25; ++i) {
      const int lv = d().CollectLv[i];
      if (lv >= 1 && spare(facilities::CollectLvUpCostItem(d(), lv),
                           facilities::CollectLvUpCostNum(d(), lv))) {
        Call("Planet.CollectLvUp " + std::to_string(i));
      }
    }
    for (int k = 0; k < 4; ++k) {
      const core::FactoryKindInfo& info = core::kFactoryKinds[static_cast<size_t>(k)];
      for (int i = 1; i <= 25; ++i) {
        const int lv = (d().*info.lv)[static_cast<size_t>(i)];
        if (lv < 1) continue;
        const facilities::LvUpPrice p = facilities::FactoryLvUpCost(info.kind, d(), lv);
        if (spare(p.Item, p.Num)) LevelUp(k, i);
      }
    }
  }

  void Decide() {
    Research();
    const std::map<int, double> deficit = Deficits();
    Plants();
    Release(deficit);
    Collectors(deficit);
    Factories(deficit);
    LevelUps(deficit);
  }

  TestGame& g_;
};

}  // namespace sim

TEST(Simulator, GreedyPlayerFinishesTheFirstRoundAndASecond) {
  TestGame g;
  g.Run("newgame");
  g.Run("click SkipButton");
  sim::GreedyPlayer player(g);
  auto rollbackResearched = [](const core::GameData& d) { return d.ScienceSi[27] >= 1; };
  const bool first = player.Play(200 * 3600, rollbackResearched);
  const int64_t firstTicks = player.ticks;
  for (const auto& h : player.timeline) std::cout << sim::GreedyPlayer::Format(h) << "\n";
  ASSERT_TRUE(first) << "no rollback after " << firstTicks / 3600 << " hours";
  std::cout << "first rollback after " << firstTicks << " ticks\n";
  EXPECT_EQ(player.Rollback(), 5);
  EXPECT_EQ(g.d().Yabou, 5);
  EXPECT_EQ(g.d().Round, 2);

  // The second round starts with the Yabou sciences bought from the first rollback's gain.
  const size_t firstHours = player.timeline.size();
  const bool second = player.Play(firstTicks + 200 * 3600, rollbackResearched);
  for (size_t i = firstHours; i < player.timeline.size(); ++i) {
    std::cout << sim::GreedyPlayer::Format(player.timeline[i]) << "\n";
  }
  ASSERT_TRUE(second);
  std::cout << "second round to 事务回滚 in " << player.ticks - firstTicks << " ticks\n";
  int yabouLevels = 0;
  for (int v : g.d().ScienceYabou) yabouLevels += v;
  EXPECT_GE(yabouLevels, 1);
  const int64_t gain = player.Rollback();
  std::cout << "second rollback pays " << gain << " Yabou\n";
  EXPECT_EQ(g.d().Round, 3);
  EXPECT_EQ(g.d().Yabou, gain);
}
