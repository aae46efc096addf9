/*
 * Pins the truth prices on both sides of the levels and stages where their rules change. A grid
 * price follows from the level alone, while an EX price also needs the record's stage. In both, a
 * cost of 0 means that there is no further level to buy at that point.
 */
#include "tables/truth_table.h"

#include <gtest/gtest.h>

namespace {

using progression::GridTruthPrice;
using progression::TruthExPrice;
using progression::TruthPrice;

TEST(TruthPrices, GridLevelsClimbByBlocksAndSwitchCrystalAtFifty) {
  struct Case {
    int level;
    double cost;
    int record;
  };
  // Level 10 costs 12 and not 11: the step into a block already uses the new block's rate. At 50
  // the price starts again from 1 in record 81.
  const Case cases[] = {{0, 1, 80},   {9, 10, 80},   {10, 12, 80}, {19, 30, 80},
                        {20, 33, 80}, {49, 150, 80}, {50, 1, 81},  {59, 10, 81},
                        {60, 12, 81}, {99, 150, 81}, {100, 0, 81}, {130, 0, 81}};
  for (const Case& c : cases) {
    const TruthPrice p = GridTruthPrice(c.level);
    EXPECT_EQ(p.cost, c.cost) << c.level;
    EXPECT_EQ(p.record, c.record) << c.level;
    EXPECT_EQ(p.level, c.level);
  }
  // Within each block of ten the price rises by 1, 2, 3, 4, 5 per level; every level up to the
  // maximum has a price.
  for (int level = 0; level < progression::kTruthMaxLv; ++level) {
    ASSERT_GT(GridTruthPrice(level).cost, 0) << level;
    // The step out of a block is skipped: from 9 to 10 it rises by the next block's 2, and from 49
    // to 50 it falls from 150 to 1.
    if (level % 10 == 9) continue;
    // The pattern repeats every 50 levels: 23 gives 2 + 1 = 3, and so does 73, as 7 % 5 is 2.
    EXPECT_EQ(GridTruthPrice(level + 1).cost - GridTruthPrice(level).cost, level / 10 % 5 + 1)
        << level;
  }
}

TEST(TruthPrices, ExTruthsByLevelAndStage) {
  struct Case {
    int id;
    int level;
    int stage;
    TruthExPrice price;
  };
  // Each price is {record, cost}. At a cap the record reads 80 even if the levels before it were
  // paid in 81, as EX 0 shows at 39 and 40.
  const Case cases[] = {
      {0, 0, 0, {80, 10}},     {0, 9, 0, {80, 100}},    {0, 10, 0, {80, 100}},
      {0, 19, 16, {80, 1000}}, {0, 20, 16, {80, 0}},    {0, 20, 17, {81, 100}},
      {0, 29, 17, {81, 1000}}, {0, 30, 17, {81, 1000}}, {0, 39, 17, {81, 10000}},
      {0, 40, 17, {80, 0}},    {1, 0, 0, {80, 100}},    {1, 9, 16, {80, 1000}},
      {1, 10, 16, {80, 0}},    {1, 10, 17, {81, 500}},  {1, 19, 17, {81, 5000}},
      {1, 20, 17, {80, 0}},    {2, 10, 17, {81, 500}},  {2, 20, 17, {80, 0}},
      {3, 0, 0, {80, 1000}},   {3, 4, 17, {80, 5000}},  {3, 5, 17, {80, 0}},
      {4, 5, 17, {80, 0}},     {5, 4, 0, {80, 5000}},   {5, 5, 17, {80, 0}},
      {5, 10, 17, {80, 0}},    {6, 9, 0, {80, 10000}},  {6, 10, 16, {80, 0}},
      {6, 10, 17, {81, 2000}}, {6, 20, 17, {80, 0}},    {7, 0, 17, {80, 0}},
      {-1, 0, 17, {80, 0}},
  };
  for (const Case& c : cases) {
    core::GameData d;
    d.GameStage = c.stage;
    // A negative id would become a huge index, so it is only passed to the price function.
    if (c.id >= 0) d.TruthEx[static_cast<size_t>(c.id)] = c.level;
    const TruthExPrice p = progression::真理EX升级数据(d, c.id);
    EXPECT_EQ(p, c.price) << "EX " << c.id << " Lv " << c.level << " stage " << c.stage << ": ("
                          << p.record << ", " << p.cost << ")";
  }
}

TEST(TruthPrices, ExTexts) {
  const char* names[] = {"维度能量", "维度空间", "维度运算", "高维空间",
                         "高维运算", "维度节能", "全能维度"};
  // The bound is kTruthExCount, so names needs an entry for each id below it.
  for (int id = 0; id < progression::kTruthExCount; ++id) {
    EXPECT_EQ(progression::真理EX数据文本(id).name, names[id]);
    EXPECT_FALSE(progression::真理EX数据文本(id).description.empty());
  }
  EXPECT_EQ(progression::真理EX数据文本(6).description, "每级使全局倍率+1%");
  EXPECT_EQ(progression::真理EX数据文本(7).name, "未命名");
  EXPECT_EQ(progression::真理EX数据文本(-3).description, "无描述");
}

}  // namespace
