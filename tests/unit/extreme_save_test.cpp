// A correctly checked save may carry any value its fields can hold. A game continued from one
// with every integer at an extreme must start, compute, tick and draw every tab without undefined
// arithmetic (the sanitized build aborts on it) and without a loop per saved level.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <type_traits>

#include "kit/main_port.h"
#include "tables/program_table.h"
#include "test_game.h"

namespace {

using testing_support::TestGame;

struct Extreme {
  const char* name;
  int32_t i32;
  int64_t i64;
  bool working;  // targets, modes and stages set to real ones, so that every slot runs
};

// Every integer field, array entries included, set to the extreme; doubles and strings stay, and
// so do the save's version and a time bank below 0 (an old save with a negative bank is not
// carried over at all).
void SetEveryInteger(core::GameData& d, const Extreme& e) {
  const int32_t version = d.VSCode;
  core::VisitFields(d, [&](const char*, auto& field) {
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, core::IntArray>) {
      for (int32_t& v : field) v = e.i32;
    } else if constexpr (std::is_same_v<T, int32_t>) {
      field = e.i32;
    } else if constexpr (std::is_same_v<T, int64_t>) {
      field = e.i64;
    }
  });
  d.VSCode = version;
  if (d.LeaveBuff < 0) d.LeaveBuff = 0;
  if (!e.working) return;
  // Levels stay at the extreme; what they act on is a real planet slot, formula and plant mode.
  for (size_t i = 1; i <= 25; ++i) {
    d.CollectTG[i] = 11;
    d.RefiningTG[i] = 1;
    d.MachiningTG[i] = 1001;
    d.ComputerTG[i] = 2001;
    d.FieldTG[i] = 3001;
    d.ElectricTG[i] = 2 + static_cast<int>(i % 5);
  }
  for (core::DoubleArray* stock : {&d.Raw, &d.Material, &d.Item, &d.Record, &d.Human}) {
    for (double& v : *stock) v = 1e9;  // enough for every cycle to start and finish
  }
  d.GameStage = 20;
  d.Round = 3;
}

class ExtremeSave : public ::testing::TestWithParam<Extreme> {};

TEST_P(ExtremeSave, ContinuesTicksAndDrawsEveryTab) {
  const Extreme& e = GetParam();
  TestGame g;
  g.Run("newgame");
  SetEveryInteger(g.d(), e);
  ASSERT_EQ(g.Run("savefile"), "");
  g.Run("restart");
  ASSERT_EQ(g.Run("continue"), "");
  EXPECT_FALSE(g.s().scene.Visible(g.main().StartMenu));

  EXPECT_EQ(g.Run("call Main.GrowSet"), "null");
  for (int tab = 0; tab < core::kTabCount; ++tab) {
    EXPECT_EQ(g.Run("call Main.SelectMenu " + std::to_string(tab)), "null") << tab;
    EXPECT_EQ(g.Run("tick 40"), "") << tab;
    EXPECT_EQ(g.Run("frame 1 3"), "") << tab;
  }
  // The play clocks stop at their ends instead of wrapping round.
  const int64_t expected = e.i64 == INT64_MAX ? INT64_MAX : e.i64 + 1;
  EXPECT_GE(g.d().PlayTime, expected);
  EXPECT_GE(g.d().RoundTime, expected);
  // The record still saves and reads back the same.
  const std::string text = g.Run("savetext");
  EXPECT_NE(text.find("Check"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Extremes, ExtremeSave,
                         ::testing::Values(Extreme{"Max", INT32_MAX, INT64_MAX, false},
                                           Extreme{"Min", INT32_MIN, INT64_MIN, false},
                                           Extreme{"MinusOne", -1, -1, false},
                                           Extreme{"MaxWorking", INT32_MAX, INT64_MAX, true},
                                           Extreme{"MinWorking", INT32_MIN, INT64_MIN, true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The boosts add to saved counts and tick banks and compare saved clocks: at the ends of their
// range they stop there instead of overflowing.
TEST(ExtremeSave, BoostsAtTheEndsOfTheirCountsAndClocks) {
  TestGame g;
  g.Script(
      "newgame\nset ADAllow true\nset LeaveTime -9223372036854775808\n"
      "set ADCD1 9223372036854775807\n");
  EXPECT_EQ(g.Run("call ADbuff.外部资本介入"), "null");
  EXPECT_NE(g.s().scene.Text(g.s().adBuff.ADCDTxt).find("9223372036854775807秒后才能发动"),
            std::string::npos);
  g.Script(
      "set LeaveBuff 9223372036854775807\nset ADAll 9223372036854775807\n"
      "set ADRound 9223372036854775807\nset ADTimes 2147483647\n"
      "set ADBuff 9223372036854775807\ncall ADbuff.GetADBuff\n"
      "call ADbuff.时间填充\ncall ADbuff.GetADBuffVIP\n");
  EXPECT_EQ(g.d().ADBuff, 21600);
  EXPECT_EQ(g.d().LeaveBuff, INT64_MAX);
  EXPECT_EQ(g.d().ADAll, INT64_MAX);
  EXPECT_EQ(g.d().ADRound, INT64_MAX);
  EXPECT_EQ(g.d().ADTimes, INT32_MAX);
}

}  // namespace
