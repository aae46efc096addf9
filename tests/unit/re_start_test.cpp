/*
 * Checks the rollback: how the Yabou gain is priced from a finished run, how the panel shows and
 * pays it, and what the reset keeps. The pricing tests write figures into the state and read back
 * the sum and its text. The rollback tests drive a whole game, where opening the panel stores the
 * gain and the confirmed reset pays that stored value. The last test gives each field of the state
 * record a rule and compares the record before and after a reset, so a field without a rule fails.
 */
#include "progression/re_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <type_traits>

#include "tables/item_catalog.h"
#include "test_game.h"

namespace {

using progression::ComputeRunYabou;
using progression::RecordYabou;
using testing_support::TestGame;

// A started game with the rollback science researched.
struct RollbackGame : TestGame {
  // The skip click follows the new game so that the tests begin in a started game. The science is
  // set last, since without it ComputeRunYabou pays nothing.
  RollbackGame() {
    Run("newgame");
    Run("click SkipButton");
    d().ScienceSi[27] = 1;
  }
  progression::ReStart& reStart() { return s().reStart; }
  // Prices the present state without opening the panel. The formatter comes from the game's own
  // help object, so numbers in the text follow the number style set in the state.
  progression::RunYabou Price() {
    return ComputeRunYabou(d(), [this](double x) { return s().help.ShowNum(x); });
  }
};

TEST(RunYabou, RecordTotalsCountByNaturalLogarithms) {
  struct Case {
    double x;
    int64_t yabou;
  };
  // The result is ln(x) / ln(10) cut to a whole number. That quotient falls just below the integer
  // for 1000, 1e6 and 1e15, so they give 2, 5 and 14, while 1e7 gives its full 7. Switching to
  // log10 would give 3, 6 and 15 and change what players are paid.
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
  // Stage 12 counts landmarks but not yet ScienceHuman. The 9 levels would not move the sum, as 70
  // / 20 is also 3, so it is the exact text below that shows they were left out.
  d.GameStage = 12;
  // Seven rounds at 5 % each would be 35 %, and the limit holds it at 25 %.
  d.ADRound = 7;
  const progression::RunYabou r = g.Price();
  // Record 1000 gives 2. Science and landmarks share one division, (47 + 2 · 7) / 20 = 3; divided
  // apart they would give only 2. With the other 5 that is 10, and 25 % of 10 adds 2 after
  // rounding down.
  EXPECT_EQ(r.yabou, 12);
  EXPECT_EQ(r.text, "数据总产量\n磁盘 1000\n硅基科技 47\n地标 7\n其他 +5\n广告加成 +2(25%)\n");

  // The same state in round 1: the fixed 5 replaces the 12 instead of being added to it, while the
  // text keeps its breakdown and gains one line.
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
    // Any round after the first, so that the fixed 5 does not hide the computed sum.
    d.Round = 2;
    d.GameStage = c.stage;
    d.ScienceSi[27] = 1;
    // Together with the rollback science at 1 this makes 20, so each part that a stage adds is
    // worth exactly one: 20, 40 and 60 over 20.
    d.ScienceSi[2] = 19;
    d.ScienceHuman[3] = 20;
    // Counts twice: once within the landmark total of 10 and once as the separate +1.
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
  // A record below 1 leaves no line, while 9.9 is listed, cut to 9, although it pays nothing.
  EXPECT_EQ(r.text.find("磁盘"), std::string::npos);
  EXPECT_NE(r.text.find("\n" + std::string(core::RecordName(2)) + " 9\n"), std::string::npos);
  EXPECT_EQ(r.yabou, RecordYabou(1e5) + 1);

  struct Ad {
    int64_t rounds;
    int64_t percent;
  };
  for (const Ad& a : {Ad{1, 5}, Ad{4, 20}, Ad{5, 25}, Ad{40, 25}}) {
    d.ADRound = a.rounds;
    // Raises the base to 20 + 1 = 21 so that the bonus steps differ after rounding down: one round
    // adds 1, four add 4, and five or forty add 5.
    d.RecordMax[3] = 3e20;  // 20, plus 1 from record 7
    r = g.Price();
    EXPECT_EQ(r.yabou, 21 + a.percent * 21 / 100) << a.rounds;
    EXPECT_NE(r.text.find("(" + std::to_string(a.percent) + "%)"), std::string::npos);
  }

  // A negative value blocks the gain whatever the records hold, and the text names the reason.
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
  // The stage was written straight into the state, so the menu is brought up to date before it is
  // clicked.
  g.main().MenuUnlock();
  g.Run("click MenuSelectButton4");
  g.Run("click ReStartButton");
  EXPECT_TRUE(sc.Shown(g.reStart().ReStartMenu));
  EXPECT_EQ(sc.Text(g.reStart().YabouNum), "+8");
  // Only the start of the text is compared, up to where the formatted number of the record begins.
  EXPECT_EQ(sc.Text(g.reStart().数据统计).substr(0, std::string("数据总产量\n磁盘 ").size()),
            "数据总产量\n磁盘 ");
  // This stored gain is what the reset pays, so it has to survive the ticks that follow unchanged.
  EXPECT_EQ(g.reStart().GetYabou, 8);

  // Production goes on; the gain is not recomputed.
  d.RecordMax[2] = 1e12;
  g.Run("tick 3");
  // The reset takes two steps: ReStartAsk brings up the confirmation, and ReStartYes carries it
  // out.
  EXPECT_FALSE(sc.Shown(g.reStart().ReStartOK));
  g.Run("click ReStartAsk");
  EXPECT_TRUE(sc.Shown(g.reStart().ReStartOK));
  g.Run("click ReStartYes");
  // 4 held before plus the 8 shown. Pricing again at this point would have included the new record
  // of 1e12.
  EXPECT_EQ(d.Yabou, 12);
  EXPECT_EQ(d.Round, 3);
  // Cleared once paid, so that the same gain cannot be paid out twice.
  EXPECT_EQ(g.reStart().GetYabou, 0);
  EXPECT_FALSE(sc.Visible(g.reStart().ReStartMenu));
  EXPECT_FALSE(sc.Visible(g.reStart().ReStartOK));
  EXPECT_FALSE(sc.Visible(g.main().ReStartButton));
  EXPECT_EQ(g.main().OpenTab(), core::kTabCollect);
}

TEST(Rollback, FirstRollbackPaysFive) {
  RollbackGame g;
  g.d().RecordMax[1] = 1e30;
  // The panel has to be opened first, since that is where the gain is stored. The record alone
  // would be worth about 30, and round 1 turns it into 5.
  g.reStart().ShowReStartMenu();
  g.reStart().DoReStart();
  EXPECT_EQ(g.d().Yabou, 5);
  EXPECT_EQ(g.d().Round, 2);
}

TEST(Rollback, StartingFacilitiesCrystalsAndCables) {
  struct Case {
    int spare6, spare7, spare8, headStart;
  };
  // The spare counts come on top of two starting facilities, and only the collectors are checked
  // against a limit: 40 + 2 is held at 25. In the second case this gives 5 collectors, 3
  // refineries and 2 machining plants at level 3.
  for (const Case& c : {Case{0, 0, 0, 0}, Case{3, 1, 0, 2}, Case{40, 0, 0, 0}}) {
    RollbackGame g;
    core::GameData& d = g.d();
    d.ScienceYabou[6] = c.spare6;
    d.ScienceYabou[7] = c.spare7;
    d.ScienceYabou[8] = c.spare8;
    d.ScienceYabou[13] = c.headStart;
    // Records 80 and 81 outlive the rollback, but the maximum kept for 80 does not.
    d.Record[80] = 123.5;
    d.Record[81] = 7;
    d.RecordMax[80] = 900;
    d.Item[2] = 55;
    // Old levels are set across all 25 slots, so a slot that the reset forgets shows up as 9.
    for (int i = 1; i <= 25; ++i) d.CollectLv[i] = d.ComputerLv[i] = 9;
    g.reStart().DoReStart();
    EXPECT_EQ(d.Record[80], 123.5);
    EXPECT_EQ(d.Record[81], 7);
    EXPECT_EQ(d.RecordMax[80], 0);
    EXPECT_EQ(d.Item[2], 20);
    const int init = c.headStart <= 0 ? 1 : c.headStart + 1;
    const int collectors = std::min(c.spare6 + 2, 25);
    // Goes beyond slot 25 to show that the reset writes no level past the last one it may fill.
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
  // Opening the menu works out UseMemory from the running levels, so there is a stale total for
  // the reset to bring back to 0.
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
  // A path that finds no node fails the test. Otherwise a renamed node would count as hidden and
  // the checks after the reset would pass for nothing.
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
    sc.SetVisible(electric.ElectricModeGrid[static_cast<size_t>(k)].button, true);
  for (int i = 10; i < 14; ++i) sc.SetVisible(g.s().exe.ExeGrid[static_cast<size_t>(i)].row, true);
  for (int i = 0; i < 23; ++i)
    sc.SetVisible(g.s().build.BuildGrid[static_cast<size_t>(i)].row, true);
  for (int i = 1; i <= 15; ++i)
    sc.SetVisible(g.s().planet.PlanetGrid[static_cast<size_t>(i)].row, true);
  for (int i = 1; i <= 25; ++i) {
    sc.SetVisible(g.s().electric.GetElectricGrid[static_cast<size_t>(i)].row, true);
    const facilities::Machining::Row& row = g.s().machining.ComputerGrid[static_cast<size_t>(i)];
    sc.SetVisible(row.row, true);
    // The slider is moved off zero as well, since hiding a row would not by itself reset its
    // value.
    sc.SetValue(row.slider, 50);
  }
  sc.SetVisible(g.main().ReStartButton, true);
  // Puts a seventh collector on the list, which the reset must drop again even though that tab is
  // the one it opens.
  d.CollectLv[7] = 3;
  g.s().planet.ShowCollectList();

  g.reStart().DoReStart();
  for (int id : {1, 23, 1001, 1022, 2001, 2011, 3001, 3012}) {
    EXPECT_FALSE(shown("配方" + std::to_string(id))) << id;
  }
  // The first two modes stay on offer in a new run; the reset hides the others.
  EXPECT_TRUE(sc.Visible(electric.ElectricModeGrid[0].button));
  EXPECT_TRUE(sc.Visible(electric.ElectricModeGrid[1].button));
  for (int k = 2; k <= 6; ++k) {
    EXPECT_FALSE(sc.Visible(electric.ElectricModeGrid[static_cast<size_t>(k)].button)) << k;
  }
  for (int i = 10; i < 14; ++i) {
    EXPECT_FALSE(sc.Visible(g.s().exe.ExeGrid[static_cast<size_t>(i)].row)) << i;
  }
  for (int i = 10; i < 23; ++i) {
    EXPECT_FALSE(sc.Visible(g.s().build.BuildGrid[static_cast<size_t>(i)].row)) << i;
  }
  EXPECT_TRUE(sc.Visible(g.s().build.BuildGrid[9].row));  // landmarks below 10 are always listed
  for (int i = 1; i <= 15; ++i) {
    EXPECT_FALSE(sc.Visible(g.s().planet.PlanetGrid[static_cast<size_t>(i)].row)) << i;
  }
  for (int i = 1; i <= 25; ++i) {
    const facilities::Machining::Row& row = g.s().machining.ComputerGrid[static_cast<size_t>(i)];
    EXPECT_FALSE(sc.Visible(row.row)) << i;
    EXPECT_EQ(sc.Value(row.slider), 0) << i;
    EXPECT_FALSE(sc.Visible(g.s().electric.GetElectricGrid[static_cast<size_t>(i)].row)) << i;
    // The collector tab is open again and lists exactly the starting collectors.
    EXPECT_EQ(sc.Visible(g.s().planet.CollectGrid[static_cast<size_t>(i)].row), i <= 2) << i;
  }
  EXPECT_FALSE(sc.Visible(g.main().ReStartButton));
}

// [SECTION] What survives: every field of the state record, one by one.

enum class After { kKept, kCleared, kSpecial };

// The branch is chosen at compile time because the fields have different types. Strings come
// first, as they would otherwise be walked like an array. An array with no entries also counts as
// cleared, so its length has to be compared separately.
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
    // A new field in the record fails here until someone decides whether it survives.
    EXPECT_EQ(rules.count(name), 1u) << name << " has no rule";
    using T = std::decay_t<decltype(f)>;
    if constexpr (std::is_same_v<T, std::string>) {
      f = std::string(name) + "!";
    } else if constexpr (std::is_same_v<T, bool>) {
      f = true;
    } else if constexpr (std::is_arithmetic_v<T>) {
      f = 7;
    } else {
      // Entries cycle through 1, 2, 3, 4 and are never 0, so a cleared entry is always noticed. It
      // also gives ScienceSi[27] the value 4, which keeps the rollback science researched.
      for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<typename T::value_type>(i % 4 + 1);
    }
  });
  EXPECT_EQ(fields, core::kGameDataFieldCount);
  // With the check inside the loop this makes the two sets equal: a rule left over from a removed
  // field would make the map too long.
  EXPECT_EQ(rules.size(), static_cast<size_t>(core::kGameDataFieldCount));
  before.Set2 = 1;        // a number style that exists
  before.GameStage = 16;  // the program tab has been reached

  RollbackGame g;
  // Replaces the whole state of the started game. Round and LeaveBuff are 7 here, so neither the
  // fixed 5 nor the block on negative values applies.
  g.d() = before;
  g.reStart().ShowReStartMenu();
  const int64_t gain = g.reStart().GetYabou;
  // Prices the untouched copy, which shows that opening the panel stored the same gain that the
  // state gives.
  EXPECT_EQ(gain, ComputeRunYabou(before, [&g](double x) { return g.s().help.ShowNum(x); }).yabou);
  EXPECT_GT(gain, 0);
  g.reStart().DoReStart();
  // Refers to the live state rather than a copy, so it shows the outcome of the reset just made.
  const core::GameData& after = g.d();

  core::VisitFields(after, [&](const char* name, const auto& a) {
    const After rule = rules.at(name);
    // A visit hands over one record at a time, so the partner of a field is found by a second
    // visit and its name.
    core::VisitFields(before, [&](const char* name2, const auto& b) {
      if (std::string(name) != name2) return;
      // The inner function is compiled for each pair of field types, and comparing a string with
      // an array would not compile.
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
    // Entries from 80 upwards are carried over and the ones below start again at 0.
    EXPECT_EQ(after.Record[i], i < 80 ? 0 : before.Record[i]) << i;
  }
  // The fill pattern gives ScienceYabou[13] = 2, so the starting level is 3. By the same pattern
  // there are 5 collectors, 6 refineries and 3 machining plants.
  const int init = before.ScienceYabou[13] + 1;
  const struct {
    const core::IntArray& lv;
    int count;
  } starts[] = {{after.CollectLv, before.ScienceYabou[6] + 2},
                {after.RefiningLv, before.ScienceYabou[7] + 2},
                {after.MachiningLv, before.ScienceYabou[8] + 2}};
  for (const auto& s : starts) {
    for (int i = 0; i < static_cast<int>(s.lv.size()); ++i) {
      // Slot 0 must stay empty, as the starting facilities begin at slot 1.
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
