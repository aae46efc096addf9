/*
 * Holds the compile-time tables of four science trees and answers what the next level of a science
 * costs, whether it is unlocked, what its tooltip says and where its level is stored. An ID
 * selects its row by position, which gives the prerequisite, the maximum and a cost rule; the
 * current level, read from GameData, then picks one step of that rule and is put into that step's
 * two linear terms. Tooltip texts sit in separate arrays in the same order as the rows. Since
 * nothing searches by ID at run time, static_asserts check order, prerequisites, shape counts and
 * notes, and a bad table edit stops the build. The only state involved is the GameData passed in,
 * and ScienceLevelPtr is the one function here that hands out write access to it.
 */
#include "tables/science_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

// [SECTION] Cost rules
// [SECTION] Rows
// [SECTION] Si tree
// [SECTION] Human tree
// [SECTION] Bit tree
// [SECTION] Yabou tree
// [SECTION] Table checks
// [SECTION] Descriptions
// [SECTION] Lookups

namespace progression {
namespace {

// [SECTION] Cost rules

// One cost item whose amount follows the current level L: PerLv × L + Base. Item 0 is no cost.
struct CostTerm {
  // Item and amount go together: a term left at its defaults is item 0 with amount 0 at any level.
  // That is how a step with one cost item fills its second term.
  int Item = 0;
  double PerLv = 0;
  double Base = 0;

  // The argument is the level already reached, so the result is the price of going from there to
  // the next one. A slope of 5 with base 0 gives 15 at level 3. The slope is a double, so the
  // product is formed in floating point and not in 32-bit integers.
  constexpr double At(int level) const { return PerLv * level + Base; }
};

// The cost in force from level FromLv until the next step's FromLv.
struct CostStep {
  // Compared with the current level, not the level being bought: a step with FromLv 5 first prices
  // the raise from 5 to 6.
  int FromLv = 0;
  // Both terms are charged for the same level. They may name different items from one step to the
  // next, as science 2 moves from item 1002 to item 2002 at level 5.
  CostTerm First{};
  CostTerm Second{};
};

// The five shapes a science's price takes (the flat Bit row counted with the blocks). Evaluation
// does not look at the shape; it records how a row was written, for the table checks.
enum class CostShape : std::uint8_t {
  kProportional,  // k·(L+1) of one item, optionally plus m·(L+1) of a second
  kEntryLinear,   // an entry price for level 0→1, then terms linear in L
  kSingle,        // one fixed price; the science has one level
  kPerLevel,      // a fixed price of its own at each level
  kBlocks,        // linear pieces over blocks of levels
  kFlat,          // the same price at every level
};

// The theory price fills all five steps, and the longest per-level list has three. The steps live
// in a fixed array, so a rule with more pieces needs this number raised first; until then the
// static_asserts in PerLevel and Blocks reject it.
inline constexpr int kMaxCostSteps = 5;

// A price as a piecewise linear function of the level. Whatever the shape, it is stored as steps,
// so StepAt and CostTerm::At are enough to evaluate it. The shape builders below fill Count and
// Steps together, and a hand-written rule has to keep the two in agreement.
struct CostRule {
  // Changing the shape of a row does not change its price, but it does change the totals that
  // CountShape is asserted against and the checks LevelsCovered applies to the row.
  CostShape Shape = CostShape::kSingle;
  int Count = 0;  // steps in use, ascending FromLv, the first at level 0
  // Entries from Count onward stay at their defaults, with FromLv 0 and no cost. They look like
  // valid steps for any level from 0 up, so a reader must stop at Count.
  std::array<CostStep, kMaxCostSteps> Steps{};
};

// Amount builders, named after how the price tables write them.
constexpr CostTerm Fixed(int item, double a) { return {item, 0, a}; }  // a
// Gives 0 at level 0, which would make the first level free. The rows therefore use it in steps
// that begin at level 1 or later, behind a fixed entry price.
constexpr CostTerm PerL(int item, double b) { return {item, b, 0}; }   // b·L
// Slope and base are both k, so the first level already costs k: with k = 20 the levels 0, 1 and 2
// cost 20, 40 and 60.
constexpr CostTerm PerL1(int item, double k) { return {item, k, k}; }  // k·(L+1)
// Lets a later block start counting afresh. With k = 5 and off = 4, as in science 2 from level 5,
// the amount is 5 × 5 − 20 = 5 at level 5 and 5 × 9 − 20 = 25 at level 9. At level 4 it would be 0
// and below that negative, so the step has to begin above off.
constexpr CostTerm PerLMinus(int item, double k, int off) {            // k·(L−off)
  return {item, k, -k * off};
}
// The base is usually negative here, because it shifts a steeper line down to where its block
// begins. Linear(9998, 20000, -80000) gives 120000 at level 10; below level 4 it would be
// negative, which the block's FromLv of 10 keeps out of reach.
constexpr CostTerm Linear(int item, double a, double c) { return {item, a, c}; }  // a·L + c

// Two terms of the same step; the second is optional.
struct CostPair {
  // Exists so that a row can write one or two costs in braces. A pair with a single term leaves
  // Second at item 0, which means no second cost.
  CostTerm First{};
  CostTerm Second{};
};

// One level's price in a per-level list.
struct LevelCost {
  // These are plain amounts without a slope, because the position in the list already fixes the
  // level. The second item and amount may be left out, as in most lists, and then count as no
  // cost.
  int Item = 0;
  double Num = 0;
  int Item2 = 0;
  double Num2 = 0;
};

// One step covers all levels. Science 54, with 20 of item 2009 and 2 of item 3004, costs 60 and 6
// at level 2. Without a second item the defaults build a term of item 0 and slope 0, so no
// separate case is needed.
constexpr CostRule Proportional(int item, double k, int item2 = 0, double m = 0) {
  return {CostShape::kProportional, 1, {{{0, PerL1(item, k), PerL1(item2, m)}}}};
}

// The second step starts at level 1, so the entry price applies to the first level alone. Science
// 12 costs 10 of item 2001 at level 0; at level 1 it costs 25 of item 2001 plus 2 of item 2004,
// and at level 4 it costs 100 plus 5. The two pairs are independent: science 135 enters with items
// 1019 and 1020 and then continues with item 1022 only.
constexpr CostRule EntryLinear(CostPair entry, CostPair later) {
  return {CostShape::kEntryLinear,
          2,
          {{{0, entry.First, entry.Second}, {1, later.First, later.Second}}}};
}

// The amount does not depend on the level, so the rule itself would quote the same price again at
// level 1. What ends the purchases is the row's Max, which LevelsCovered requires to be 1 for this
// shape.
constexpr CostRule Single(int item, double a, int item2 = 0, double b = 0) {
  return {CostShape::kSingle, 1, {{{0, Fixed(item, a), Fixed(item2, b)}}}};
}

// Stored exactly like a one-item Single, but kept as its own shape because the science may have
// several levels. Science 8007 costs 50000 of item 9998 at each of its five levels.
constexpr CostRule Flat(int item, double a) {
  return {CostShape::kFlat, 1, {{{0, Fixed(item, a), {}}}}};
}

// Turns a braced list into one step per level. The array reference lets the compiler deduce N from
// the row itself, so the step count cannot differ from the number of prices written.
template <std::size_t N>
constexpr CostRule PerLevel(const LevelCost (&levels)[N]) {
  // The loop below writes N entries into an array of kMaxCostSteps, so a longer list has to fail
  // here.
  static_assert(N >= 1 && N <= kMaxCostSteps);
  CostRule r{CostShape::kPerLevel, static_cast<int>(N), {}};
  for (std::size_t i = 0; i < N; ++i) {
    // The list index serves as FromLv, so StepAt finds entry i exactly at level i. For science 6
    // the list {2001, 3}, {3001, 2}, {2005, 3} makes the raise from level 1 to 2 cost 2 of item
    // 3001. Beyond the list the last price would go on applying, which is why LevelsCovered
    // compares the list length with Max.
    r.Steps[i] = {static_cast<int>(i), Fixed(levels[i].Item, levels[i].Num),
                  Fixed(levels[i].Item2, levels[i].Num2)};
  }
  return r;
}

// Takes the steps as written and does not sort them. The caller must list them by ascending FromLv
// and start at 0: StepAt stops at the first step that lies above the level, so a step out of order
// could hide the ones after it.
template <std::size_t N>
constexpr CostRule Blocks(const CostStep (&steps)[N]) {
  static_assert(N >= 1 && N <= kMaxCostSteps);
  CostRule r{CostShape::kBlocks, static_cast<int>(N), {}};
  // Copied one by one because the source has N entries and the target always has kMaxCostSteps;
  // the remainder keeps its defaults.
  for (std::size_t i = 0; i < N; ++i) r.Steps[i] = steps[i];
  return r;
}

// The step in force at level L; levels below 0 (only a damaged save has them) take the first.
constexpr const CostStep& StepAt(const CostRule& rule, int level) {
  // Starting on step 0 and moving only while the next step has begun means that a negative level
  // stays on step 0. The Count test comes first because the unused steps have FromLv 0 and would
  // otherwise be walked onto. For the theory price with FromLv 0, 1, 10, 20 and 30, level 15
  // advances twice and stops before 20, which gives 20000 × 15 − 80000 = 220000.
  int k = 0;
  while (k + 1 < rule.Count && rule.Steps[static_cast<std::size_t>(k) + 1].FromLv <= level) ++k;
  // Refers into the rule that was passed in, so the rule has to outlive the result. 科学数据 passes
  // rules from the constexpr tables, which last for the whole program.
  return rule.Steps[static_cast<std::size_t>(k)];
}

// 8001 and the theories priced like it; 8005 and 8008.
// clang-format off
constexpr CostRule kTheoryCost = Blocks({{0, Fixed(9998, 1000)}, {1, PerL(9998, 10000)}, {10, Linear(9998, 20000, -80000)}, {20, Linear(9998, 30000, -270000)}, {30, Linear(9998, 40000, -560000)}});
// The first ten levels cost 50000 up to 500000. At level 10 the second line takes over with 200000
// × 10 − 800000 = 1200000, and at level 19, the last one priced for a maximum of 20, it reaches
// 3000000.
constexpr CostRule kResistanceCost = Blocks({{0, PerL1(9998, 50000)}, {10, Linear(9998, 200000, -800000)}});
// clang-format on

// [SECTION] Rows

struct ScienceDef {
  // The position in the array already determines the ID. It is written out all the same so that
  // Consecutive and SameIds can detect a row that was inserted, dropped or moved.
  int ID = 0;
  std::string_view Name{};
  int Pre = 0;           // prerequisite science; 0 for the roots, which are always unlocked
  int Stage = 0;         // GameStage the science also needs; 0 = none
  bool OwnRule = false;  // 9013: unlocked at its maximum or while below the prerequisite's level
  // Levels run from 0 to Max, and the rule is asked for a price at levels below Max only. With Max
  // 5 the last price quoted is the one at level 4.
  int Max = 0;
  // A row written without a cost gets a rule with Count 0, which LevelsCovered rejects at compile
  // time.
  CostRule Cost{};
};

// Columns: ID, name, prerequisite, story stage, own unlock rule, maximum level, cost of the next
// level. Item IDs: 1..13 raw, 1001.. materials, 2001.. items, 3001.. records (3080/3081 the
// crystals), 4001.. ranch goods, 9998 Bit, 9999 Yabou.

// [SECTION] Si tree

// clang-format off
constexpr std::array<ScienceDef, 140> kSiTree{{
    {.ID = 1, .Name = "主舰电力", .Max = 10, .Cost = EntryLinear({Fixed(2001, 1)}, {PerL(2001, 5)})},
    {.ID = 2, .Name = "采集效率", .Pre = 1, .Max = 10, .Cost = Blocks({{0, PerL1(1002, 5)}, {5, PerLMinus(2002, 5, 4)}})},
    {.ID = 3, .Name = "冶练效率", .Pre = 2, .Max = 10, .Cost = Blocks({{0, PerL1(1003, 10)}, {5, PerLMinus(2003, 10, 4)}})},
    {.ID = 4, .Name = "加工效率", .Pre = 3, .Max = 10, .Cost = Blocks({{0, PerL1(2003, 2)}, {5, PerLMinus(2004, 2, 4)}})},
    {.ID = 5, .Name = "发电厂", .Pre = 1, .Max = 5, .Cost = EntryLinear({Fixed(1005, 5)}, {PerL(3001, 3)})},
    {.ID = 6, .Name = "天体观测", .Pre = 1, .Max = 3, .Cost = PerLevel({{2001, 3}, {3001, 2}, {2005, 3}})},
    {.ID = 7, .Name = "用地规划", .Pre = 6, .Max = 10, .Cost = Blocks({{0, PerL1(1004, 25)}, {5, PerL1(1004, 25), PerLMinus(3002, 1, 4)}})},
    {.ID = 8, .Name = "液体运输", .Pre = 2, .Max = 3, .Cost = EntryLinear({Fixed(1001, 20)}, {PerL(1001, 50)})},
    {.ID = 9, .Name = "混凝土工艺", .Pre = 3, .Max = 3, .Cost = EntryLinear({Fixed(3, 100)}, {PerL(3, 5000)})},
    {.ID = 10, .Name = "发动机工艺", .Pre = 4, .Max = 3, .Cost = EntryLinear({Fixed(1004, 10)}, {PerL(2005, 5)})},
    {.ID = 11, .Name = "演算机构", .Pre = 5, .Max = 5, .Cost = EntryLinear({Fixed(2004, 3)}, {PerL(2004, 10)})},
    {.ID = 12, .Name = "光伏效率", .Pre = 11, .Max = 5, .Cost = EntryLinear({Fixed(2001, 10)}, {PerL(2001, 25), PerL1(2004, 1)})},
    {.ID = 13, .Name = "硫化物开采", .Pre = 8, .Max = 5, .Cost = EntryLinear({Fixed(2005, 1)}, {PerL(1006, 10)})},
    {.ID = 14, .Name = "硫化物提炼", .Pre = 13, .Max = 5, .Cost = EntryLinear({Fixed(4, 500)}, {PerL(1007, 10)})},
    {.ID = 15, .Name = "电池工艺", .Pre = 14, .Max = 5, .Cost = EntryLinear({Fixed(1006, 10)}, {PerL(2006, 5)})},
    {.ID = 16, .Name = "气体开采", .Pre = 13, .Max = 5, .Cost = EntryLinear({Fixed(3001, 2)}, {PerL(2007, 10)})},
    {.ID = 17, .Name = "火力发电", .Pre = 12, .Max = 5, .Cost = EntryLinear({Fixed(2007, 5)}, {PerL(2007, 25)})},
    {.ID = 18, .Name = "演算效率", .Pre = 13, .Max = 10, .Cost = EntryLinear({Fixed(1007, 10)}, {PerL(3001, 2), PerL(3002, 2)})},
    {.ID = 19, .Name = "运输引擎", .Pre = 16, .Max = 5, .Cost = EntryLinear({Fixed(2005, 3)}, {PerL(2005, 10), PerL(3001, 1)})},
    {.ID = 20, .Name = "熔炉火力", .Pre = 19, .Max = 5, .Cost = EntryLinear({Fixed(2007, 5)}, {PerL(1008, 20), PerL(3001, 1)})},
    {.ID = 21, .Name = "流水线", .Pre = 20, .Max = 5, .Cost = EntryLinear({Fixed(2006, 3)}, {PerL(2006, 10), PerL(3001, 1)})},
    {.ID = 22, .Name = "海藻星开发", .Pre = 19, .Max = 5, .Cost = EntryLinear({Fixed(3002, 2)}, {PerL(1004, 50), PerL(3002, 1)})},
    {.ID = 23, .Name = "火药工艺", .Pre = 20, .Max = 5, .Cost = EntryLinear({Fixed(6, 1000)}, {PerL(1008, 20)})},
    {.ID = 24, .Name = "透镜工艺", .Pre = 21, .Max = 5, .Cost = EntryLinear({Fixed(3002, 2)}, {PerL(2008, 5)})},
    {.ID = 25, .Name = "磁存储", .Pre = 17, .Max = 5, .Cost = EntryLinear({Fixed(2008, 2)}, {PerL(3003, 5)})},
    {.ID = 26, .Name = "天体观测II", .Pre = 25, .Max = 3, .Cost = PerLevel({{2008, 3}, {2009, 3}, {2011, 3}})},
    {.ID = 27, .Name = "事务回滚", .Pre = 25, .Max = 1, .Cost = Single(3003, 5)},
    {.ID = 28, .Name = "岩土星开发", .Pre = 26, .Max = 5, .Cost = EntryLinear({Fixed(1008, 10)}, {PerL(1008, 25)})},
    {.ID = 29, .Name = "金属探测", .Pre = 28, .Max = 5, .Cost = EntryLinear({Fixed(2006, 5)}, {PerL(2006, 10), PerL(3002, 1)})},
    {.ID = 30, .Name = "硅探测", .Pre = 29, .Max = 5, .Cost = EntryLinear({Fixed(2008, 3)}, {PerL(2008, 10)})},
    {.ID = 31, .Name = "水蒸气收集", .Pre = 26, .Max = 5, .Cost = EntryLinear({Fixed(3003, 2)}, {PerL(3003, 5)})},
    {.ID = 32, .Name = "金提炼", .Pre = 31, .Max = 5, .Cost = EntryLinear({Fixed(7, 1000)}, {PerL(1009, 5)})},
    {.ID = 33, .Name = "芯片工艺", .Pre = 32, .Max = 5, .Cost = EntryLinear({Fixed(1009, 3)}, {PerL(2009, 5)})},
    {.ID = 34, .Name = "电网", .Pre = 26, .Max = 5, .Cost = EntryLinear({Fixed(2009, 3)}, {PerL(2006, 25)})},
    {.ID = 35, .Name = "碳探测", .Pre = 34, .Max = 5, .Cost = EntryLinear({Fixed(1008, 10)}, {PerL(2008, 10)})},
    {.ID = 36, .Name = "石油开采", .Pre = 35, .Max = 5, .Cost = EntryLinear({Fixed(2009, 3)}, {PerL(2009, 10)})},
    {.ID = 37, .Name = "塑料制取", .Pre = 36, .Max = 5, .Cost = EntryLinear({Fixed(3003, 3)}, {PerL(1010, 10)})},
    {.ID = 38, .Name = "燃油工艺", .Pre = 37, .Max = 5, .Cost = EntryLinear({Fixed(2007, 10)}, {PerL(2010, 15)})},
    {.ID = 39, .Name = "燃油发电", .Pre = 35, .Max = 5, .Cost = Proportional(2010, 10)},
    {.ID = 40, .Name = "随机访问存储", .Pre = 35, .Max = 5, .Cost = EntryLinear({Fixed(2009, 5)}, {PerL(3004, 5)})},
    {.ID = 41, .Name = "沙坑星开发", .Pre = 40, .Max = 5, .Cost = EntryLinear({Fixed(1004, 50)}, {PerL(1004, 50), PerL(1011, 10)})},
    {.ID = 42, .Name = "合金工艺", .Pre = 41, .Max = 5, .Cost = EntryLinear({Fixed(3004, 2)}, {PerL(1011, 10)})},
    {.ID = 43, .Name = "容器回收", .Pre = 42, .Max = 1, .Cost = Single(3004, 5)},
    {.ID = 44, .Name = "大型演算单元", .Pre = 42, .Max = 1, .Cost = Single(3003, 50, 3004, 50)},
    {.ID = 45, .Name = "后台程序", .Pre = 40, .Max = 5, .Cost = EntryLinear({Fixed(3004, 3)}, {PerL(3004, 10)})},
    {.ID = 46, .Name = "备用电源", .Pre = 45, .Max = 5, .Cost = EntryLinear({Fixed(3004, 3)}, {PerL(2006, 25)})},
    {.ID = 47, .Name = "数据备份", .Pre = 46, .Max = 5, .Cost = Proportional(3003, 20)},
    {.ID = 48, .Name = "光学扫描", .Pre = 47, .Max = 5, .Cost = Proportional(2008, 25)},
    {.ID = 49, .Name = "黑石星开发", .Pre = 45, .Max = 5, .Cost = EntryLinear({Fixed(1011, 20)}, {PerL1(1011, 20), PerL1(2011, 1)})},
    {.ID = 50, .Name = "金红石开采", .Pre = 49, .Max = 5, .Cost = EntryLinear({Fixed(1009, 20)}, {PerL1(1009, 20), PerL1(3004, 1)})},
    {.ID = 51, .Name = "钛工艺", .Pre = 50, .Max = 5, .Cost = EntryLinear({Fixed(8, 1000)}, {PerL(1012, 10)})},
    {.ID = 52, .Name = "推进引擎", .Pre = 51, .Max = 5, .Cost = EntryLinear({Fixed(1012, 5)}, {PerL(2011, 10)})},
    {.ID = 53, .Name = "物流设计", .Pre = 54, .Max = 1, .Cost = Single(2005, 25, 2011, 25)},
    {.ID = 54, .Name = "缓存单元", .Pre = 49, .Max = 5, .Cost = Proportional(2009, 20, 3004, 2)},
    {.ID = 55, .Name = "硅量产", .Pre = 49, .Max = 1, .Cost = Single(2010, 25)},
    {.ID = 56, .Name = "金属量产", .Pre = 55, .Max = 1, .Cost = Single(1012, 30)},
    {.ID = 57, .Name = "零件量产", .Pre = 56, .Max = 1, .Cost = Single(2007, 50, 2010, 25)},
    {.ID = 58, .Name = "设备量产", .Pre = 57, .Max = 2, .Cost = PerLevel({{2011, 20, 3004, 5}, {2001, 100, 2005, 100}})},
    {.ID = 59, .Name = "内存效率", .Pre = 54, .Max = 5, .Cost = Proportional(3003, 20, 3004, 20)},
    {.ID = 60, .Name = "设置地标", .Pre = 55, .Max = 5, .Cost = Proportional(1011, 20, 1012, 20)},
    {.ID = 61, .Name = "填海造陆", .Pre = 60, .Max = 5, .Cost = Proportional(1, 100000, 1004, 100)},
    {.ID = 62, .Name = "甲烷开采", .Pre = 60, .Max = 5, .Cost = EntryLinear({Fixed(2011, 5)}, {PerL(2011, 20)})},
    {.ID = 63, .Name = "石墨烯工艺", .Pre = 62, .Max = 5, .Cost = EntryLinear({Fixed(9, 1000)}, {PerL(1013, 15)})},
    {.ID = 64, .Name = "传感器工艺", .Pre = 63, .Max = 5, .Cost = EntryLinear({Fixed(1013, 5)}, {PerL(2012, 15)})},
    {.ID = 65, .Name = "处理器工艺", .Pre = 64, .Max = 5, .Cost = EntryLinear({Fixed(1013, 10)}, {PerL(3005, 15)})},
    {.ID = 66, .Name = "批量运算", .Pre = 65, .Max = 1, .Cost = Single(3005, 3)},
    {.ID = 67, .Name = "氢键回收", .Pre = 63, .Max = 1, .Cost = Single(3005, 5)},
    {.ID = 68, .Name = "液氢压缩", .Pre = 67, .Max = 5, .Cost = Proportional(2007, 100)},
    {.ID = 69, .Name = "天体观测III", .Pre = 62, .Max = 3, .Cost = PerLevel({{3005, 3}, {2013, 3}, {3080, 3}})},
    {.ID = 70, .Name = "放射岩开采", .Pre = 69, .Max = 5, .Cost = EntryLinear({Fixed(2012, 5)}, {PerL(2012, 20)})},
    {.ID = 71, .Name = "锆工艺", .Pre = 70, .Max = 5, .Cost = EntryLinear({Fixed(1012, 20)}, {PerL(1014, 20)})},
    {.ID = 72, .Name = "浓缩铀工艺", .Pre = 71, .Max = 5, .Cost = EntryLinear({Fixed(1013, 20)}, {PerL(2013, 25)})},
    {.ID = 73, .Name = "核裂变", .Pre = 69, .Max = 5, .Cost = EntryLinear({Fixed(2013, 5)}, {PerL(2013, 25)})},
    {.ID = 74, .Name = "钛探测", .Pre = 73, .Max = 5, .Cost = Proportional(2012, 10, 3005, 10)},
    {.ID = 75, .Name = "设施扩建", .Pre = 69, .Max = 1, .Cost = Single(1014, 10)},
    {.ID = 76, .Name = "二足兽养殖", .Pre = 75, .Max = 5, .Cost = EntryLinear({Fixed(3003, 10), Fixed(3005, 10)}, {PerL(3003, 20), PerL(3005, 20)})},
    {.ID = 77, .Name = "兽居环境调查", .Pre = 76, .Max = 5, .Cost = EntryLinear({Fixed(2012, 10)}, {PerL(2012, 25)})},
    {.ID = 78, .Name = "净水设施", .Pre = 77, .Max = 5, .Cost = Proportional(1013, 30)},
    {.ID = 79, .Name = "植物种植", .Pre = 78, .Max = 5, .Cost = Proportional(4004, 30)},
    {.ID = 80, .Name = "炎烧星开发", .Pre = 76, .Max = 5, .Cost = EntryLinear({Fixed(2013, 10)}, {PerL1(2013, 20)})},
    {.ID = 81, .Name = "稀土开采", .Pre = 80, .Max = 5, .Cost = EntryLinear({Fixed(2012, 10)}, {PerL1(2012, 20)})},
    {.ID = 82, .Name = "催化剂工艺", .Pre = 81, .Max = 5, .Cost = EntryLinear({Fixed(1014, 20)}, {PerL(1015, 20)})},
    {.ID = 83, .Name = "规范化结构", .Pre = 82, .Max = 5, .Cost = EntryLinear({Fixed(1011, 30)}, {PerL(2014, 20)})},
    {.ID = 84, .Name = "闪存工艺", .Pre = 80, .Max = 5, .Cost = EntryLinear({Fixed(3005, 10)}, {PerL(3006, 15)})},
    {.ID = 85, .Name = "空间站", .Pre = 80, .Max = 5, .Cost = EntryLinear({Fixed(2014, 5)}, {PerL(2014, 25)})},
    {.ID = 86, .Name = "外接存储", .Pre = 85, .Max = 5, .Cost = Proportional(3006, 15)},
    {.ID = 87, .Name = "庇护所", .Pre = 85, .Max = 5, .Cost = Proportional(2014, 20)},
    {.ID = 88, .Name = "冷却工艺", .Pre = 87, .Max = 5, .Cost = EntryLinear({Fixed(1015, 10)}, {PerL(2015, 20)})},
    {.ID = 89, .Name = "大数据", .Pre = 88, .Max = 1, .Cost = Single(2015, 10, 3006, 10)},
    {.ID = 90, .Name = "指挥中心", .Pre = 85, .Max = 1, .Cost = Single(3006, 5)},
    {.ID = 91, .Name = "模块化建筑", .Pre = 90, .Max = 5, .Cost = EntryLinear({Fixed(2014, 5)}, {PerL(2014, 10), PerL(1015, 20)})},
    {.ID = 92, .Name = "有机溶剂", .Pre = 91, .Max = 5, .Cost = Proportional(4004, 20, 4006, 20)},
    {.ID = 93, .Name = "研究成果", .Pre = 90, .Max = 1, .Cost = Single(3005, 10)},
    {.ID = 94, .Name = "电力用地", .Pre = 90, .Max = 1, .Cost = Single(2014, 5)},
    {.ID = 95, .Name = "金刚石工艺", .Pre = 94, .Max = 5, .Cost = EntryLinear({Fixed(1015, 10)}, {PerL(1016, 20)})},
    {.ID = 96, .Name = "激光器工艺", .Pre = 95, .Max = 5, .Cost = EntryLinear({Fixed(2015, 10)}, {PerL(2016, 20)})},
    {.ID = 97, .Name = "激光切割", .Pre = 96, .Max = 5, .Cost = Proportional(1016, 20, 2016, 20)},
    {.ID = 98, .Name = "散热板", .Pre = 94, .Max = 5, .Cost = Proportional(1016, 20, 2015, 20)},
    {.ID = 99, .Name = "指示灯", .Pre = 98, .Max = 5, .Cost = Proportional(2012, 20, 2016, 20)},
    {.ID = 100, .Name = "规模扩张", .Pre = 94, .Max = 1, .Cost = Single(3080, 5)},
    {.ID = 101, .Name = "混合燃料工艺", .Pre = 100, .Max = 1, .Cost = Single(2013, 20)},
    {.ID = 102, .Name = "光刻精度", .Pre = 101, .Max = 5, .Cost = Proportional(4006, 20, 2016, 20)},
    {.ID = 103, .Name = "用地规划II", .Pre = 102, .Max = 5, .Cost = Proportional(4008, 20, 2014, 20)},
    {.ID = 104, .Name = "混合动力", .Pre = 100, .Max = 5, .Cost = Proportional(2017, 20)},
    {.ID = 105, .Name = "电解", .Pre = 104, .Max = 1, .Cost = Single(2006, 100)},
    {.ID = 106, .Name = "天体观测IV", .Pre = 100, .Max = 3, .Cost = PerLevel({{3080, 5}, {3080, 20}, {1019, 20}})},
    {.ID = 107, .Name = "铝土开采", .Pre = 106, .Max = 5, .Cost = Proportional(1016, 25)},
    {.ID = 108, .Name = "铝制取", .Pre = 107, .Max = 5, .Cost = EntryLinear({Fixed(4010, 5)}, {PerL(1017, 20)})},
    {.ID = 109, .Name = "轻量化部件", .Pre = 108, .Max = 5, .Cost = Proportional(1014, 10, 1017, 10)},
    {.ID = 110, .Name = "冰晶星开发", .Pre = 106, .Max = 5, .Cost = Proportional(1017, 20)},
    {.ID = 111, .Name = "化合物半导体", .Pre = 110, .Max = 5, .Cost = EntryLinear({Fixed(1015, 30)}, {PerL(1018, 20)})},
    {.ID = 112, .Name = "小型飞行器", .Pre = 111, .Max = 5, .Cost = EntryLinear({Fixed(2017, 20)}, {PerL(2018, 20)})},
    {.ID = 113, .Name = "图形处理", .Pre = 112, .Max = 5, .Cost = EntryLinear({Fixed(3005, 30)}, {PerL(3007, 20)})},
    {.ID = 114, .Name = "采矿子机", .Pre = 110, .Max = 5, .Cost = Proportional(2018, 20)},
    {.ID = 115, .Name = "探索成果", .Pre = 110, .Max = 1, .Cost = Single(3080, 5)},
    {.ID = 116, .Name = "水探测", .Pre = 115, .Max = 5, .Cost = Proportional(3007, 20)},
    {.ID = 117, .Name = "硅优化", .Pre = 116, .Max = 5, .Cost = Proportional(1018, 20, 4009, 20)},
    {.ID = 118, .Name = "铜铁优化", .Pre = 117, .Max = 5, .Cost = Proportional(1017, 20, 4010, 20)},
    {.ID = 119, .Name = "盘片量产", .Pre = 115, .Max = 5, .Cost = Proportional(3001, 100, 3002, 100)},
    {.ID = 120, .Name = "指令集", .Pre = 119, .Max = 5, .Cost = Proportional(3081, 10)},
    {.ID = 121, .Name = "燃气探测", .Pre = 116, .Max = 5, .Cost = Proportional(3007, 25)},
    {.ID = 122, .Name = "锂化物工艺", .Pre = 121, .Max = 5, .Cost = EntryLinear({Fixed(1018, 20)}, {PerL(1019, 20)})},
    {.ID = 123, .Name = "固体电池工艺", .Pre = 122, .Max = 5, .Cost = EntryLinear({Fixed(1013, 50)}, {PerL(2019, 20)})},
    {.ID = 124, .Name = "小型电源", .Pre = 123, .Max = 5, .Cost = Proportional(2019, 20)},
    {.ID = 125, .Name = "史莱姆星开发", .Pre = 121, .Max = 5, .Cost = Proportional(2018, 25)},
    {.ID = 126, .Name = "陨铁开采", .Pre = 125, .Max = 5, .Cost = Proportional(1018, 30)},
    {.ID = 127, .Name = "强酸工艺", .Pre = 126, .Max = 5, .Cost = EntryLinear({Fixed(1017, 30)}, {PerL(1020, 20)})},
    {.ID = 128, .Name = "铂工艺", .Pre = 127, .Max = 5, .Cost = EntryLinear({Fixed(1019, 30)}, {PerL(1021, 20)})},
    {.ID = 129, .Name = "耐热工艺", .Pre = 127, .Max = 5, .Cost = EntryLinear({Fixed(2014, 30)}, {PerL(2020, 20)})},
    {.ID = 130, .Name = "天体观测V", .Pre = 129, .Max = 1, .Cost = Single(3081, 10)},
    {.ID = 131, .Name = "辐射探测", .Pre = 130, .Max = 5, .Cost = Proportional(1021, 30, 3081, 10)},
    {.ID = 132, .Name = "星际通信", .Pre = 131, .Max = 5, .Cost = EntryLinear({Fixed(2019, 30)}, {PerL(2021, 20)})},
    {.ID = 133, .Name = "通信卫星", .Pre = 132, .Max = 5, .Cost = Proportional(2019, 20, 2021, 20)},
    {.ID = 134, .Name = "雷达阵", .Pre = 130, .Max = 5, .Cost = Proportional(1021, 30, 3081, 10)},
    {.ID = 135, .Name = "超导技术", .Pre = 134, .Max = 5, .Cost = EntryLinear({Fixed(1019, 30), Fixed(1020, 30)}, {PerL(1022, 20)})},
    {.ID = 136, .Name = "氦-3", .Pre = 135, .Max = 5, .Cost = EntryLinear({Fixed(2017, 30)}, {PerL(2022, 20)})},
    {.ID = 137, .Name = "高温反应", .Pre = 136, .Max = 5, .Cost = Proportional(2020, 30)},
    {.ID = 138, .Name = "牧场协作", .Pre = 137, .Max = 5, .Cost = Proportional(2021, 30)},
    {.ID = 139, .Name = "核聚变", .Pre = 135, .Max = 5, .Cost = EntryLinear({Fixed(2022, 5), Fixed(3081, 5)}, {PerL(2022, 30), PerL1(3081, 10)})},
    {.ID = 140, .Name = "高能传输", .Pre = 139, .Max = 1, .Cost = Single(1022, 20, 2021, 20)},
}};
// clang-format on

// [SECTION] Human tree

// clang-format off
constexpr std::array<ScienceDef, 65> kHumanTree{{
    {.ID = 1000, .Name = "养殖环境", .Pre = 76, .Max = 3, .Cost = EntryLinear({Fixed(1004, 100)}, {PerL(1011, 100)})},
    {.ID = 1001, .Name = "兽力发电", .Pre = 1000, .Max = 5, .Cost = Proportional(2006, 20, 2012, 5)},
    {.ID = 1002, .Name = "农民", .Pre = 1000, .Max = 5, .Cost = Proportional(4001, 10)},
    {.ID = 1003, .Name = "矿工", .Pre = 1002, .Max = 5, .Cost = Proportional(4001, 10, 1012, 10)},
    {.ID = 1004, .Name = "铁匠", .Pre = 1003, .Max = 5, .Cost = Proportional(4002, 10, 1011, 10)},
    {.ID = 1005, .Name = "圈地", .Pre = 1000, .Max = 5, .Cost = Proportional(4001, 20, 4002, 20)},
    {.ID = 1006, .Name = "教育", .Pre = 1005, .Max = 5, .Cost = EntryLinear({Fixed(3005, 5)}, {PerL(4003, 10)})},
    {.ID = 1007, .Name = "工匠", .Pre = 1006, .Max = 5, .Cost = Proportional(4002, 10, 1013, 10)},
    {.ID = 1008, .Name = "厨师", .Pre = 1007, .Max = 5, .Cost = Proportional(4001, 20, 4003, 10)},
    {.ID = 1009, .Name = "化肥", .Pre = 1005, .Max = 5, .Cost = EntryLinear({Fixed(4001, 20)}, {PerL(4004, 20)})},
    {.ID = 1010, .Name = "程序猿", .Pre = 1005, .Max = 5, .Cost = EntryLinear({Fixed(4003, 10)}, {PerL(4003, 25)})},
    {.ID = 1011, .Name = "兽圈", .Pre = 1010, .Max = 5, .Cost = Proportional(4001, 30, 1011, 30)},
    {.ID = 1012, .Name = "勘探员", .Pre = 1010, .Max = 5, .Cost = EntryLinear({Fixed(2011, 10)}, {PerL(4005, 20)})},
    {.ID = 1013, .Name = "泥水匠", .Pre = 1012, .Max = 5, .Cost = EntryLinear({Fixed(1004, 100)}, {PerL(1012, 25), PerL(4005, 10)})},
    {.ID = 1014, .Name = "雕金", .Pre = 1013, .Max = 5, .Cost = Proportional(1009, 30, 1014, 30)},
    {.ID = 1015, .Name = "酿酒", .Pre = 1010, .Max = 5, .Cost = EntryLinear({Fixed(4004, 10)}, {PerL(4006, 25)})},
    {.ID = 1016, .Name = "兽用网络", .Pre = 1015, .Max = 5, .Cost = EntryLinear({Fixed(3005, 10)}, {PerL(3006, 20)})},
    {.ID = 1017, .Name = "地质学", .Pre = 1015, .Max = 5, .Cost = EntryLinear({Fixed(4005, 5)}, {PerL(4005, 20)})},
    {.ID = 1018, .Name = "建筑师", .Pre = 1017, .Max = 5, .Cost = EntryLinear({Fixed(2014, 5)}, {PerL(2014, 20)})},
    {.ID = 1019, .Name = "清洁工", .Pre = 1018, .Max = 5, .Cost = EntryLinear({Fixed(4005, 10)}, {PerL(4006, 25)})},
    {.ID = 1020, .Name = "医疗", .Pre = 1015, .Max = 5, .Cost = EntryLinear({Fixed(4006, 10)}, {PerL(4007, 25)})},
    {.ID = 1021, .Name = "脑残片", .Pre = 1020, .Max = 5, .Cost = Proportional(4007, 20)},
    {.ID = 1022, .Name = "载兽驾驶", .Pre = 1020, .Max = 5, .Cost = EntryLinear({Fixed(4005, 10)}, {PerL(4005, 20), PerL(2011, 20)})},
    {.ID = 1023, .Name = "调配师", .Pre = 1022, .Max = 5, .Cost = Proportional(4004, 20, 4006, 20)},
    {.ID = 1024, .Name = "温度调节", .Pre = 1023, .Max = 5, .Cost = Proportional(2015, 30)},
    {.ID = 1025, .Name = "装备饰品", .Pre = 1020, .Max = 5, .Cost = EntryLinear({Fixed(1016, 10)}, {PerL(4008, 20)})},
    {.ID = 1026, .Name = "爆破学", .Pre = 1025, .Max = 5, .Cost = EntryLinear({Fixed(3080, 5)}, {PerL(4007, 25)})},
    {.ID = 1027, .Name = "淘金", .Pre = 1026, .Max = 5, .Cost = EntryLinear({Fixed(3080, 5)}, {PerL(4008, 20)})},
    {.ID = 1028, .Name = "蓄电", .Pre = 1027, .Max = 5, .Cost = Proportional(2006, 100)},
    {.ID = 1029, .Name = "抛光", .Pre = 1025, .Max = 5, .Cost = Proportional(2016, 20)},
    {.ID = 1030, .Name = "制氯工艺", .Pre = 1025, .Max = 5, .Cost = EntryLinear({Fixed(4007, 10)}, {PerL(4009, 20)})},
    {.ID = 1031, .Name = "制碱工艺", .Pre = 1030, .Max = 5, .Cost = EntryLinear({Fixed(4007, 10)}, {PerL(4010, 20)})},
    {.ID = 1032, .Name = "净水设施", .Pre = 1031, .Max = 5, .Cost = Proportional(4009, 25)},
    {.ID = 1033, .Name = "洗涤设施", .Pre = 1032, .Max = 5, .Cost = Proportional(4010, 20)},
    {.ID = 1034, .Name = "中和反应", .Pre = 1030, .Max = 5, .Cost = Proportional(4009, 20, 4010, 20)},
    {.ID = 1035, .Name = "农药", .Pre = 1030, .Max = 5, .Cost = Proportional(4010, 20)},
    {.ID = 1036, .Name = "芯片设计", .Pre = 1035, .Max = 5, .Cost = Proportional(2009, 20, 3005, 20)},
    {.ID = 1037, .Name = "图形界面", .Pre = 1036, .Max = 5, .Cost = Proportional(3007, 10)},
    {.ID = 1038, .Name = "载兽飞行", .Pre = 1037, .Max = 5, .Cost = Proportional(2018, 20)},
    {.ID = 1039, .Name = "超频研发", .Pre = 1035, .Max = 5, .Cost = Proportional(3006, 25)},
    {.ID = 1040, .Name = "二足兽运输", .Pre = 1035, .Max = 5, .Cost = EntryLinear({Fixed(2018, 20)}, {PerL(4011, 20)})},
    {.ID = 1041, .Name = "保鲜", .Pre = 1040, .Max = 5, .Cost = Proportional(4009, 30)},
    {.ID = 1042, .Name = "快递", .Pre = 1041, .Max = 5, .Cost = Proportional(4011, 25)},
    {.ID = 1043, .Name = "露营", .Pre = 1042, .Max = 5, .Cost = Proportional(4005, 30, 4007, 30)},
    {.ID = 1044, .Name = "地质研发", .Pre = 1040, .Max = 5, .Cost = Proportional(4008, 30, 3081, 5)},
    {.ID = 1045, .Name = "布线优化", .Pre = 1040, .Max = 5, .Cost = Proportional(4008, 30)},
    {.ID = 1046, .Name = "淬火", .Pre = 1045, .Max = 5, .Cost = Proportional(1014, 40, 4005, 40)},
    {.ID = 1047, .Name = "兽体捕捉", .Pre = 1046, .Max = 5, .Cost = Proportional(2012, 40, 4005, 40)},
    {.ID = 1048, .Name = "零件回收", .Pre = 1047, .Max = 5, .Cost = Proportional(4011, 30)},
    {.ID = 1049, .Name = "线路简化", .Pre = 1045, .Max = 5, .Cost = Proportional(3007, 30, 3081, 10)},
    {.ID = 1050, .Name = "社交网络", .Pre = 1045, .Max = 5, .Cost = EntryLinear({Fixed(3006, 30), Fixed(3007, 30)}, {PerL(4012, 20)})},
    {.ID = 1051, .Name = "存储区", .Pre = 1050, .Max = 5, .Cost = Proportional(2014, 20, 2020, 20)},
    {.ID = 1052, .Name = "工业区", .Pre = 1051, .Max = 5, .Cost = Proportional(1020, 20, 2020, 20)},
    {.ID = 1053, .Name = "加工区", .Pre = 1052, .Max = 5, .Cost = Proportional(4011, 30)},
    {.ID = 1054, .Name = "数据区", .Pre = 1050, .Max = 5, .Cost = Proportional(4012, 10, 3003, 50)},
    {.ID = 1055, .Name = "培训区", .Pre = 1050, .Max = 5, .Cost = Proportional(4012, 10, 4005, 50)},
    {.ID = 1056, .Name = "肼还原", .Pre = 1055, .Max = 5, .Cost = Proportional(2020, 30)},
    {.ID = 1057, .Name = "核浓缩", .Pre = 1056, .Max = 5, .Cost = Proportional(2013, 40, 2017, 40)},
    {.ID = 1058, .Name = "遮光剂", .Pre = 1057, .Max = 5, .Cost = Proportional(1014, 50, 3081, 10)},
    {.ID = 1059, .Name = "双倍同步", .Pre = 1054, .Max = 5, .Cost = Proportional(4012, 30, 3004, 50)},
    {.ID = 1060, .Name = "蒸馏酒", .Pre = 1055, .Max = 5, .Cost = Proportional(4006, 50)},
    {.ID = 1061, .Name = "硫矿优化", .Pre = 1060, .Max = 5, .Cost = Proportional(1020, 30, 4010, 30)},
    {.ID = 1062, .Name = "钻石", .Pre = 1061, .Max = 5, .Cost = Proportional(1016, 50, 4008, 30)},
    {.ID = 1063, .Name = "结构设计", .Pre = 1062, .Max = 5, .Cost = Proportional(2014, 50, 3005, 50)},
    {.ID = 1064, .Name = "多核心", .Pre = 1059, .Max = 5, .Cost = Proportional(4012, 30, 3005, 50)},
}};
// clang-format on

// [SECTION] Bit tree

// clang-format off
constexpr std::array<ScienceDef, 13> kBitTree{{
    {.ID = 8000, .Name = "存储单元", .Max = 100, .Cost = EntryLinear({Fixed(9998, 100)}, {PerL(9998, 10000)})},
    {.ID = 8001, .Name = "采集理论", .Pre = 8000, .Max = 40, .Cost = kTheoryCost},
    {.ID = 8002, .Name = "冶练理论", .Pre = 8001, .Max = 40, .Cost = kTheoryCost},
    {.ID = 8003, .Name = "加工理论", .Pre = 8001, .Max = 40, .Cost = kTheoryCost},
    {.ID = 8004, .Name = "演算理论", .Pre = 8003, .Max = 40, .Cost = kTheoryCost},
    {.ID = 8005, .Name = "电阻理论", .Pre = 8002, .Max = 20, .Cost = kResistanceCost},
    {.ID = 8006, .Name = "扩展内存", .Pre = 8004, .Stage = 11, .Max = 20, .Cost = Blocks({{0, PerL1(9998, 10000)}, {10, Linear(9998, 200000, -800000)}})},
    {.ID = 8007, .Name = "超频程序", .Pre = 8006, .Max = 5, .Cost = Flat(9998, 50000)},
    {.ID = 8008, .Name = "用地优化", .Pre = 8005, .Stage = 12, .Max = 20, .Cost = kResistanceCost},
    {.ID = 8009, .Name = "畜牧理论", .Pre = 8008, .Stage = 13, .Max = 40, .Cost = kTheoryCost},
    {.ID = 8010, .Name = "扩展插槽", .Pre = 8008, .Max = 10, .Cost = Proportional(9998, 100000)},
    {.ID = 8011, .Name = "优化算法", .Pre = 8010, .Max = 20, .Cost = Blocks({{0, PerL1(9998, 200000)}, {10, Linear(9998, 400000, -1600000)}})},
    {.ID = 8012, .Name = "超频性能", .Pre = 8007, .Stage = 15, .Max = 10, .Cost = Proportional(9998, 200000)},
}};
// clang-format on

// [SECTION] Yabou tree

// clang-format off
constexpr std::array<ScienceDef, 27> kYabouTree{{
    {.ID = 9000, .Name = "硅基的野望", .Max = 3, .Cost = PerLevel({{9999, 1}, {9999, 10}, {9999, 50}})},
    {.ID = 9001, .Name = "采集经验", .Pre = 9000, .Max = 40, .Cost = Proportional(9999, 1)},
    {.ID = 9002, .Name = "冶练经验", .Pre = 9001, .Max = 20, .Cost = Proportional(9999, 1)},
    {.ID = 9003, .Name = "加工经验", .Pre = 9002, .Max = 20, .Cost = Proportional(9999, 1)},
    {.ID = 9004, .Name = "演算经验", .Pre = 9003, .Max = 20, .Cost = Proportional(9999, 1)},
    {.ID = 9005, .Name = "输电优化", .Pre = 9000, .Max = 10, .Cost = Proportional(9999, 2)},
    {.ID = 9006, .Name = "采集备用设备", .Pre = 9001, .Max = 5, .Cost = Proportional(9999, 3)},
    {.ID = 9007, .Name = "冶练备用设备", .Pre = 9002, .Max = 5, .Cost = Proportional(9999, 3)},
    {.ID = 9008, .Name = "加工备用设备", .Pre = 9003, .Max = 5, .Cost = Proportional(9999, 3)},
    {.ID = 9009, .Name = "演算备用设备", .Pre = 9004, .Max = 5, .Cost = Proportional(9999, 3)},
    {.ID = 9010, .Name = "电力备用设备", .Pre = 9005, .Max = 5, .Cost = Proportional(9999, 4)},
    {.ID = 9011, .Name = "建筑结构", .Pre = 9006, .Max = 10, .Cost = Proportional(9999, 2)},
    {.ID = 9012, .Name = "改造经验", .Pre = 9011, .Max = 9, .Cost = Proportional(9999, 3)},
    {.ID = 9013, .Name = "赢在起跑线", .Pre = 9012, .OwnRule = true, .Max = 9, .Cost = Proportional(9999, 3)},
    {.ID = 9014, .Name = "熟练改造", .Pre = 9012, .Max = 9, .Cost = Proportional(9999, 5)},
    {.ID = 9015, .Name = "燃烧经验", .Pre = 9010, .Max = 10, .Cost = Proportional(9999, 2)},
    {.ID = 9016, .Name = "多通道内存", .Pre = 9011, .Max = 10, .Cost = Proportional(9999, 2)},
    {.ID = 9017, .Name = "高级改造", .Pre = 9014, .Max = 9, .Cost = Proportional(9999, 10)},
    {.ID = 9018, .Name = "畜牧经验", .Pre = 9015, .Stage = 13, .Max = 20, .Cost = Proportional(9999, 1)},
    {.ID = 9019, .Name = "畜牧备用设备", .Pre = 9018, .Max = 5, .Cost = Proportional(9999, 5)},
    {.ID = 9020, .Name = "暴君", .Pre = 9019, .Max = 9, .Cost = Proportional(9999, 5)},
    {.ID = 9021, .Name = "全知全能", .Pre = 9018, .Max = 10, .Cost = Proportional(9999, 10)},
    {.ID = 9022, .Name = "集中算力", .Pre = 9021, .Max = 1, .Cost = Single(9999, 20)},
    {.ID = 9023, .Name = "扩大产能", .Pre = 9022, .Stage = 15, .Max = 5, .Cost = Proportional(9999, 25)},
    {.ID = 9024, .Name = "自律系统", .Pre = 9013, .Max = 7, .Cost = Proportional(9999, 20)},
    {.ID = 9025, .Name = "兽管系统", .Pre = 9024, .Max = 3, .Cost = Proportional(9999, 25)},
    {.ID = 9026, .Name = "生产经验", .Pre = 9021, .Stage = 17, .Max = 10, .Cost = Proportional(9999, 20)},
}};
// clang-format on

// [SECTION] Table checks

// Rows are found by position, so each tree must run first, first + 1, ... up to its last ID.
template <std::size_t N>
constexpr bool Consecutive(const std::array<ScienceDef, N>& tree, int first, int last) {
  // The count is compared first, so the ID constants and the table have to grow together. Adding a
  // row without raising the last ID, or raising it without adding a row, fails here, even though
  // the IDs that are present may be in order.
  if (static_cast<int>(N) != last - first + 1) return false;
  for (std::size_t i = 0; i < N; ++i) {
    // One wrong ID is enough to fail, since a lookup takes the row at ID − first without comparing
    // the ID stored there. A swapped pair would otherwise quote each other's prices.
    if (tree[i].ID != first + static_cast<int>(i)) return false;
  }
  return true;
}
// These four checks justify the index arithmetic in FindDef and NoteOf. They also tie the row
// counts to the limits: 140 rows from 1, 65 from 1000, 13 from 8000 and 27 from 9000.
static_assert(Consecutive(kSiTree, 1, ScienceMax));
static_assert(Consecutive(kHumanTree, 1000, HumanScienceMax));
static_assert(Consecutive(kBitTree, 8000, BitMax));
static_assert(Consecutive(kYabouTree, 9000, YabouMax));

// Maps an ID to its row by subtracting the first ID of its tree, so 1005 becomes index 5 of the
// human tree. Both ends of each range are tested before the subtraction, because the ranges have
// gaps between them and an ID from a gap would index outside an array. It is constexpr so that the
// prerequisite checks below can use it during compilation.
constexpr const ScienceDef* FindDef(int ID) {
  if (ID >= 1 && ID <= ScienceMax) return &kSiTree[static_cast<std::size_t>(ID - 1)];
  if (ID >= 1000 && ID <= HumanScienceMax) return &kHumanTree[static_cast<std::size_t>(ID - 1000)];
  if (ID >= 8000 && ID <= BitMax) return &kBitTree[static_cast<std::size_t>(ID - 8000)];
  if (ID >= 9000 && ID <= YabouMax) return &kYabouTree[static_cast<std::size_t>(ID - 9000)];
  // Reached for 0, for negative IDs and for IDs between or beyond the trees. Callers have to test
  // for null before they use the row.
  return nullptr;
}

// Every prerequisite is another science with a row; only the three roots have none.
template <std::size_t N>
constexpr int RootsOrBadPrerequisites(const std::array<ScienceDef, N>& tree) {
  // Counts two kinds of rows together, those without a prerequisite and those with an unusable
  // one. The asserts then separate them by also requiring that the first row is a root.
  int n = 0;
  for (const ScienceDef& s : tree) {
    // The test for 0 comes first to count roots explicitly. A row naming itself is counted because
    // it could never open: it would need its own level to be at least 1 beforehand. Longer cycles
    // between rows are not detected here.
    if (s.Pre == 0 || s.Pre == s.ID || FindDef(s.Pre) == nullptr) ++n;
  }
  return n;
}
// A count of 1 together with a first row that has no prerequisite means that the first row is the
// one counted, and therefore that the other rows all name an existing science.
static_assert(RootsOrBadPrerequisites(kSiTree) == 1 && kSiTree[0].Pre == 0);
// This tree has no root of its own: its first row, 1000, requires science 76 from the Si tree.
// That works because FindDef searches all trees and not just the one being checked.
static_assert(RootsOrBadPrerequisites(kHumanTree) == 0);
static_assert(RootsOrBadPrerequisites(kBitTree) == 1 && kBitTree[0].Pre == 0);
static_assert(RootsOrBadPrerequisites(kYabouTree) == 1 && kYabouTree[0].Pre == 0);

// How many rows of a tree are written in each shape; the counts the price tables state.
template <std::size_t N>
constexpr int CountShape(const std::array<ScienceDef, N>& tree, CostShape shape) {
  // Compares the recorded shape and not the steps, so it notices when a row is rewritten with
  // another builder even if the prices come out the same.
  int n = 0;
  for (const ScienceDef& s : tree) n += s.Cost.Shape == shape ? 1 : 0;
  return n;
}
// The five Si counts, 38 + 73 + 20 + 5 + 4, add up to the 140 rows. Adding a science or changing
// its builder means adjusting the matching number here, otherwise the build stops.
static_assert(CountShape(kSiTree, CostShape::kProportional) == 38);
static_assert(CountShape(kSiTree, CostShape::kEntryLinear) == 73);
static_assert(CountShape(kSiTree, CostShape::kSingle) == 20);
static_assert(CountShape(kSiTree, CostShape::kPerLevel) == 5);
static_assert(CountShape(kSiTree, CostShape::kBlocks) == 4);
// 45 and 20 account for all 65 rows, so no human science uses another shape.
static_assert(CountShape(kHumanTree, CostShape::kProportional) == 45);
static_assert(CountShape(kHumanTree, CostShape::kEntryLinear) == 20);
// Together with the next two lines this covers 12 of the 13 rows. The one not counted is 8000,
// which has an entry price followed by a linear one.
static_assert(CountShape(kBitTree, CostShape::kBlocks) == 9);
static_assert(CountShape(kBitTree, CostShape::kFlat) == 1);
static_assert(CountShape(kBitTree, CostShape::kProportional) == 2);
// The other two of the 27 rows are 9000 with a per-level list and 9022 with a single price.
// LevelsCovered checks those two against their maximum.
static_assert(CountShape(kYabouTree, CostShape::kProportional) == 25);

// A single-level price belongs to a science with one level, and a per-level list covers every
// level of its science.
template <std::size_t N>
constexpr bool LevelsCovered(const std::array<ScienceDef, N>& tree) {
  // Proportional, entry-linear, block and flat rules are defined for any level, so their maximum
  // is free. The first two tests concern the shapes whose prices are written for particular
  // levels.
  for (const ScienceDef& s : tree) {
    if (s.Cost.Shape == CostShape::kSingle && s.Max != 1) return false;
    // Equality is needed in both directions. With fewer prices than levels, the last price would
    // silently repeat; with more, the extra ones could never be charged. Science 58 has a maximum
    // of 2 and lists exactly two prices.
    if (s.Cost.Shape == CostShape::kPerLevel && s.Cost.Count != s.Max) return false;
    // StepAt returns step 0 without asking whether it exists or has begun. This test makes that
    // valid for each row: there is at least one step, and it applies from level 0.
    if (s.Cost.Count < 1 || s.Cost.Steps[0].FromLv != 0) return false;
  }
  return true;
}
// The check runs over all four trees, so a new tree needs its own term here as well as its own
// Consecutive, prerequisite and SameIds checks.
static_assert(LevelsCovered(kSiTree) && LevelsCovered(kHumanTree) && LevelsCovered(kBitTree) &&
              LevelsCovered(kYabouTree));

// [SECTION] Descriptions

struct ScienceNote {
  // Present for the comparison in SameIds only; NoteOf finds the text by position and does not
  // read this field.
  int ID = 0;
  // Has to be non-empty, which SameIds enforces. The rates, caps and recipes inside are plain text
  // that nothing here derives from the rows, so changing a number in a table does not change its
  // tooltip.
  std::string_view Text{};
};

// Columns: ID, description (\n is a line break in the tooltip).

// clang-format off
constexpr std::array<ScienceNote, 140> kSiNotes{{
    {.ID = 1, .Text = "增加主舰上的太阳能板，每级提升2电力（主舰初始拥有10电力）"},
    {.ID = 2, .Text = "每级使所有采集器效率+10%，效果与采集器等级带来的增益叠乘，上限10级"},
    {.ID = 3, .Text = "每级使所有冶练厂的效率+10%，效果与冶练厂等级带来的增益叠乘，上限10级"},
    {.ID = 4, .Text = "每级使所有加工厂的效率+10%，效果与加工厂等级带来的增益叠乘，上限10级"},
    {.ID = 5, .Text = "增加电厂选项卡，可以建造发电厂，每级可以多解锁一个发电厂，上限5级"},
    {.ID = 6, .Text = "每级可以多解锁一个可采集的天体，上限3级"},
    {.ID = 7, .Text = "每级使用地上限+1，上限10级"},
    {.ID = 8, .Text = "可以采集水，并且每级可以多解锁一个采集器，上限3级"},
    {.ID = 9, .Text = "增加冶练配方.混凝土、硅块，并且每级可以多解锁一个冶炼厂，上限3级"},
    {.ID = 10, .Text = "增加加工配方.基板、发动机，并且每级可以多解锁一个加工厂，上限3级"},
    {.ID = 11, .Text = "增加演算室选项卡，可以建造演算室，每级可以多解锁一个演算室，上限5级"},
    {.ID = 12, .Text = "电厂模式.光伏发电生产的电力+1，上限5级"},
    {.ID = 13, .Text = "可以采集硫矿，并且每级使所有采集器效率+10%，上限5级"},
    {.ID = 14, .Text = "增加冶练配方.铅块、银块，并且每级使所有冶练厂效率+10%，上限5级"},
    {.ID = 15, .Text = "增加加工配方.电池，并且每级使所有加工厂效率+10%，上限5级"},
    {.ID = 16, .Text = "可以采集氢气，增加加工配方.燃气，并且每级使所有采集器效率+10%，上限5级"},
    {.ID = 17, .Text = "解锁发电模式.火力发电，并且每级使火力发电生产的电力+3（基础发电量15），需要持续消耗燃气，上限5级"},
    {.ID = 18, .Text = "增加演算配方.光盘，并且每级使所有演算室效率+10%，上限10级"},
    {.ID = 19, .Text = "每级可以多解锁一个采集器，上限5级"},
    {.ID = 20, .Text = "每级可以多解锁一个冶炼厂，上限5级"},
    {.ID = 21, .Text = "每级可以多解锁一个加工厂，上限5级"},
    {.ID = 22, .Text = "海藻星可以开采碳素，每级使海藻星资源效率+10%，并且用地上限+1，上限5级"},
    {.ID = 23, .Text = "增加冶练配方.火药，并且每级使所有冶练厂效率+10%，上限5级"},
    {.ID = 24, .Text = "增加加工配方.透镜，并且每级使所有加工厂效率+10%，上限5级"},
    {.ID = 25, .Text = "增加演算配方.硬盘，并且每级使所有演算室效率+10%，上限5级"},
    {.ID = 26, .Text = "每级可以多解锁一个可采集的天体，上限3级"},
    {.ID = 27, .Text = "科研页面追加回滚功能，解锁野望科技树，可以重置当前的进度，获得强大的增益效果，"},
    {.ID = 28, .Text = "岩土星可以开采石英矿，每级使岩土星资源效率+10%，并且用地上限+1，上限5级"},
    {.ID = 29, .Text = "每级使所有天体的沉积岩、硫矿资源效率+10%，上限5级"},
    {.ID = 30, .Text = "每级使所有天体的砂石、石英矿资源效率+10%，上限5级"},
    {.ID = 31, .Text = "气球星可以开采水，并且每级使所有采集器效率+10%，上限5级"},
    {.ID = 32, .Text = "增加冶练配方.金块、硅块（石英），并且每级使所有冶练厂效率+10%，上限5级"},
    {.ID = 33, .Text = "增加加工配方.芯片，并且每级使所有加工厂效率+10%，上限5级"},
    {.ID = 34, .Text = "每级可以多解锁一个电厂，上限5级"},
    {.ID = 35, .Text = "每级使所有天体的碳素资源效率+10%，上限5级"},
    {.ID = 36, .Text = "黑石星可以开采碳素，并且每级使所有采集器效率+10%，上限5级"},
    {.ID = 37, .Text = "增加冶练配方.塑料，并且每级使所有冶练厂效率+10%，上限5级"},
    {.ID = 38, .Text = "增加加工配方.燃油，并且每级使所有加工厂效率+10%，上限5级"},
    {.ID = 39, .Text = "解锁发电模式.火力发电.燃油，并且每级使电厂燃料的持续时间+1时刻，上限5级"},
    {.ID = 40, .Text = "增加演算配方.内存条，并且每级使所有演算室效率+10%，上限5级"},
    {.ID = 41, .Text = "每级使沙坑星资源效率+10%，并且用地上限+1，上限5级"},
    {.ID = 42, .Text = "增加冶练配方.钢，并且每级使所有采集器、冶练厂、加工厂、演算室效率+2%，上限5级"},
    {.ID = 43, .Text = "当火力发电的燃气或燃油，燃料耗尽时，获得1铁块\n手动更改发电模式或其他途径消耗时不触发"},
    {.ID = 44, .Text = "每时刻生产1位元"},
    {.ID = 45, .Text = "增加程序选项卡，解锁程序.元数据生成、采集辅助、冶练辅助、加工辅助、演算辅助，并且每级提升1程序内存上限，上限5级（内存变动会在进入程序页面时结算）"},
    {.ID = 46, .Text = "每级提升1程序内存上限，上限5级（内存变动会在进入程序页面时结算）"},
    {.ID = 47, .Text = "每级提升1程序内存上限，上限5级（内存变动会在进入程序页面时结算）"},
    {.ID = 48, .Text = "每级提升1程序内存上限，上限5级（内存变动会在进入程序页面时结算）"},
    {.ID = 49, .Text = "每级使黑石星资源效率+10%，并且用地上限+1，上限5级"},
    {.ID = 50, .Text = "黑石星、冰晶星可以开采金红石，并且每级使所有采集器效率+10%，上限5级"},
    {.ID = 51, .Text = "增加冶练配方.钛块，并且每级使所有冶练厂效率+10%，上限5级"},
    {.ID = 52, .Text = "增加加工配方.推进器，并且每级使所有加工厂效率+10%，上限5级"},
    {.ID = 53, .Text = "回滚时获得的野望+1"},
    {.ID = 54, .Text = "每级提升2程序内存上限，每级消耗1电力，上限5级（内存变动会在进入程序页面时结算）"},
    {.ID = 55, .Text = "玻璃、硅块、硅块（石英）的配方效率变得更好\n1000砂石→12玻璃 难度1000\n4000砂石→12硅块 难度3000\n4000石英矿→15硅块 难度2000"},
    {.ID = 56, .Text = "铜块、铁块的配方效率变得更好\n2000沉积岩→12铜块 难度2000\n2000沉积岩→12铁块 难度2000"},
    {.ID = 57, .Text = "线缆、零件、基板的配方效率变得更好\n50铜块→12线缆 难度5000\n50铁块→12零件 难度5000\n30铜块+30硅块→12基板 难度10000"},
    {.ID = 58, .Text = "光伏板、发动机的配方效率变得更好，Lv2时回滚获得的野望+1\n50玻璃+10铜块+10铁块→12光伏板 难度3000\n12线缆+12零件→6发动机 难度5000\n"},
    {.ID = 59, .Text = "每级提升1程序内存上限，并且每级使所有演算室效率+10%，上限5级（内存变动会在进入程序页面时结算）"},
    {.ID = 60, .Text = "增加地标选项卡，可以建造地标，并且每级提升1用地上限，上限5级"},
    {.ID = 61, .Text = "每级提升1用地上限，上限5级\n"},
    {.ID = 62, .Text = "冰晶星可以开采甲烷，并且每级使所有采集器效率+10%，上限5级"},
    {.ID = 63, .Text = "增加冶练配方.石墨烯，并且每级使所有冶练厂效率+10%，上限5级"},
    {.ID = 64, .Text = "增加加工配方.传感器，并且每级使所有加工厂效率+10%，上限5级"},
    {.ID = 65, .Text = "增加演算配方.处理器，并且每级使所有演算室效率+10%，上限5级"},
    {.ID = 66, .Text = "解锁地标.运算机房，可以增加内存上限\n"},
    {.ID = 67, .Text = "解锁程序.气相沉积，消耗甲烷生产石墨烯时，同时能生产氢气\n"},
    {.ID = 68, .Text = "燃气的配方效率变得更好\n10000氢气+10铁块→10燃气 难度7000\n并且每级使电厂燃料的持续时间+1时刻，上限5级"},
    {.ID = 69, .Text = "每级可以多解锁一个可采集的天体"},
    {.ID = 70, .Text = "史莱姆星可以开采放射岩，并且每级使所有采集器效率+10%，上限5级"},
    {.ID = 71, .Text = "增加冶练配方.锆合金，并且每级使所有冶练厂效率+10%，上限5级"},
    {.ID = 72, .Text = "增加加工配方.浓缩铀，并且每级使所有加工厂效率+10%，上限5级"},
    {.ID = 73, .Text = "解锁发电模式.核裂变发电，并且每级使核裂变发电生产的电力+5（基础发电量40），需要持续消耗浓缩铀，上限5级"},
    {.ID = 74, .Text = "每级使所有天体的金红石资源效率+10%，上限5级"},
    {.ID = 75, .Text = "采集器、冶炼厂、加工厂、演算室、牧场的等级上限提升至30级\n解锁地标.地下电网、存储机房、交通枢纽"},
    {.ID = 76, .Text = "解锁牧场选项卡，提供2个初始牧场，并且每级使所有牧场效率+10%，上限5级\n解锁二足兽科技树，二足兽科技树中的加成与硅基科技树叠乘，总等级也影响回滚获得的野望"},
    {.ID = 77, .Text = "每级使所有牧场效率+10%，上限5级"},
    {.ID = 78, .Text = "每级使海藻星、气球星的水资源效率+10%，并且每级使所有牧场效率+5%，上限5级"},
    {.ID = 79, .Text = "每级使海藻星的碳素资源效率+10%，并且每级使所有牧场效率+5%，上限5级\n（需要在二足兽科技树中才能解锁所需材料.氨）"},
    {.ID = 80, .Text = "每级使炎烧星资源效率+10%，并且用地上限+1，上限5级"},
    {.ID = 81, .Text = "炎烧星、哥布林星可以开采稀土矿，并且每级使所有采集器效率+10%，上限5级"},
    {.ID = 82, .Text = "增加冶练配方.催化剂，并且每级使所有冶练厂效率+10%，上限5级"},
    {.ID = 83, .Text = "增加加工配方.结构框架，并且每级使所有加工厂效率+10%，上限5级"},
    {.ID = 84, .Text = "增加演算配方.闪存，并且每级使所有演算室效率+10%，上限5级"},
    {.ID = 85, .Text = "每级使用地上限+1，上限5级\n"},
    {.ID = 86, .Text = "每级提升1程序内存上限，上限5级（内存变动会在进入程序页面时结算）"},
    {.ID = 87, .Text = "每级使所有牧场效率+5%，上限5级"},
    {.ID = 88, .Text = "增加加工配方.冷却剂，并且每级使所有演算室效率+10%，上限5级\n（需要在二足兽科技树中才能解锁所需材料.氨）"},
    {.ID = 89, .Text = "解锁程序.大贤者，可以提升全局倍率，并且使位元科技.扩展插槽开始生效"},
    {.ID = 90, .Text = "解锁地标.指挥塔，可以提升其他地标的效果"},
    {.ID = 91, .Text = "地标.雷达、输液管道、传送带、信号塔、培训所等级上限+5（Lv6以上时将消耗更上位的素材），并且每级使用地上限+1，上限5级"},
    {.ID = 92, .Text = "每级使所有演算室效率+10%，上限5级\n（需要在二足兽科技树中才能解锁所需材料.氨、乙醇）"},
    {.ID = 93, .Text = "增加演算配方.宇宙结晶，可用于真理升级（不会因回滚而重置），首次完成时解锁真理选项卡"},
    {.ID = 94, .Text = "解锁地标.变电站、光纤网络，可以增加电厂数量和用地上限"},
    {.ID = 95, .Text = "增加冶练配方.金刚石，并且每级使所有冶练厂效率+10%，上限5级"},
    {.ID = 96, .Text = "增加加工配方.激光器，并且每级使所有加工厂效率+10%，上限5级"},
    {.ID = 97, .Text = "每级使所有采集器效率+10%，上限5级"},
    {.ID = 98, .Text = "每级使所有演算室效率+10%，上限5级"},
    {.ID = 99, .Text = "每级使所有牧场效率+5%，上限5级"},
    {.ID = 100, .Text = "地标.数据中心、存储机房、交通枢纽等级上限+1（Lv3时耗电30）\n首次完成时，解锁更多真理、野望、位元项目（新增真理点击名字可以显示效果）"},
    {.ID = 101, .Text = "增加加工配方.混合燃料\n燃油的配方效率变得更好\n5000碳素+10铁块→10燃油 难度7000"},
    {.ID = 102, .Text = "每级使内存上限+2\n"},
    {.ID = 103, .Text = "每级使用地上限+1，上限5级\n（需要在二足兽科技树中才能解锁所需材料.饰品）"},
    {.ID = 104, .Text = "解锁发电模式.混合动力发电，并且每级使混合动力发电生产的电力+6（基础发电量60），需要持续消耗混合燃料，上限5级"},
    {.ID = 105, .Text = "解锁地标.电解池，可以大幅提升氯气和碱液的生产效率"},
    {.ID = 106, .Text = "每级可以多解锁一个可采集的天体"},
    {.ID = 107, .Text = "史莱姆星可以开采铝土矿，并且每级使所有采集器效率+10%，上限5级"},
    {.ID = 108, .Text = "增加冶练配方.铝合金，并且每级使所有冶练厂效率+10%，上限5级\n（需要在二足兽科技树中才能解锁所需材料.碱液）"},
    {.ID = 109, .Text = "每级使所有加工厂效率+10%，上限5级"},
    {.ID = 110, .Text = "每级使冰晶星资源效率+10%，并且用地上限+1，上限5级"},
    {.ID = 111, .Text = "增加冶练配方.砷化镓，并且每级使所有冶练厂效率+10%，上限5级"},
    {.ID = 112, .Text = "增加加工配方.子机，并且每级使所有加工厂效率+10%，上限5级"},
    {.ID = 113, .Text = "增加演算配方.显示核心，并且每级使所有演算室效率+10%，上限5级"},
    {.ID = 114, .Text = "每级使所有采集器效率+10%，上限5级"},
    {.ID = 115, .Text = "增加特殊演算配方.探索结晶，可用于真理升级（不会因回滚而重置），首次完成时追加新真理项目"},
    {.ID = 116, .Text = "每级使所有天体的水资源效率+10%，上限5级"},
    {.ID = 117, .Text = "玻璃、硅块、硅块（石英）的配方效率变得更好\n10000砂石→140玻璃 难度10000\n40000砂石→140硅块 难度30000\n40000石英矿→180硅块 难度20000\n并且每级使所有采集器效率+10%，上限5级"},
    {.ID = 118, .Text = "铜块、铁块的配方效率变得更好\n20000沉积岩→140铜块 难度20000\n20000沉积岩→140铁块 难度20000\n并且每级使所有冶练厂效率+10%，上限5级"},
    {.ID = 119, .Text = "磁盘、光盘的配方效率变得更好\n20基板+50铁块→12磁盘 难度20000\n30基板+30银块→12光盘 难度30000\n并且每级使所有演算室效率+10%，上限5级"},
    {.ID = 120, .Text = "地标.指挥塔等级上限+5，并且每级使所有加工厂效率+10%，上限5级"},
    {.ID = 121, .Text = "每级使所有天体的氢气、甲烷资源效率+10%，上限5级"},
    {.ID = 122, .Text = "增加冶练配方.锂化物，并且每级使所有采集器效率+10%，上限5级\n（需要在二足兽科技树中才能解锁所需材料.氯气、碱液）"},
    {.ID = 123, .Text = "增加加工配方.固体电池，并且每级使主舰电力+3，上限5级"},
    {.ID = 124, .Text = "每级使所有牧场效率+5%，上限5级"},
    {.ID = 125, .Text = "史莱姆星可以开采氢气，每级使史莱姆星资源效率+10%，并且用地上限+1，上限5级"},
    {.ID = 126, .Text = "哥布林星可以开采陨铁（哥布林星的稀土矿资源效率-10%），并且每级使所有采集器效率+10%，上限5级"},
    {.ID = 127, .Text = "增加冶练配方.强酸，并且每级使所有冶练厂效率+10%，上限5级\n（需要在二足兽科技树中才能解锁所需材料.氨、氯气）"},
    {.ID = 128, .Text = "增加冶练配方.铂族金属，并且每级使所有牧场效率+5%，上限5级"},
    {.ID = 129, .Text = "增加加工配方.高温容器，并且每级使所有加工厂效率+10%，上限5级"},
    {.ID = 130, .Text = "每级可以多解锁一个可采集的天体"},
    {.ID = 131, .Text = "每级使所有天体的放射岩资源效率+10%，上限5级"},
    {.ID = 132, .Text = "增加加工配方.通信模块，并且每级使所有采集器效率+10%，上限5级"},
    {.ID = 133, .Text = "每级提升3程序内存上限，上限5级（内存变动会在进入程序页面时结算）"},
    {.ID = 134, .Text = "解锁地标.通信阵列，并且每级使所有演算室效率+10%，上限5级"},
    {.ID = 135, .Text = "增加冶练配方.超导体，并且每级使所有冶练厂效率+10%，上限5级"},
    {.ID = 136, .Text = "增加加工配方.聚变燃料，并且每级使所有加工厂效率+10%，上限5级"},
    {.ID = 137, .Text = "催化剂的配方效率变得更好\n20000稀土矿→12催化剂 难度30000\n并且每级使所有采集器效率+10%，上限5级"},
    {.ID = 138, .Text = "每级使所有牧场效率+5%，并且用地上限+1，上限5级"},
    {.ID = 139, .Text = "解锁发电模式.核聚变发电，并且每级使多模式发电生产的电力+10（基础发电量100），需要持续消耗聚变燃料\n首次完成时解锁部分真理项目等级上限"},
    {.ID = 140, .Text = "地标.数据中心、存储机房、交通枢纽等级上限+1（Lv4时合计耗电120），地标.超频研究所等级上限+5"},
}};

// Entry i belongs to row i of kHumanTree, so a science added to one array has to be added at the
// same place in the other.
constexpr std::array<ScienceNote, 65> kHumanNotes{{
    {.ID = 1000, .Text = "需要完成硅基科技.二足兽养殖后才能研发，每级多解锁一个牧场，上限3级"},
    {.ID = 1001, .Text = "给二足兽提供跑轮作为运动器材，顺便每级生产1电力，上限5级"},
    {.ID = 1002, .Text = "每级使所有牧场效率+10%，上限5级"},
    {.ID = 1003, .Text = "每级使所有采集器效率+5%，上限5级\n"},
    {.ID = 1004, .Text = "每级使所有冶炼厂效率+5%，上限5级"},
    {.ID = 1005, .Text = "每级使用地上限+1，上限5级"},
    {.ID = 1006, .Text = "解锁牧场配方.教学器，每级使所有演算室效率+5%，上限5级"},
    {.ID = 1007, .Text = "每级使所有加工厂效率+5%，上限5级"},
    {.ID = 1008, .Text = "每级使所有牧场效率+10%，上限5级"},
    {.ID = 1009, .Text = "解锁牧场配方.氨，每级使所有牧场效率+10%，上限5级\n"},
    {.ID = 1010, .Text = "解锁程序.畜牧辅助，并且每级提升1程序内存上限，上限5级（内存变动会在进入程序页面时结算）"},
    {.ID = 1011, .Text = "解锁地标.培训所、宿舍，并且每级使用地上限+1，上限5级"},
    {.ID = 1012, .Text = "解锁牧场配方.作业服，每级使所有采集器效率+5%，上限5级"},
    {.ID = 1013, .Text = "混凝土的配方效率变得更好\n2000砂石+2000水→12混凝土 难度3000\n并且每级使所有冶炼厂效率+5%，上限5级\n"},
    {.ID = 1014, .Text = "铅块、银块的配方效率变得更好\n5000硫矿→12铅块 难度5000\n10000硫矿→12银块 难度10000\n并且每级使所有加工厂效率+5%，上限5级"},
    {.ID = 1015, .Text = "解锁牧场配方.乙醇，每级使所有牧场效率+10%，上限5级"},
    {.ID = 1016, .Text = "每级使所有演算室效率+5%，上限5级"},
    {.ID = 1017, .Text = "每级使所有采集器效率+5%，上限5级"},
    {.ID = 1018, .Text = "每级使所有冶炼厂效率+5%，上限5级"},
    {.ID = 1019, .Text = "每级使所有加工厂效率+5%，上限5级"},
    {.ID = 1020, .Text = "解锁牧场配方.药品，每级使所有牧场效率+10%，上限5级"},
    {.ID = 1021, .Text = "每级使所有演算室效率+5%，上限5级"},
    {.ID = 1022, .Text = "每级使所有采集器效率+5%，上限5级"},
    {.ID = 1023, .Text = "每级使所有冶炼厂效率+5%，上限5级"},
    {.ID = 1024, .Text = "每级使所有加工厂效率+5%，上限5级"},
    {.ID = 1025, .Text = "解锁牧场配方.饰品，每级使所有牧场效率+10%，上限5级"},
    {.ID = 1026, .Text = "火药的配方效率变得更好\n1000硫矿+5000碳素→12火药 难度10000\n并且每级使所有采集器效率+5%，上限5级"},
    {.ID = 1027, .Text = "金块的配方效率变得更好\n20000石英矿→12金块 难度20000\n并且每级使所有冶炼厂效率+5%，上限5级"},
    {.ID = 1028, .Text = "电池的配方效率变得更好\n50铁块+50铅块→12电池 难度20000\n并且每级使所有加工厂效率+5%，上限5级"},
    {.ID = 1029, .Text = "透镜的配方效率变得更好\n200玻璃+20银块→12透镜 难度20000\n并且每级使所有演算室效率+5%，上限5级"},
    {.ID = 1030, .Text = "解锁牧场配方.氯气，每级使所有加工厂效率+5%，上限5级"},
    {.ID = 1031, .Text = "解锁牧场配方.碱液，每级使所有冶炼厂效率+5%，上限5级"},
    {.ID = 1032, .Text = "食物的配方效率变得更好\n10000水→12食物 难度10000\n并且每级使所有牧场效率+10%，上限5级"},
    {.ID = 1033, .Text = "日用品、教学器的配方效率变得更好\n20塑料+10零件→12日用品 难度20000\n10电池+10处理器→12教学器 难度60000\n并且每级使所有演算室效率+5%，上限5级"},
    {.ID = 1034, .Text = "塑料的配方效率变得更好\n10000碳素+10000水→12塑料 难度10000\n并且每级使所有采集器效率+5%，上限5级"},
    {.ID = 1035, .Text = "每级使所有牧场效率+10%，上限5级"},
    {.ID = 1036, .Text = "芯片的配方效率变得更好\n50硅块+10铜块+10金块→12芯片 难度20000\n并且每级使所有加工厂效率+5%，上限5级"},
    {.ID = 1037, .Text = "每级使所有冶炼厂效率+5%，上限5级"},
    {.ID = 1038, .Text = "每级使所有采集器效率+5%，上限5级"},
    {.ID = 1039, .Text = "解锁地标.超频研究所，并且每级提升2程序内存上限，上限5级（内存变动会在进入程序页面时结算）"},
    {.ID = 1040, .Text = "解锁牧场配方.运兽车，每级使所有牧场效率+10%，上限5级"},
    {.ID = 1041, .Text = "氨的配方效率变得更好\n30000氢气+10000水→12氨 难度30000"},
    {.ID = 1042, .Text = "每级使所有演算室效率+5%，上限5级"},
    {.ID = 1043, .Text = "每级使所有采集器效率+5%，上限5级"},
    {.ID = 1044, .Text = "解锁地标.地质研究所，并且每级使用地上限+1，上限5级"},
    {.ID = 1045, .Text = "地标.地下电网等级上限+5（Lv6以上时将消耗更上位的素材），并且每级使所有牧场效率+10%，上限5级"},
    {.ID = 1046, .Text = "钢的配方效率变得更好\n50铁块+10000碳素→12钢 难度20000\n并且每级使所有冶炼厂效率+5%，上限5级"},
    {.ID = 1047, .Text = "传感器的配方效率变得更好\n20石墨烯+50基板→12传感器 难度60000\n并且每级使所有加工厂效率+5%，上限5级"},
    {.ID = 1048, .Text = "线缆、零件的配方效率变得更好\n500铜块→140线缆 难度50000\n500铁块→140零件 难度50000\n并且每级使所有采集器效率+5%，上限5级"},
    {.ID = 1049, .Text = "基板的配方效率变得更好\n300铜块+300硅块→140基板 难度100000\n并且每级使所有演算室效率+5%，上限5级"},
    {.ID = 1050, .Text = "解锁牧场配方.交流器\n并且每级使所有牧场效率+10%\n"},
    {.ID = 1051, .Text = "混凝土的配方效率变得更好\n20000砂石+20000水→140混凝土 难度30000\n并且每级使所有采集器效率+5%，上限5级"},
    {.ID = 1052, .Text = "钛块的配方效率变得更好\n10000金红石+10000氢气→12钛块 难度20000\n并且每级使所有冶炼厂效率+5%，上限5级"},
    {.ID = 1053, .Text = "发动机的配方效率变得更好\n200线缆+200零件→140发动机 难度100000\n并且每级使所有加工厂效率+5%，上限5级"},
    {.ID = 1054, .Text = "硬盘的配方效率变得更好\n10磁盘+10光盘+50铅块→12硬盘 难度30000\n并且每级使所有演算室效率+5%，上限5级"},
    {.ID = 1055, .Text = "作业服的配方效率变得更好\n30日用品+20石墨烯→12作业服 难度60000\n并且每级使所有牧场效率+10%，上限5级"},
    {.ID = 1056, .Text = "石墨烯的配方效率变得更好\n10000甲烷→12石墨烯 难度30000\n程序.气相沉积同时生产的氢气提升为20000\n并且每级使所有加工厂效率+5%，上限5级"},
    {.ID = 1057, .Text = "浓缩铀的配方效率变得更好\n15000放射岩+10锆合金+1铅块→12浓缩铀 难度30000\n并且每级使所有采集器效率+5%，上限5级"},
    {.ID = 1058, .Text = "锆合金的配方效率变得更好\n15000金红石+5000石英矿→12锆合金 难度30000\n并且每级使所有冶炼厂效率+5%，上限5级"},
    {.ID = 1059, .Text = "内存条的配方效率变得更好\n40塑料+20芯片→12内存条 难度40000\n并且每级使所有演算室效率+5%，上限5级"},
    {.ID = 1060, .Text = "乙醇的配方效率变得更好\n50食物→12乙醇 难度60000\n并且每级使所有牧场效率+10%，上限5级"},
    {.ID = 1061, .Text = "铅块、银块的配方效率变得更好\n50000硫矿→140铅块 难度50000\n100000硫矿→140银块 难度100000\n并且每级使所有采集器效率+5%，上限5级"},
    {.ID = 1062, .Text = "金刚石的配方效率变得更好\n50000甲烷+10催化剂→12金刚石 难度100000\n并且每级使所有冶炼厂效率+5%，上限5级"},
    {.ID = 1063, .Text = "结构框架的配方效率变得更好\n30钢+30钛块+10锆合金→12结构框架 难度60000\n并且每级使所有加工厂效率+5%，上限5级"},
    {.ID = 1064, .Text = "处理器的配方效率变得更好\n10传感器+30芯片→12处理器 难度60000\n并且每级使所有演算室效率+5%"},
}};

// These texts are shown as they stand. 科学数据文本 appends lines that depend on the game state to
// certain Yabou sciences and to none of these.
constexpr std::array<ScienceNote, 13> kBitNotes{{
    {.ID = 8000, .Text = "每级使位元存储上限+100000"},
    {.ID = 8001, .Text = "每级提升10%采集效率，效果与采集器等级与硅基科技树升级效果叠乘，野望科技树中同种类增益效果叠加"},
    {.ID = 8002, .Text = "每级提升10%冶练效率，效果与冶炼厂等级与硅基科技树升级效果叠乘，野望科技树中同种类增益效果叠加"},
    {.ID = 8003, .Text = "每级提升10%加工效率，效果与加工厂等级与硅基科技树升级效果叠乘，野望科技树中同种类增益效果叠加"},
    {.ID = 8004, .Text = "每级提升10%演算效率，效果与演算室等级与硅基科技树升级效果叠乘，野望科技树中同种类增益效果叠加"},
    {.ID = 8005, .Text = "主舰电力+5，上限10级"},
    {.ID = 8006, .Text = "需要解锁程序选项卡（完成硅基科技树45后台程序）才能研发，每级提升1程序内存上限，上限10级（内存变动会在进入程序页面时结算）"},
    {.ID = 8007, .Text = "根据等级依次解锁程序.超频采集，超频冶练、超频加工、超频演算、超频畜牧，并且赋予1级初始等级，可以使个别生产设施产量和耗电都加倍\n（超频畜牧需要进度达到二足兽养殖后才能使用）"},
    {.ID = 8008, .Text = "解锁硅基科技.设置地标后生效，每级使初始用地上限+1，上限10级"},
    {.ID = 8009, .Text = "需要硅基科技树进度达到76二足兽养殖后才能研发，每级提升10%牧场效率，效果与演算室等级与硅基科技树升级效果叠乘，野望科技树中同种类增益效果叠加"},
    {.ID = 8010, .Text = "研发硅基科技.大数据后才会生效，每级提升2程序内存上限，上限10级"},
    {.ID = 8011, .Text = "全局倍率+1%（全局倍率与其他效果叠乘，但是所有全局倍率相关效果数值叠加）"},
    {.ID = 8012, .Text = "首次完成硅基科技100.规模扩张后可以升级\n处于超频的设施，超频性能+10%（不增加耗电）"},
}};

// Six of these are only the beginning of the tooltip: 9001 to 9004, 9018 and 9022 can get a
// further line from 科学数据文本, which starts with its own line break. Their texts should therefore not
// end in one.
constexpr std::array<ScienceNote, 27> kYabouNotes{{
    {.ID = 9000, .Text = "每级每时刻生产1位元，并且主舰初始电力+5\n位元可以升级野望科技树右侧内容"},
    {.ID = 9001, .Text = "每级提升10%采集效率，效果与采集器等级与硅基科技树升级效果叠乘，野望科技树中同种类增益效果叠加"},
    {.ID = 9002, .Text = "每级提升10%冶练效率，效果与冶炼厂等级与硅基科技树升级效果叠乘，野望科技树中同种类增益效果叠加"},
    {.ID = 9003, .Text = "每级提升10%加工效率，效果与加工厂等级与硅基科技树升级效果叠乘，野望科技树中同种类增益效果叠加"},
    {.ID = 9004, .Text = "每级提升10%演算效率，效果与演算室等级与硅基科技树升级效果叠乘，野望科技树中同种类增益效果叠加"},
    {.ID = 9005, .Text = "每级使所有发电方式生产的电力+1，上限10级"},
    {.ID = 9006, .Text = "每级使初始拥有的采集器数量+1，上限5级"},
    {.ID = 9007, .Text = "每级使初始拥有的冶练厂数量+1，上限5级"},
    {.ID = 9008, .Text = "每级使初始拥有的加工厂数量+1，上限5级"},
    {.ID = 9009, .Text = "每级使初始拥有的演算所数量+1（需要研发科技.演算机构后才能生效），上限5级"},
    {.ID = 9010, .Text = "每级使初始拥有的电厂数量+1（需要研发科技.发电厂后才能生效），上限5级"},
    {.ID = 9011, .Text = "每级使初始用地上限+1，上限10级"},
    {.ID = 9012, .Text = "每级使所有9级以下的采集器、冶炼厂等设施，升级所需材料-1级（不会低于1级时费用），上限9级"},
    {.ID = 9013, .Text = "解锁新的采集器、冶炼厂、加工厂等设施时，赋予的初始等级+1，上限9级，并且不能超过改造经验的等级\n并且主舰选项卡追加<color=green>自动化</color>页面"},
    {.ID = 9014, .Text = "每级使所有10-19级的采集器、冶炼厂等设施，升级所需材料-1级（不会低于10级时费用），上限9级"},
    {.ID = 9015, .Text = "每级使电厂燃料的持续时间+1时刻，上限10级"},
    {.ID = 9016, .Text = "每级提升2程序内存上限，上限10级"},
    {.ID = 9017, .Text = "每级使所有20-29级的采集器、冶炼厂等设施，升级所需材料-1级（不会低于20级时费用），上限9级"},
    {.ID = 9018, .Text = "需要硅基科技树进度达到二足兽养殖后才能研发，每级提升10%牧场效率，野望科技树中同种类增益效果叠加"},
    {.ID = 9019, .Text = "每级使初始拥有的牧场数量+1（需要研发科技.二足兽养殖后才能生效），上限5级"},
    {.ID = 9020, .Text = "每级使二足兽科技.兽力发电的发电量+1，上限9级"},
    {.ID = 9021, .Text = "全局倍率+1%（全局倍率与其他效果叠乘，但是所有全局倍率相关效果数值叠加），上限10级"},
    {.ID = 9022, .Text = "程序.元数据生成的等级上限+1，并且提升5内存上限"},
    {.ID = 9023, .Text = "首次完成硅基科技100.规模扩张后可以升级\n地标.物流中心、大熔炉、工业园区、通信基站、宿舍等级上限+1（Lv6以上时将消耗更上位的素材）"},
    {.ID = 9024, .Text = "编号小于X，并且等级大于1的硅基科技可以自动升级（可以在主舰选项卡中设置）\nX=本项目等级*20"},
    {.ID = 9025, .Text = "编号小于X，并且等级大于1的二足兽科技可以自动升级（可以在主舰选项卡中设置）\nX=本项目等级*20"},
    {.ID = 9026, .Text = "首次完成硅基科技139.核聚变后可以升级\n采集经验、冶炼经验、加工经验、演算经验、畜牧经验的效果都提升10%"},
}};
// clang-format on

template <std::size_t N>
constexpr bool SameIds(const std::array<ScienceNote, N>& notes,
                       const std::array<ScienceDef, N>& tree) {
  // Both parameters share N, so arrays of different length do not even match the template, and the
  // loop needs no length test. Comparing IDs pairwise then carries the ordering proved by
  // Consecutive over to the notes.
  for (std::size_t i = 0; i < N; ++i) {
    if (notes[i].ID != tree[i].ID || notes[i].Text.empty()) return false;
  }
  return true;
}
// With this, an index that is valid for a row is also valid for its note, which NoteOf relies on.
static_assert(SameIds(kSiNotes, kSiTree) && SameIds(kHumanNotes, kHumanTree) &&
              SameIds(kBitNotes, kBitTree) && SameIds(kYabouNotes, kYabouTree));

// Only called for IDs that have a row.
std::string_view NoteOf(int ID) {
  // Tests upper limits only, in ascending order, so each line depends on the ones above having
  // taken the smaller IDs. An ID from a gap, such as 500, would pass the second test and turn into
  // a negative index. 科学数据文本 calls this after FindDef has found the row.
  if (ID <= ScienceMax) return kSiNotes[static_cast<std::size_t>(ID - 1)].Text;
  if (ID <= HumanScienceMax) return kHumanNotes[static_cast<std::size_t>(ID - 1000)].Text;
  if (ID <= BitMax) return kBitNotes[static_cast<std::size_t>(ID - 8000)].Text;
  return kYabouNotes[static_cast<std::size_t>(ID - 9000)].Text;
}

// [SECTION] Lookups

// The currency a Bit or Yabou science quotes when it has no further level; 0 for the item trees.
constexpr int CurrencyOf(int ID) {
  // The ranges are wider than the trees: 8050 has no row but still yields 9998. Since 科学数据 asks
  // for the currency before it looks for the row, such an ID returns a row that names the
  // currency.
  if (ID >= 8000 && ID <= 8999) return 9998;
  if (ID >= 9000 && ID <= 9099) return 9999;
  return 0;
}

// The level is passed in because the caller has already read it, and only the own-rule branch
// needs it. That branch comes first and disregards Stage, so a Stage set on such a row would have
// no effect.
bool IsUnlocked(const core::GameData& d, const ScienceDef& s, int level) {
  // For 9013 with 9012 at level 4, this is true at levels 0 to 3, false from 4 to 8 and true again
  // at 9. The test for the maximum keeps a finished science unlocked even when the prerequisite's
  // level is not above it.
  if (s.OwnRule) return level == s.Max || level < ScienceLevel(d, s.Pre);
  // Roots have to leave before the lookup below: ID 0 has level 0, so they would count as locked
  // forever. A Stage on a root would not be looked at either.
  if (s.Pre == 0) return true;
  // One level of the prerequisite is enough, whatever its maximum. Where a stage is given, both
  // conditions must hold: 8006 needs 8004 at level 1 or more and a GameStage of at least 11.
  return ScienceLevel(d, s.Pre) >= 1 && (s.Stage == 0 || d.GameStage >= s.Stage);
}

// The sciences whose tooltip states the rate that 9026 生产经验 raises.
constexpr bool IsExperience(int ID) { return (ID >= 9001 && ID <= 9004) || ID == 9018; }

}  // namespace

// Resolves the ID through ScienceSlot just as ScienceLevelPtr does, so a change to that mapping
// reaches reading and writing alike.
int ScienceLevel(const core::GameData& d, int ID) { return LevelAt(d, ScienceSlot(ID)); }

// Gives the element inside d itself, so writing through the pointer changes the game state
// directly, without any check of cost, maximum or unlock. The caller has to make those checks,
// handle null, and not keep the pointer longer than d.
int* ScienceLevelPtr(core::GameData& d, int ID) {
  const LevelSlot slot = ScienceSlot(ID);
  // A slot without an array marks an ID that has no stored level. The test has to come before the
  // member pointer is applied, since dereferencing a null one is undefined.
  if (slot.Array == nullptr) return nullptr;
  // The slot holds a pointer to a member of GameData, not to an object, so one slot works with any
  // GameData; this line binds it to the one given. The reference avoids a copy, to which the
  // returned pointer must not lead.
  core::IntArray& a = d.*slot.Array;
  // The array may be shorter than the ID range expects, so the index is compared with its real
  // size. The cast turns a negative index into a very large number, so this one comparison rejects
  // both ends.
  return static_cast<std::size_t>(slot.Index) < a.size() ? &a[static_cast<std::size_t>(slot.Index)]
                                                         : nullptr;
}

// Fills the row in stages and returns as soon as the rest does not apply: currency only for an
// unknown ID, then maximum and unlock state, and a price only while a further level exists. Being
// locked does not suppress the price, so callers must look at Unlocked separately.
ScienceRow 科学数据(const core::GameData& d, int ID) {
  ScienceRow row;
  // Set first so that the early returns below keep it. At the maximum a Bit science still names
  // 9998 and a Yabou science 9999, while the item trees name 0. When a price follows, the step's
  // own item replaces it.
  row.CostID1 = CurrencyOf(ID);
  const ScienceDef* s = FindDef(ID);
  if (s == nullptr) return row;
  // Read once and used for the unlock test, the maximum and the price, so all three refer to the
  // same level.
  const int level = ScienceLevel(d, ID);
  row.MaxLv = s->Max;
  row.Unlocked = IsUnlocked(d, *s, level);
  // Uses ≥ because a saved level may lie above the maximum. Without this exit the last step would
  // simply be extended and quote a price for a level that does not exist.
  if (level >= s->Max) return row;
  // For science 7 at level 6 the step from level 5 applies: 25 × (6 + 1) = 175 of item 1004 and 1
  // × 6 − 4 = 2 of item 3002. At level 4 the first step applies instead, with 125 of item 1004 and
  // no second item.
  const CostStep& step = StepAt(s->Cost, level);
  row.CostID1 = step.First.Item;
  row.CostNum1 = step.First.At(level);
  // Stays 0 with amount 0 when the step has a single cost, so a reader can take item 0 as nothing
  // to pay.
  row.CostID2 = step.Second.Item;
  row.CostNum2 = step.Second.At(level);
  return row;
}

// Starts from the fixed note and appends lines that depend on the current levels. It needs d for
// those lines only; the name and the note come from the tables.
ScienceText 科学数据文本(const core::GameData& d, int ID) {
  const ScienceDef* s = FindDef(ID);
  if (s == nullptr) return {"未命名", "无描述"};
  // The note is a view of constant text, so it is copied into a string before anything can be
  // appended.
  std::string text(NoteOf(ID));
  if (IsExperience(ID)) {
    // Adds a line only from level 1 on, because at level 0 the rate in the fixed text still
    // applies. At level 3 the line states 3 + 10 = 13%.
    const int production = ScienceLevel(d, 9026);
    if (production >= 1) {
      text += "\n由于生产经验效果，提升率变为";
      // Widened to 64 bits before the addition, so that a saved level near the 32-bit limit does
      // not overflow.
      text += std::to_string(int64_t{production} + 10);
      text += "%";
    }
  }
  // Shown only until the science is bought, as a notice of the memory that the second level of
  // program 0 takes. The 30 matches that program's entry in the program table and is written by
  // hand in both places.
  if (ID == 9022 && ScienceLevel(d, 9022) < 1) text += "\nLv2需要消耗30内存";
  // The name is a view of a literal in the constexpr table and stays valid after the return. The
  // text was built locally, so it is moved out instead of copied.
  return {s->Name, std::move(text)};
}

// Index 13 of the Yabou levels is science 9013. Its level is added to the basic level 1, so 0
// gives 1, 3 gives 4 and the table maximum of 9 gives 10. A negative saved level counts as no head
// start, so the result is never below 1.
int StartLevel(const core::GameData& d) {
  const int headStart = core::At(d.ScienceYabou, 13);
  // A saved level at the top of the range starts new facilities there rather than wrapping below 1.
  if (headStart <= 0) return 1;
  // The largest value is tested before adding, because signed overflow is undefined in C++ and
  // could not be detected reliably afterwards.
  return headStart == INT32_MAX ? INT32_MAX : headStart + 1;
}

}  // namespace progression
