/*
 * Compares the program tables (prices, caps, memory, texts, visibility) with written-out figures,
 * so a changed rule shows up as a differing number. A row usually starts from a fresh GameData,
 * sets a few levels in it and asks one table function for the result. The first half walks whole
 * tables of expected values; the second half picks limits, wrapped sums and ids outside the table.
 * Two levels run through it all: the cap in ExeLvMax, which selects the price and bounds most
 * memory figures, and the running level, which decides how many memory indices are added up.
 */
#include "tables/program_table.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string_view>
#include <vector>

namespace facilities {
namespace {

using core::GameData;
using Levels = std::vector<int32_t> GameData::*;

// [SECTION] Expected tables

struct Program {
  // Doubles as the argument of the table functions and as the index into ExeLvMax.
  int id;
  std::string_view name;
  int cap;
  // The entry at L pays for the step from cap L to L + 1, and 0 means that no step is on sale.
  // Program 1 asks 100 at 0, 90000 at 9 and 0 at 10, where its cap is reached.
  std::array<double, 12> price;         // by cap L = 0..11, without 集中算力
  // Differs from price in a single cell: program 0 at cap 1 costs 100000 here and 0 there. The
  // other programs repeat their figures, which pins down that 集中算力 leaves them alone.
  std::array<double, 12> priceYabou22;  // the same with 集中算力
};

// The cap belongs to the row because it cuts the memory figures off: program 5 under cap 2 holds
// 2, 4, 6 and then zeros. Programs 0 and 10 do not follow the cap: program 0 has 15 and 30 even at
// cap 0, and program 10 has a lone 5.
struct Memory {
  int id;
  int cap;
  // Index k is the step from running level k to k + 1, so an index equal to the cap still has a
  // figure although it lies one step beyond the cap.
  std::array<int, 12> byIndex;  // 内存消耗 of level indices 0..11
};

struct Description {
  int id;
  std::string_view plain;
  // Equals plain except for programs 1 to 4 and 11, where a second line states the raised rate of
  // 13%.
  std::string_view withAssist3;
};

// The level is 2 rather than 1 so that a per-level gain can be told from a flat one.
struct Contributor {
  Levels field;
  int index;
  // An empty state gives 5, so 7 means one per level, 9 two and 11 three. ScienceYabou[22] gives
  // 10, a flat 5. BuildLv[12] gives 6 by adding 20 % to the base. TruthEx[4] stays at 5 because 10
  // % of 5 is lost when the result is cut to a whole number; ScienceBit[10] and ScienceSi[89] stay
  // there because each needs the other.
  int memoryMax;  // with this one level at 2 and nothing else
};

// The member pointer lets one row type set a level in different vectors of GameData. The index
// must exist in that vector, since the tests write through it without a range check.
struct Level {
  Levels field;
  int index;
  int value;
};

struct Combination {
  std::string_view what;
  std::vector<Level> levels;
  // Flat gains are summed first, then the percentages are summed and applied once, and the
  // fraction is dropped. In the 33 case 5 + 15 + 8 + 5 = 33, and 10 % + 5 % make 37.95, so 37. In
  // the late game the flat part is 94 and the percentages reach 50 %, which gives 141.
  int memoryMax;
};

// clang-format off
// Program, name, cap, price from caps L = 0..11 without and with 集中算力 (ScienceYabou[22]).
const Program kPrograms[] = {
    {0, "元数据生成", 2,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 100000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {1, "采集辅助", 10,
     {100, 10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000, 0, 0},
     {100, 10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000, 0, 0}},
    {2, "冶练辅助", 10,
     {100, 10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000, 0, 0},
     {100, 10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000, 0, 0}},
    {3, "加工辅助", 10,
     {100, 10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000, 0, 0},
     {100, 10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000, 0, 0}},
    {4, "演算辅助", 10,
     {100, 10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000, 0, 0},
     {100, 10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000, 0, 0}},
    {5, "省电模式", 10,
     {30000, 60000, 90000, 120000, 150000, 180000, 210000, 240000, 270000, 300000, 0, 0},
     {30000, 60000, 90000, 120000, 150000, 180000, 210000, 240000, 270000, 300000, 0, 0}},
    {6, "超频采集", 5,
     {0, 50000, 100000, 150000, 200000, 0, 0, 0, 0, 0, 0, 0},
     {0, 50000, 100000, 150000, 200000, 0, 0, 0, 0, 0, 0, 0}},
    {7, "超频冶练", 5,
     {0, 50000, 100000, 150000, 200000, 0, 0, 0, 0, 0, 0, 0},
     {0, 50000, 100000, 150000, 200000, 0, 0, 0, 0, 0, 0, 0}},
    {8, "超频加工", 5,
     {0, 50000, 100000, 150000, 200000, 0, 0, 0, 0, 0, 0, 0},
     {0, 50000, 100000, 150000, 200000, 0, 0, 0, 0, 0, 0, 0}},
    {9, "超频演算", 5,
     {0, 50000, 100000, 150000, 200000, 0, 0, 0, 0, 0, 0, 0},
     {0, 50000, 100000, 150000, 200000, 0, 0, 0, 0, 0, 0, 0}},
    {10, "气相沉积", 1,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {11, "畜牧辅助", 10,
     {100, 10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000, 0, 0},
     {100, 10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000, 0, 0}},
    {12, "超频畜牧", 5,
     {0, 50000, 100000, 150000, 200000, 0, 0, 0, 0, 0, 0, 0},
     {0, 50000, 100000, 150000, 200000, 0, 0, 0, 0, 0, 0, 0}},
    {13, "大贤者", 5,
     {100000, 200000, 300000, 400000, 500000, 0, 0, 0, 0, 0, 0, 0},
     {100000, 200000, 300000, 400000, 500000, 0, 0, 0, 0, 0, 0, 0}},
};

// Program, cap, memory of level indices k = 0..11 under that cap.
const Memory kMemory[] = {
    {0, 0, {15, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {0, 2, {15, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {1, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {1, 2, {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {1, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}},
    {2, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {2, 2, {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {2, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}},
    {3, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {3, 2, {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {3, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}},
    {4, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {4, 2, {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {4, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}},
    {5, 0, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {5, 2, {2, 4, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {5, 10, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 0}},
    {6, 0, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {6, 2, {3, 6, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {6, 5, {3, 6, 9, 12, 15, 18, 0, 0, 0, 0, 0, 0}},
    {7, 0, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {7, 2, {3, 6, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {7, 5, {3, 6, 9, 12, 15, 18, 0, 0, 0, 0, 0, 0}},
    {8, 0, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {8, 2, {3, 6, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {8, 5, {3, 6, 9, 12, 15, 18, 0, 0, 0, 0, 0, 0}},
    {9, 0, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {9, 2, {3, 6, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {9, 5, {3, 6, 9, 12, 15, 18, 0, 0, 0, 0, 0, 0}},
    {10, 0, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {10, 1, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {10, 2, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {11, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {11, 2, {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {11, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}},
    {12, 0, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {12, 2, {3, 6, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {12, 5, {3, 6, 9, 12, 15, 18, 0, 0, 0, 0, 0, 0}},
    {13, 0, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {13, 2, {3, 6, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {13, 5, {3, 6, 9, 12, 15, 18, 0, 0, 0, 0, 0, 0}},
};

// Program, description, description with 辅助性能 (ScienceBit[13]) at 3.
const Description kDescriptions[] = {
    {0,
     "每级使位元产量+1，消耗内存会随等级大幅度增加（需要升级野望.集中算力才能提升等级上限）",
     "每级使位元产量+1，消耗内存会随等级大幅度增加（需要升级野望.集中算力才能提升等级上限）"},
    {1,
     "所有采集器效率+10%，每级增加1内存消耗，上限10级，效果与设施等级与科技树升级效果叠乘，程序中同种类增益效果叠加",
     "所有采集器效率+10%，每级增加1内存消耗，上限10级，效果与设施等级与科技树升级效果叠乘，程序中同种类增益效果叠加\n由于辅助性能效果，提升率变为13%"},
    {2,
     "所有冶练厂效率+10%，每级增加1内存消耗，上限10级，效果与设施等级与科技树升级效果叠乘，程序中同种类增益效果叠加",
     "所有冶练厂效率+10%，每级增加1内存消耗，上限10级，效果与设施等级与科技树升级效果叠乘，程序中同种类增益效果叠加\n由于辅助性能效果，提升率变为13%"},
    {3,
     "所有加工厂效率+10%，每级增加1内存消耗，上限10级，效果与设施等级与科技树升级效果叠乘，程序中同种类增益效果叠加",
     "所有加工厂效率+10%，每级增加1内存消耗，上限10级，效果与设施等级与科技树升级效果叠乘，程序中同种类增益效果叠加\n由于辅助性能效果，提升率变为13%"},
    {4,
     "所有演算室效率+10%，每级增加1内存消耗，上限10级，效果与设施等级与科技树升级效果叠乘，程序中同种类增益效果叠加",
     "所有演算室效率+10%，每级增加1内存消耗，上限10级，效果与设施等级与科技树升级效果叠乘，程序中同种类增益效果叠加\n由于辅助性能效果，提升率变为13%"},
    {5,
     "生产X电力，每级增加2内存消耗，X=消耗的内存，上限10级",
     "生产X电力，每级增加2内存消耗，X=消耗的内存，上限10级"},
    {6,
     "编号小于等于本项目等级的采集器，效率和耗电都变成2倍（独立乘区），每级增加3内存消耗，上限5级",
     "编号小于等于本项目等级的采集器，效率和耗电都变成2倍（独立乘区），每级增加3内存消耗，上限5级"},
    {7,
     "编号小于等于本项目等级的冶炼厂，效率和耗电都变成2倍（独立乘区），每级增加3内存消耗，上限5级",
     "编号小于等于本项目等级的冶炼厂，效率和耗电都变成2倍（独立乘区），每级增加3内存消耗，上限5级"},
    {8,
     "编号小于等于本项目等级的加工厂，效率和耗电都变成2倍（独立乘区），每级增加3内存消耗，上限5级",
     "编号小于等于本项目等级的加工厂，效率和耗电都变成2倍（独立乘区），每级增加3内存消耗，上限5级"},
    {9,
     "编号小于等于本项目等级的演算室，效率和耗电都变成2倍（独立乘区），每级增加3内存消耗，上限5级",
     "编号小于等于本项目等级的演算室，效率和耗电都变成2倍（独立乘区），每级增加3内存消耗，上限5级"},
    {10,
     "消耗甲烷生产石墨烯时，同时能生产消耗甲烷量2倍的氢气",
     "消耗甲烷生产石墨烯时，同时能生产消耗甲烷量2倍的氢气"},
    {11,
     "所有牧场效率+10%，每级增加1内存消耗，上限10级，效果与设施等级与科技树升级效果叠乘，程序中同种类增益效果叠加",
     "所有牧场效率+10%，每级增加1内存消耗，上限10级，效果与设施等级与科技树升级效果叠乘，程序中同种类增益效果叠加\n由于辅助性能效果，提升率变为13%"},
    {12,
     "编号小于等于本项目等级的牧场，效率和耗电都变成2倍（独立乘区），每级增加3内存消耗，上限5级\n（在古代，二足兽们好像把这个叫做加班）",
     "编号小于等于本项目等级的牧场，效率和耗电都变成2倍（独立乘区），每级增加3内存消耗，上限5级\n（在古代，二足兽们好像把这个叫做加班）"},
    {13,
     "全局倍率+2%，上限5级\n（全局倍率与其他效果叠乘，但是所有全局倍率相关效果数值叠加）",
     "全局倍率+2%，上限5级\n（全局倍率与其他效果叠乘，但是所有全局倍率相关效果数值叠加）"},
};

// One contributor at level 2: field, index, MemoryMax.
const Contributor kContributors[] = {
    {&GameData::ScienceSi, 45, 7},
    {&GameData::ScienceSi, 46, 7},
    {&GameData::ScienceSi, 47, 7},
    {&GameData::ScienceSi, 48, 7},
    {&GameData::ScienceBit, 6, 7},
    {&GameData::ScienceYabou, 16, 9},
    {&GameData::ScienceSi, 59, 7},
    {&GameData::ScienceHuman, 10, 7},
    {&GameData::ScienceSi, 86, 7},
    {&GameData::ScienceSi, 54, 9},
    {&GameData::ScienceSi1, 2, 9},
    {&GameData::TruthEx, 2, 7},
    {&GameData::ScienceHuman, 39, 9},
    {&GameData::ScienceSi1, 33, 11},
    {&GameData::ScienceYabou, 22, 10},
    {&GameData::BuildLv, 10, 11},
    {&GameData::BuildLv, 18, 7},
    {&GameData::BuildLv, 12, 6},
    {&GameData::TruthEx, 4, 5},
    {&GameData::ScienceBit, 10, 5},
    {&GameData::ScienceSi, 89, 5},
};

// What, levels set (field, index, level), MemoryMax.
const Combination kCombinations[] = {
    {"Bit 10 counts once 大数据 is owned",
     {{&GameData::ScienceBit, 10, 3}, {&GameData::ScienceSi, 89, 1}},
     11},
    {"33 before the percentage, +15 %",
     {{&GameData::BuildLv, 10, 5}, {&GameData::BuildLv, 12, 1}, {&GameData::ScienceSi, 86, 8}, {&GameData::ScienceYabou, 22, 1}, {&GameData::TruthEx, 4, 1}},
     37},
    {"集中算力 adds 5 at any level",
     {{&GameData::ScienceYabou, 22, 4}},
     10},
    {"late game",
     {{&GameData::BuildLv, 10, 5}, {&GameData::BuildLv, 12, 4}, {&GameData::BuildLv, 18, 5}, {&GameData::ScienceBit, 6, 3}, {&GameData::ScienceBit, 10, 2}, {&GameData::ScienceHuman, 10, 3}, {&GameData::ScienceHuman, 39, 3}, {&GameData::ScienceSi, 45, 3}, {&GameData::ScienceSi, 46, 3}, {&GameData::ScienceSi, 47, 3}, {&GameData::ScienceSi, 48, 3}, {&GameData::ScienceSi, 54, 3}, {&GameData::ScienceSi, 59, 3}, {&GameData::ScienceSi, 86, 3}, {&GameData::ScienceSi, 89, 1}, {&GameData::ScienceSi1, 2, 3}, {&GameData::ScienceSi1, 33, 3}, {&GameData::ScienceYabou, 16, 3}, {&GameData::ScienceYabou, 22, 1}, {&GameData::TruthEx, 2, 3}, {&GameData::TruthEx, 4, 2}},
     141},
};
// clang-format on

// [SECTION] Table walks

TEST(ProgramTable, PriceOfEveryCapLevel) {
  // Stops the test if a program was added without a row here; otherwise the loop would pass
  // without looking at the new one.
  ASSERT_EQ(std::size(kPrograms), static_cast<std::size_t>(kProgramCount));
  for (const Program& p : kPrograms) {
    for (int yabou22 = 0; yabou22 <= 1; ++yabou22) {
      // Runs on past the caps of the programs, so a rule that goes on charging above a cap is
      // caught too.
      for (int L = 0; L < 12; ++L) {
        SCOPED_TRACE(testing::Message()
                     << "program " << p.id << ", cap " << L << ", 集中算力 " << yabou22);
        GameData d;
        d.ScienceYabou[22] = yabou22;
        d.ExeLvMax[p.id] = L;
        const double price = yabou22 ? p.priceYabou22[L] : p.price[L];
        // Compares the whole record, so members not named here must keep their defaults. Item1 is
        // 9998 even where the price is 0, so the item cannot be used to tell whether a step is for
        // sale.
        EXPECT_EQ(程序升级数据(d, p.id), (ProgramUpgrade{.Item1 = 9998, .Amount1 = price}));
      }
    }
  }
}

// The cap column and the price rule agree: the highest cap is where buying stops for good.
TEST(ProgramTable, CapsAreWherePricesEnd) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.id);
    EXPECT_EQ(ProgramCap(p.id), p.cap);
    // Reads the column with 集中算力 because that one holds the last price of program 0. Without it
    // program 0 already stops at cap 1, one below the 2 that ProgramCap reports.
    for (int L = p.cap; L < 12; ++L) EXPECT_EQ(p.priceYabou22[L], 0) << L;
  }
}

TEST(ProgramTable, MemoryOfEveryLevelIndex) {
  for (const Memory& m : kMemory) {
    SCOPED_TRACE(testing::Message() << "program " << m.id << ", cap " << m.cap);
    GameData d;
    d.ExeLvMax[m.id] = m.cap;
    // An index below zero must give 0 rather than follow the rising pattern backwards.
    EXPECT_EQ(内存消耗(d, m.id, -1), 0);
    // Running sum of the indices passed so far, kept here as a second way to reach the result of
    // ProgramMemoryAt.
    int occupied = 0;
    for (int k = 0; k < 12; ++k) {
      EXPECT_EQ(内存消耗(d, m.id, k), m.byIndex[k]) << "index " << k;
      // Must come before the addition: running level k occupies indices 0 to k - 1. For program 5
      // under cap 2 the levels 0 to 4 expect 0, 2, 6, 12 and 12.
      EXPECT_EQ(ProgramMemoryAt(d, m.id, k), occupied) << "running level " << k;
      occupied += m.byIndex[k];
    }
  }
}

TEST(ProgramTable, NamesAndDescriptions) {
  ASSERT_EQ(std::size(kDescriptions), static_cast<std::size_t>(kProgramCount));
  GameData assist3;
  // One level of this science is worth one point here: the 10% of the assists becomes 13% at 3.
  assist3.ScienceBit[13] = 3;
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.id);
    // Names are read from an empty state, while descriptions are read from two states because the
    // science can lengthen them.
    EXPECT_EQ(程序数据文本(GameData{}, p.id).Name, p.name);
  }
  for (const Description& want : kDescriptions) {
    SCOPED_TRACE(want.id);
    EXPECT_EQ(程序数据文本(GameData{}, want.id).Description, want.plain);
    EXPECT_EQ(程序数据文本(assist3, want.id).Description, want.withAssist3);
  }
}

TEST(ProgramTable, EachMemoryContributorAlone) {
  // Fixes the base that the figures in the contributor table are built on. If it moves, those rows
  // fail as well.
  EXPECT_EQ(MemoryMaxOf(GameData{}), 5);
  for (const Contributor& c : kContributors) {
    SCOPED_TRACE(c.index);
    // A state kept across rows would add up the earlier contributors and hide which one is wrong.
    GameData d;
    (d.*c.field)[c.index] = 2;
    EXPECT_EQ(MemoryMaxOf(d), c.memoryMax);
  }
}

TEST(ProgramTable, MemoryCapacityOfCombinedStates) {
  for (const Combination& c : kCombinations) {
    SCOPED_TRACE(c.what);
    GameData d;
    // Fields not listed stay at their defaults, so a row has to name everything that its total
    // contains.
    for (const Level& l : c.levels) (d.*l.field)[l.index] = l.value;
    EXPECT_EQ(MemoryMaxOf(d), c.memoryMax);
  }
}

// [SECTION] Edge cases

struct PriceCase {
  std::string_view what;
  int id;
  int cap;
  int yabou22;
  double price;
};

// Picks the cells next to a change of rule. Program 6 costs nothing at cap 0 because that step is
// not sold, while program 1 starts with a price of 100 there. Program 0 is on sale at cap 1 alone,
// and just with 集中算力.
const PriceCase kPriceCases[] = {
    {"a new 采集辅助", 1, 0, 0, 100},
    {"采集辅助 1 to 2", 1, 1, 0, 10000},
    {"采集辅助 9 to 10", 1, 9, 0, 90000},
    {"采集辅助 at 10 is full", 1, 10, 0, 0},
    {"元数据生成 at 1 without 集中算力 is full", 0, 1, 0, 0},
    {"元数据生成 at 1 with 集中算力", 0, 1, 1, 100000},
    {"元数据生成 at 2 is full again", 0, 2, 1, 0},
    {"超频采集 at 0 cannot be bought", 6, 0, 0, 0},
    {"超频采集 at 1", 6, 1, 0, 50000},
    {"超频畜牧 at 4", 12, 4, 0, 200000},
    {"超频演算 stops at 5", 9, 5, 0, 0},
    {"气相沉积 never has a price", 10, 0, 1, 0},
    {"省电模式 9 to 10", 5, 9, 0, 300000},
};

TEST(ProgramTable, PriceEdgeCases) {
  for (const PriceCase& c : kPriceCases) {
    SCOPED_TRACE(c.what);
    GameData d;
    d.ExeLvMax[c.id] = c.cap;
    d.ScienceYabou[22] = c.yabou22;
    // Looks at the amount alone; the item is compared in the full walk over the table.
    EXPECT_EQ(程序升级数据(d, c.id).Amount1, c.price);
  }
}

struct MemoryCase {
  std::string_view what;
  int id;
  int cap;
  int running;
  // The sum of the indices below running, as far as the cap lets them count.
  int occupied;
};

// A running level may lie above its cap, and then the cap bounds the sum: 采集辅助 at 5 under a cap of
// 2 holds 1 + 2 + 3 = 6, and under a cap of 10 it can never pass 1 + ... + 11 = 66. 元数据生成 has just
// two indices and no such bound, so 15 + 30 = 45 holds under a cap of 1 and at INT_MAX alike. A
// cap of -1 shuts out index 0 as well.
const MemoryCase kMemoryCases[] = {
    {"省电模式 at 3", 5, 10, 3, 12},
    {"省电模式 at 2 frees 6", 5, 10, 2, 6},
    {"元数据生成 at 2", 0, 2, 2, 45},
    {"元数据生成 at 2 above a cap of 1", 0, 1, 2, 45},
    {"采集辅助 at 5 above a cap of 2 counts indices up to the cap", 1, 2, 5, 6},
    {"超频采集 at 5", 6, 5, 5, 45},
    {"大贤者 at 5", 13, 5, 5, 45},
    {"气相沉积 at 1", 10, 1, 1, 5},
    {"nothing running", 3, 10, 0, 0},
    {"a negative cap holds no memory", 1, -1, 5, 0},
    {"a negative running level holds none", 1, 10, -5, 0},
    {"元数据生成 at the 32-bit top", 0, 2, INT_MAX, 45},
    // Saved extremes: the 32-bit running sum of 2^31 − 1 indices, wrapped as the game's integers
    // wrap. 采集辅助: 1 + 2 + ... + (2^31 − 1) = 2^61 − 2^30, which wraps to −2^30.
    {"采集辅助 at the 32-bit top", 1, INT_MAX, INT_MAX, -(1 << 30)},
    // 超频采集 holds three times as much: −3 · 2^30 wraps to 2^30.
    {"超频采集 at the 32-bit top", 6, INT_MAX, INT_MAX, 1 << 30},
    {"采集辅助 at the top under a cap of 10", 1, 10, INT_MAX, 66},
};

TEST(ProgramTable, MemoryEdgeCases) {
  for (const MemoryCase& c : kMemoryCases) {
    SCOPED_TRACE(c.what);
    GameData d;
    d.ExeLvMax[c.id] = c.cap;
    EXPECT_EQ(ProgramMemoryAt(d, c.id, c.running), c.occupied);
  }
}

// Raising 采集辅助 from running level 1 needs 2 free memory.
TEST(ProgramTable, NextLevelOfAnAssistNeedsItsIndexPlusOne) {
  GameData d;
  // With the cap at 2 the three lookups below fall under the cap, on it and just above it.
  d.ExeLvMax[1] = 2;
  EXPECT_EQ(内存消耗(d, 1, 1), 2);
  EXPECT_EQ(内存消耗(d, 1, 2), 3);  // the index at the cap still has its memory
  EXPECT_EQ(内存消耗(d, 1, 3), 0);
}

struct ListedCase {
  std::string_view what;
  int id;
  std::vector<Level> levels;
  bool listed;
};

// The levels of 超频程序 are thresholds, one higher for each program from 6 to 9, so each is tried at
// its threshold and the later ones also one below. Program 12 needs two conditions, level 5 and
// ScienceSi[76], and is tried with either missing. The row for id 14 sets the science that lists
// 13, to show that an id beyond the table does not inherit it.
const ListedCase kListedCases[] = {
    {"采集辅助 always", 1, {}, true},
    {"省电模式 always", 5, {}, true},
    {"超频采集 with 超频程序 1", 6, {{&GameData::ScienceBit, 7, 1}}, true},
    {"超频采集 without 超频程序", 6, {}, false},
    {"超频冶练 with 超频程序 1", 7, {{&GameData::ScienceBit, 7, 1}}, false},
    {"超频冶练 with 超频程序 2", 7, {{&GameData::ScienceBit, 7, 2}}, true},
    {"超频加工 with 超频程序 2", 8, {{&GameData::ScienceBit, 7, 2}}, false},
    {"超频加工 with 超频程序 3", 8, {{&GameData::ScienceBit, 7, 3}}, true},
    {"超频演算 with 超频程序 3", 9, {{&GameData::ScienceBit, 7, 3}}, false},
    {"超频演算 with 超频程序 4", 9, {{&GameData::ScienceBit, 7, 4}}, true},
    {"气相沉积 with 氢键回收", 10, {{&GameData::ScienceSi, 67, 1}}, true},
    {"气相沉积 without", 10, {}, false},
    {"畜牧辅助 with 程序猿", 11, {{&GameData::ScienceHuman, 10, 1}}, true},
    {"畜牧辅助 without", 11, {}, false},
    {"超频畜牧 with 超频程序 5 only", 12, {{&GameData::ScienceBit, 7, 5}}, false},
    {"超频畜牧 with 超频程序 4 and ScienceSi[76]",
     12,
     {{&GameData::ScienceBit, 7, 4}, {&GameData::ScienceSi, 76, 1}},
     false},
    {"超频畜牧 with ScienceSi[76] only", 12, {{&GameData::ScienceSi, 76, 1}}, false},
    {"超频畜牧 with both",
     12,
     {{&GameData::ScienceBit, 7, 5}, {&GameData::ScienceSi, 76, 1}},
     true},
    {"大贤者 with 大数据", 13, {{&GameData::ScienceSi, 89, 1}}, true},
    {"大贤者 without", 13, {}, false},
    {"outside the table", 14, {{&GameData::ScienceSi, 89, 1}}, false},
};

TEST(ProgramTable, ListedPrograms) {
  for (const ListedCase& c : kListedCases) {
    SCOPED_TRACE(c.what);
    GameData d;
    for (const Level& l : c.levels) (d.*l.field)[l.index] = l.value;
    EXPECT_EQ(ProgramVisible(d, c.id), c.listed);
  }
}

struct CostCase {
  std::string_view what;
  int id;
  int cap;
  int64_t bit;
  bool ok;
};

// Having exactly the price is enough. A price of 0 also passes with no Bit at all, so a true
// result does not mean that a level can be bought: program 6 at cap 0 passes although that step is
// not on sale. Id 100 fails even with a million.
const CostCase kCostCases[] = {
    {"exactly enough", 1, 0, 100, true},
    {"one short", 1, 0, 99, false},
    {"cap 1 to 2", 1, 1, 10000, true},
    {"cap 1 to 2 one short", 1, 1, 9999, false},
    {"no price asks for nothing", 6, 0, 0, true},
    {"outside the table", 100, 0, 1000000, false},
};

TEST(ProgramTable, CostOK) {
  for (const CostCase& c : kCostCases) {
    SCOPED_TRACE(c.what);
    GameData d;
    // Id 100 must not be used as an index here; its row runs with no cap written.
    if (c.id < 50) d.ExeLvMax[c.id] = c.cap;
    d.Bit = c.bit;
    EXPECT_EQ(ProgramCostOK(d, c.id), c.ok);
  }
}

TEST(ProgramTable, IdsOutsideTheTable) {
  GameData d;
  // Together with cap 1 this is the state in which program 0 costs 100000, so an unknown id that
  // fell through to that rule would show a price.
  d.ScienceYabou[22] = 1;
  for (int id : {14, 49, 99, -1}) {
    SCOPED_TRACE(id);
    // An id of -1 is a valid argument for the lookup but not an index into the vector.
    if (id >= 0) d.ExeLvMax[id] = 1;
    // These ids, -1 included, still name item 9998 but carry no amount, unlike 100 and 150 below,
    // which give a default record.
    EXPECT_EQ(程序升级数据(d, id), (ProgramUpgrade{.Item1 = 9998}));
  }
  for (int id : {100, 150}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(程序升级数据(d, id), ProgramUpgrade{});
  }
  // One id below the table, the first one after it and one further out share the same fallback
  // texts, no memory and a cap of 0.
  for (int id : {-1, 14, 100}) {
    SCOPED_TRACE(id);
    const ProgramText text = 程序数据文本(d, id);
    EXPECT_EQ(text.Name, "未命名");
    EXPECT_EQ(text.Description, "无描述");
    EXPECT_EQ(内存消耗(d, id, 0), 0);
    EXPECT_EQ(ProgramCap(id), 0);
  }
}

}  // namespace
}  // namespace facilities
