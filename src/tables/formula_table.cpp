/*
 * Works out what a factory formula consumes, produces and needs in power and work under a given
 * game state. At compile time the hand-written tables become finished rows and lookup indexes, and
 * static_asserts stop the build when a table breaks a rule the lookups rely on. At run time an ID
 * becomes a table position, the owned sciences pick the base row or a batch-stage row, and a
 * landmark or crystal rule may then replace the work. FormulaRowIs follows the same path to test a
 * row the caller already holds, and FormulaInputsOf condenses the state behind these choices into
 * a comparable key. The functions take the game data as const and keep nothing between calls.
 */
#include "tables/formula_table.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

// [SECTION] Condition helpers
// [SECTION] Base table
// [SECTION] Batch stages
// [SECTION] Landmark and crystal work
// [SECTION] Lookups

namespace facilities {
namespace {

// [SECTION] Condition helpers

// Every condition here is "this science has been researched at least once".
using progression::ScienceGate;
using progression::gate::kAlways;
using progression::gate::Si;
using progression::gate::Si1;
// Must stay constexpr, because the constant tables below call it in their initializers.
constexpr ScienceGate Hu(int i) { return progression::gate::Human(i); }

// [SECTION] Base table
// Columns: ID, Name, inputs {item ID, amount per cycle} in slot order, output item and units per
// cycle, power drawn, work per cycle, the science that puts the formula in the list.

// clang-format off
constexpr std::array<FormulaDef, kFormulaCount> kFormulas{{
    // Refining
    {.ID = 1, .Name = "玻璃", .In = {{1, 100}}, .OutID = 1001, .OutNum = 1, .Electric = 1, .Hard = 100, .Offered = kAlways},
    {.ID = 2, .Name = "铜块", .In = {{2, 200}}, .OutID = 1002, .OutNum = 1, .Electric = 1, .Hard = 200, .Offered = kAlways},
    {.ID = 3, .Name = "铁块", .In = {{2, 200}}, .OutID = 1003, .OutNum = 1, .Electric = 1, .Hard = 200, .Offered = kAlways},
    {.ID = 4, .Name = "混凝土", .In = {{1, 200}, {3, 200}}, .OutID = 1004, .OutNum = 1, .Electric = 1, .Hard = 300, .Offered = Si(9)},
    {.ID = 5, .Name = "硅块", .In = {{1, 400}}, .OutID = 1005, .OutNum = 1, .Electric = 1, .Hard = 300, .Offered = Si(9)},
    {.ID = 6, .Name = "铅块", .In = {{4, 500}}, .OutID = 1006, .OutNum = 1, .Electric = 1, .Hard = 500, .Offered = Si(14)},
    {.ID = 7, .Name = "银块", .In = {{4, 1000}}, .OutID = 1007, .OutNum = 1, .Electric = 2, .Hard = 1000, .Offered = Si(14)},
    {.ID = 8, .Name = "火药", .In = {{4, 100}, {6, 500}}, .OutID = 1008, .OutNum = 1, .Electric = 2, .Hard = 1000, .Offered = Si(23)},
    {.ID = 9, .Name = "金块", .In = {{7, 2000}}, .OutID = 1009, .OutNum = 1, .Electric = 3, .Hard = 2000, .Offered = Si(32)},
    {.ID = 10, .Name = "硅块（石英）", .In = {{7, 400}}, .OutID = 1005, .OutNum = 1, .Electric = 1, .Hard = 200, .Offered = Si(32)},
    {.ID = 11, .Name = "塑料", .In = {{6, 1000}, {3, 1000}}, .OutID = 1010, .OutNum = 1, .Electric = 2, .Hard = 1000, .Offered = Si(37)},
    {.ID = 12, .Name = "钢", .In = {{1003, 5}, {6, 1000}}, .OutID = 1011, .OutNum = 1, .Electric = 2, .Hard = 2000, .Offered = Si(42)},
    {.ID = 13, .Name = "钛块", .In = {{8, 1000}, {5, 1000}}, .OutID = 1012, .OutNum = 1, .Electric = 2, .Hard = 2000, .Offered = Si(51)},
    {.ID = 14, .Name = "石墨烯", .In = {{9, 1000}}, .OutID = 1013, .OutNum = 1, .Electric = 3, .Hard = 3000, .Offered = Si(63)},
    {.ID = 15, .Name = "锆合金", .In = {{8, 1500}, {7, 500}}, .OutID = 1014, .OutNum = 1, .Electric = 3, .Hard = 3000, .Offered = Si(71)},
    {.ID = 16, .Name = "催化剂", .In = {{11, 2000}}, .OutID = 1015, .OutNum = 1, .Electric = 3, .Hard = 3000, .Offered = Si(82)},
    {.ID = 17, .Name = "金刚石", .In = {{9, 5000}, {1015, 1}}, .OutID = 1016, .OutNum = 1, .Electric = 4, .Hard = 10000, .Offered = Si(95)},
    {.ID = 18, .Name = "铝合金", .In = {{12, 5000}, {1012, 1}, {4010, 1}}, .OutID = 1017, .OutNum = 1, .Electric = 5, .Hard = 20000, .Offered = Si1(8)},
    {.ID = 19, .Name = "砷化镓", .In = {{11, 5000}, {12, 5000}}, .OutID = 1018, .OutNum = 1, .Electric = 5, .Hard = 20000, .Offered = Si1(11)},
    {.ID = 20, .Name = "锂化物", .In = {{7, 10000}, {4009, 1}, {4010, 1}}, .OutID = 1019, .OutNum = 1, .Electric = 5, .Hard = 30000, .Offered = Si1(22)},
    {.ID = 21, .Name = "强酸", .In = {{4004, 2}, {4009, 2}}, .OutID = 1020, .OutNum = 1, .Electric = 6, .Hard = 50000, .Offered = Si1(27)},
    {.ID = 22, .Name = "铂族金属", .In = {{13, 5000}, {5, 5000}, {1020, 1}}, .OutID = 1021, .OutNum = 1, .Electric = 6, .Hard = 50000, .Offered = Si1(28)},
    {.ID = 23, .Name = "超导体", .In = {{1012, 5}, {1018, 1}, {2015, 1}}, .OutID = 1022, .OutNum = 1, .Electric = 7, .Hard = 50000, .Offered = Si1(35)},
    // Machining
    {.ID = 1001, .Name = "光伏板", .In = {{1001, 5}, {1002, 1}, {1003, 1}}, .OutID = 2001, .OutNum = 1, .Electric = 1, .Hard = 300, .Offered = kAlways},
    {.ID = 1002, .Name = "线缆", .In = {{1002, 5}}, .OutID = 2002, .OutNum = 1, .Electric = 1, .Hard = 500, .Offered = kAlways},
    {.ID = 1003, .Name = "零件", .In = {{1003, 5}}, .OutID = 2003, .OutNum = 1, .Electric = 1, .Hard = 500, .Offered = kAlways},
    {.ID = 1004, .Name = "基板", .In = {{1002, 3}, {1005, 3}}, .OutID = 2004, .OutNum = 1, .Electric = 1, .Hard = 1000, .Offered = Si(10)},
    {.ID = 1005, .Name = "发动机", .In = {{2002, 2}, {2003, 2}}, .OutID = 2005, .OutNum = 1, .Electric = 1, .Hard = 1000, .Offered = Si(10)},
    {.ID = 1006, .Name = "电池", .In = {{1003, 5}, {1006, 5}}, .OutID = 2006, .OutNum = 1, .Electric = 2, .Hard = 2000, .Offered = Si(15)},
    {.ID = 1007, .Name = "燃气", .In = {{5, 1000}, {1003, 1}}, .OutID = 2007, .OutNum = 1, .Electric = 1, .Hard = 1000, .Offered = Si(16)},
    {.ID = 1008, .Name = "透镜", .In = {{1001, 20}, {1007, 2}}, .OutID = 2008, .OutNum = 1, .Electric = 2, .Hard = 2000, .Offered = Si(24)},
    {.ID = 1009, .Name = "芯片", .In = {{1005, 5}, {1002, 1}, {1009, 1}}, .OutID = 2009, .OutNum = 1, .Electric = 2, .Hard = 2000, .Offered = Si(33)},
    {.ID = 1010, .Name = "燃油", .In = {{6, 500}, {1003, 1}}, .OutID = 2010, .OutNum = 1, .Electric = 1, .Hard = 1000, .Offered = Si(38)},
    {.ID = 1011, .Name = "推进器", .In = {{1011, 2}, {1012, 2}, {2010, 2}}, .OutID = 2011, .OutNum = 1, .Electric = 3, .Hard = 4000, .Offered = Si(52)},
    {.ID = 1012, .Name = "传感器", .In = {{1013, 2}, {2004, 5}}, .OutID = 2012, .OutNum = 1, .Electric = 3, .Hard = 6000, .Offered = Si(64)},
    {.ID = 1013, .Name = "浓缩铀", .In = {{10, 1500}, {1014, 1}, {1006, 1}}, .OutID = 2013, .OutNum = 1, .Electric = 3, .Hard = 3000, .Offered = Si(72)},
    {.ID = 1014, .Name = "结构框架", .In = {{1011, 3}, {1012, 3}, {1014, 1}}, .OutID = 2014, .OutNum = 1, .Electric = 4, .Hard = 6000, .Offered = Si(83)},
    {.ID = 1015, .Name = "冷却剂", .In = {{4004, 2}, {1015, 2}}, .OutID = 2015, .OutNum = 1, .Electric = 4, .Hard = 6000, .Offered = Si(88)},
    {.ID = 1016, .Name = "激光器", .In = {{2008, 5}, {1016, 1}, {2015, 1}}, .OutID = 2016, .OutNum = 1, .Electric = 4, .Hard = 20000, .Offered = Si(96)},
    {.ID = 1017, .Name = "混合燃料", .In = {{2007, 2}, {2010, 2}, {2013, 1}}, .OutID = 2017, .OutNum = 1, .Electric = 4, .Hard = 6000, .Offered = Si1(1)},
    {.ID = 1018, .Name = "子机", .In = {{1011, 2}, {1017, 1}, {2017, 1}}, .OutID = 2018, .OutNum = 1, .Electric = 5, .Hard = 20000, .Offered = Si1(12)},
    {.ID = 1019, .Name = "固体电池", .In = {{2006, 5}, {1013, 1}, {1019, 1}}, .OutID = 2019, .OutNum = 1, .Electric = 5, .Hard = 30000, .Offered = Si1(23)},
    {.ID = 1020, .Name = "高温容器", .In = {{1014, 1}, {1021, 1}}, .OutID = 2020, .OutNum = 1, .Electric = 6, .Hard = 50000, .Offered = Si1(29)},
    {.ID = 1021, .Name = "通信模块", .In = {{1016, 1}, {1018, 1}}, .OutID = 2021, .OutNum = 1, .Electric = 6, .Hard = 60000, .Offered = Si1(32)},
    {.ID = 1022, .Name = "聚变燃料", .In = {{10, 10000}, {1022, 1}, {2020, 1}}, .OutID = 2022, .OutNum = 1, .Electric = 7, .Hard = 60000, .Offered = Si1(36)},
    // Computing (Hard of 2007, 2008, 2010, 2011 is the work before any crystal was made)
    {.ID = 2001, .Name = "磁盘", .In = {{2004, 2}, {1003, 5}}, .OutID = 3001, .OutNum = 1, .Electric = 2, .Hard = 2000, .Offered = kAlways},
    {.ID = 2002, .Name = "光盘", .In = {{2004, 3}, {1007, 3}}, .OutID = 3002, .OutNum = 1, .Electric = 2, .Hard = 3000, .Offered = Si(18)},
    {.ID = 2003, .Name = "硬盘", .In = {{3001, 1}, {3002, 1}, {1006, 5}}, .OutID = 3003, .OutNum = 1, .Electric = 2, .Hard = 3000, .Offered = Si(25)},
    {.ID = 2004, .Name = "内存条", .In = {{1010, 4}, {2009, 2}}, .OutID = 3004, .OutNum = 1, .Electric = 2, .Hard = 4000, .Offered = Si(40)},
    {.ID = 2005, .Name = "处理器", .In = {{2012, 1}, {2009, 3}}, .OutID = 3005, .OutNum = 1, .Electric = 3, .Hard = 6000, .Offered = Si(65)},
    {.ID = 2006, .Name = "闪存", .In = {{3004, 3}, {1015, 2}}, .OutID = 3006, .OutNum = 1, .Electric = 4, .Hard = 10000, .Offered = Si(84)},
    {.ID = 2007, .Name = "宇宙结晶", .In = {{2013, 5}, {2015, 3}, {3006, 2}}, .OutID = 3080, .OutNum = 1, .Electric = 5, .Hard = 10000, .Offered = Si(93)},
    {.ID = 2008, .Name = "宇宙结晶", .In = {{4003, 3}, {4005, 3}, {4007, 3}}, .OutID = 3080, .OutNum = 1, .Electric = 5, .Hard = 10000, .Offered = Si(93)},
    {.ID = 2009, .Name = "显示核心", .In = {{1018, 1}, {1010, 1}, {3005, 1}}, .OutID = 3007, .OutNum = 1, .Electric = 5, .Hard = 40000, .Offered = Si1(13)},
    {.ID = 2010, .Name = "探索结晶", .In = {{2016, 1}, {2018, 1}, {3007, 1}}, .OutID = 3081, .OutNum = 1, .Electric = 8, .Hard = 50000, .Offered = Si1(15)},
    {.ID = 2011, .Name = "探索结晶", .In = {{3080, 20}}, .OutID = 3081, .OutNum = 1, .Electric = 8, .Hard = 50000, .Offered = Si1(15)},
    // Ranch
    {.ID = 3001, .Name = "食物", .In = {{3, 1000}}, .OutID = 4001, .OutNum = 1, .Electric = 1, .Hard = 1000, .Offered = Si(76)},
    {.ID = 3002, .Name = "日用品", .In = {{1010, 2}, {2003, 1}}, .OutID = 4002, .OutNum = 1, .Electric = 1, .Hard = 2000, .Offered = Si(76)},
    {.ID = 3003, .Name = "教学器", .In = {{2006, 1}, {3005, 1}}, .OutID = 4003, .OutNum = 1, .Electric = 2, .Hard = 6000, .Offered = Hu(6)},
    {.ID = 3004, .Name = "氨", .In = {{5, 3000}, {3, 1000}}, .OutID = 4004, .OutNum = 1, .Electric = 3, .Hard = 3000, .Offered = Hu(9)},
    {.ID = 3005, .Name = "作业服", .In = {{4002, 3}, {1013, 2}}, .OutID = 4005, .OutNum = 1, .Electric = 2, .Hard = 6000, .Offered = Hu(12)},
    {.ID = 3006, .Name = "乙醇", .In = {{4001, 6}}, .OutID = 4006, .OutNum = 1, .Electric = 3, .Hard = 6000, .Offered = Hu(15)},
    {.ID = 3007, .Name = "药品", .In = {{4004, 2}, {4006, 1}}, .OutID = 4007, .OutNum = 1, .Electric = 4, .Hard = 6000, .Offered = Hu(20)},
    {.ID = 3008, .Name = "饰品", .In = {{1007, 1}, {1009, 1}, {1016, 1}}, .OutID = 4008, .OutNum = 1, .Electric = 4, .Hard = 20000, .Offered = Hu(25)},
    {.ID = 3009, .Name = "氯气", .In = {{3, 5000}, {4001, 2}}, .OutID = 4009, .OutNum = 1, .Electric = 5, .Hard = 30000, .Offered = Hu(30)},
    {.ID = 3010, .Name = "碱液", .In = {{3, 5000}, {4006, 1}}, .OutID = 4010, .OutNum = 1, .Electric = 5, .Hard = 30000, .Offered = Hu(31)},
    {.ID = 3011, .Name = "运兽车", .In = {{2005, 1}, {2014, 1}, {2019, 1}}, .OutID = 4011, .OutNum = 1, .Electric = 5, .Hard = 30000, .Offered = Hu(40)},
    {.ID = 3012, .Name = "交流器", .In = {{4003, 1}, {2021, 1}}, .OutID = 4012, .OutNum = 1, .Electric = 6, .Hard = 60000, .Offered = Hu(50)},
}};
// clang-format on

constexpr int FamilySize(FactoryKind k) { return LastFormulaId(k) - FirstFormulaId(k) + 1; }

// Both ends of an ID range count, so Refining's 1..23 gives 23 - 1 + 1 = 23. A new formula needs
// its row, its kind's LastFormulaId, kFormulaCount and the counts asserted here and after
// CountOfKind changed together.
static_assert(FamilySize(FactoryKind::Refining) == 23);
static_assert(FamilySize(FactoryKind::Machining) == 22);
static_assert(FamilySize(FactoryKind::Computing) == 11);
static_assert(FamilySize(FactoryKind::Ranch) == 12);
// None's range {0, -1} gives -1 - 0 + 1 = 0, so it adds no rows to an offset.
static_assert(FamilySize(FactoryKind::None) == 0);

// Position of a formula in kFormulas, or -1, by scanning the families.
constexpr int ScanIndexOf(int id) {
  // Rows taken up by the families already passed. ID 1003 skips Refining's 23 rows and lands at 23
  // + 1003 - 1001 = 25.
  int offset = 0;
  for (FactoryKind k : kFactoryKindList) {
    if (id >= FirstFormulaId(k) && id <= LastFormulaId(k)) return offset + id - FirstFormulaId(k);
    offset += FamilySize(k);
  }
  return -1;
}

// Each family's IDs lie in its own thousand (kind position × 1000 + 1 on), so the thousand picks
// the family without a scan.
struct Family {
  int First = 0;
  // Unsigned to match the wrapped difference that IndexOf compares with it.
  unsigned Count = 0;
  // Position in kFormulas of the family's first row.
  int Offset = 0;
};
// Adds up the family sizes, which gives offsets 0, 23, 45 and 56. They are right only while
// kFormulas lists the families in the order of kFactoryKindList, which IdsInTableOrder checks.
constexpr std::array<Family, kFactoryKindCount> MakeFamilies() {
  std::array<Family, kFactoryKindCount> out{};
  int offset = 0;
  for (std::size_t i = 0; i < kFactoryKindList.size(); ++i) {
    const FactoryKind k = kFactoryKindList[i];
    out[i] = {FirstFormulaId(k), static_cast<unsigned>(FamilySize(k)), offset};
    offset += FamilySize(k);
  }
  return out;
}
constexpr std::array<Family, kFactoryKindCount> kFamilies = MakeFamilies();

// Position of a formula in kFormulas, or -1.
constexpr int IndexOf(int id) {
  // Zero and negatives leave here, so the quotient is never negative when it is cast to an index
  // and the subtraction below cannot overflow.
  if (id < 1) return -1;
  const auto k = static_cast<std::size_t>(id / 1000);
  // IDs from 4000 on have no family and must not index kFamilies.
  if (k >= kFamilies.size()) return -1;
  const Family& f = kFamilies[k];
  // An ID just below its family, such as 1000, gives -1, which wraps to a huge unsigned value, so
  // the one comparison with Count rejects both ends. For 2005 the family is 2005 / 1000 = 2, j is
  // 4 and the position is 45 + 4 = 49.
  const unsigned j = static_cast<unsigned>(id - f.First);
  return j < f.Count ? f.Offset + static_cast<int>(j) : -1;
}

// Proves at compile time that the division in IndexOf agrees with the plain scan. It first
// requires both ends of each range to lie in the thousand that equals the kind's position, then
// compares the two lookups ID by ID.
constexpr bool IndexMatchesScan() {
  for (FactoryKind k : kFactoryKindList) {
    if (FirstFormulaId(k) / 1000 != KindIndex(k) || LastFormulaId(k) / 1000 != KindIndex(k)) {
      return false;
    }
  }
  // The span takes in negatives, zero, the gaps between families and IDs past the last one, 3012,
  // so rejected IDs are compared as well as valid ones.
  for (int id = -5; id <= 5000; ++id) {
    if (IndexOf(id) != ScanIndexOf(id)) return false;
  }
  return true;
}
static_assert(IndexMatchesScan());

// Every family's IDs appear in ascending order without gaps, families in table order.
constexpr bool IdsInTableOrder() {
  // Counts rows across all families. A gap, a repeat or a swapped row puts a different ID at
  // position i than the ranges predict, and the position arithmetic in IndexOf would then return
  // another formula's row.
  std::size_t i = 0;
  for (FactoryKind k : kFactoryKindList) {
    for (int id = FirstFormulaId(k); id <= LastFormulaId(k); ++id) {
      if (i >= kFormulas.size() || kFormulas[i].ID != id) return false;
      ++i;
    }
  }
  // Rows left over here would have an ID outside the declared ranges, or would be empty ones
  // because kFormulaCount is larger than the list.
  return i == kFormulas.size();
}
static_assert(IdsInTableOrder());

// Classifies each row by its own ID, so the asserts below test the rows themselves, while those on
// FamilySize test only the declared ranges.
constexpr int CountOfKind(FactoryKind k) {
  int n = 0;
  for (const FormulaDef& f : kFormulas) n += FormulaKindOf(f.ID) == k ? 1 : 0;
  return n;
}
static_assert(CountOfKind(FactoryKind::Refining) == 23);
static_assert(CountOfKind(FactoryKind::Machining) == 22);
static_assert(CountOfKind(FactoryKind::Computing) == 11);
static_assert(CountOfKind(FactoryKind::Ranch) == 12);

// [SECTION] Batch stages

// A larger batch that replaces a formula's amounts, output count and work while When is owned
// and Unless (the next stage's science, if any) is not.
struct BatchStage {
  // The formula whose base row this stage replaces. Two stages may share an ID.
  int ID = 0;
  ScienceGate When{};
  // Left empty on a formula's final stage, which nothing supersedes.
  ScienceGate Unless{};
  FormulaInput In[3]{};
  // Only checked against the base row by StagesKeepItems; MakeStageRows takes the output item from
  // the base row.
  int OutID = 0;
  // Replaces the base count and is not a multiplier. Formula 1 turns 100 units into 1, then 1000
  // into 12, then 10000 into 140.
  int OutNum = 0;
  double Hard = 0;
};

// Columns: formula ID, science owned, science not owned (stage 2 of a two-stage formula),
// inputs {item ID, amount} in slot order, output item and units, work per cycle.

// clang-format off
constexpr BatchStage kBatchStages[] = {
    {.ID = 1, .When = Si(55), .Unless = Si1(17), .In = {{1, 1000}}, .OutID = 1001, .OutNum = 12, .Hard = 1000},
    {.ID = 1, .When = Si1(17), .In = {{1, 10000}}, .OutID = 1001, .OutNum = 140, .Hard = 10000},
    {.ID = 2, .When = Si(56), .Unless = Si1(18), .In = {{2, 2000}}, .OutID = 1002, .OutNum = 12, .Hard = 2000},
    {.ID = 2, .When = Si1(18), .In = {{2, 20000}}, .OutID = 1002, .OutNum = 140, .Hard = 20000},
    {.ID = 3, .When = Si(56), .Unless = Si1(18), .In = {{2, 2000}}, .OutID = 1003, .OutNum = 12, .Hard = 2000},
    {.ID = 3, .When = Si1(18), .In = {{2, 20000}}, .OutID = 1003, .OutNum = 140, .Hard = 20000},
    {.ID = 4, .When = Hu(13), .Unless = Hu(51), .In = {{1, 2000}, {3, 2000}}, .OutID = 1004, .OutNum = 12, .Hard = 3000},
    {.ID = 4, .When = Hu(51), .In = {{1, 20000}, {3, 20000}}, .OutID = 1004, .OutNum = 140, .Hard = 30000},
    {.ID = 5, .When = Si(55), .Unless = Si1(17), .In = {{1, 4000}}, .OutID = 1005, .OutNum = 12, .Hard = 3000},
    {.ID = 5, .When = Si1(17), .In = {{1, 40000}}, .OutID = 1005, .OutNum = 140, .Hard = 30000},
    {.ID = 6, .When = Hu(14), .Unless = Hu(61), .In = {{4, 5000}}, .OutID = 1006, .OutNum = 12, .Hard = 5000},
    {.ID = 6, .When = Hu(61), .In = {{4, 50000}}, .OutID = 1006, .OutNum = 140, .Hard = 50000},
    {.ID = 7, .When = Hu(14), .Unless = Hu(61), .In = {{4, 10000}}, .OutID = 1007, .OutNum = 12, .Hard = 10000},
    {.ID = 7, .When = Hu(61), .In = {{4, 100000}}, .OutID = 1007, .OutNum = 140, .Hard = 100000},
    {.ID = 8, .When = Hu(26), .In = {{4, 1000}, {6, 5000}}, .OutID = 1008, .OutNum = 12, .Hard = 10000},
    {.ID = 9, .When = Hu(27), .In = {{7, 20000}}, .OutID = 1009, .OutNum = 12, .Hard = 20000},
    {.ID = 10, .When = Si(55), .Unless = Si1(17), .In = {{7, 4000}}, .OutID = 1005, .OutNum = 15, .Hard = 2000},
    {.ID = 10, .When = Si1(17), .In = {{7, 40000}}, .OutID = 1005, .OutNum = 180, .Hard = 20000},
    {.ID = 11, .When = Hu(34), .In = {{6, 10000}, {3, 10000}}, .OutID = 1010, .OutNum = 12, .Hard = 10000},
    {.ID = 12, .When = Hu(46), .In = {{1003, 50}, {6, 10000}}, .OutID = 1011, .OutNum = 12, .Hard = 20000},
    {.ID = 13, .When = Hu(52), .In = {{8, 10000}, {5, 10000}}, .OutID = 1012, .OutNum = 12, .Hard = 20000},
    {.ID = 14, .When = Hu(56), .In = {{9, 10000}}, .OutID = 1013, .OutNum = 12, .Hard = 30000},
    {.ID = 15, .When = Hu(58), .In = {{8, 15000}, {7, 5000}}, .OutID = 1014, .OutNum = 12, .Hard = 30000},
    {.ID = 16, .When = Si1(37), .In = {{11, 20000}}, .OutID = 1015, .OutNum = 12, .Hard = 30000},
    {.ID = 17, .When = Hu(62), .In = {{9, 50000}, {1015, 10}}, .OutID = 1016, .OutNum = 12, .Hard = 100000},
    {.ID = 1001, .When = Si(58), .In = {{1001, 50}, {1002, 10}, {1003, 10}}, .OutID = 2001, .OutNum = 12, .Hard = 3000},
    {.ID = 1002, .When = Si(57), .Unless = Hu(48), .In = {{1002, 50}}, .OutID = 2002, .OutNum = 12, .Hard = 5000},
    {.ID = 1002, .When = Hu(48), .In = {{1002, 500}}, .OutID = 2002, .OutNum = 140, .Hard = 50000},
    {.ID = 1003, .When = Si(57), .Unless = Hu(48), .In = {{1003, 50}}, .OutID = 2003, .OutNum = 12, .Hard = 5000},
    {.ID = 1003, .When = Hu(48), .In = {{1003, 500}}, .OutID = 2003, .OutNum = 140, .Hard = 50000},
    {.ID = 1004, .When = Si(57), .Unless = Hu(49), .In = {{1002, 30}, {1005, 30}}, .OutID = 2004, .OutNum = 12, .Hard = 10000},
    {.ID = 1004, .When = Hu(49), .In = {{1002, 300}, {1005, 300}}, .OutID = 2004, .OutNum = 140, .Hard = 100000},
    {.ID = 1005, .When = Si(58), .Unless = Hu(53), .In = {{2002, 12}, {2003, 12}}, .OutID = 2005, .OutNum = 6, .Hard = 5000},
    {.ID = 1005, .When = Hu(53), .In = {{2002, 200}, {2003, 200}}, .OutID = 2005, .OutNum = 140, .Hard = 100000},
    {.ID = 1006, .When = Hu(28), .In = {{1003, 50}, {1006, 50}}, .OutID = 2006, .OutNum = 12, .Hard = 20000},
    {.ID = 1007, .When = Si(68), .In = {{5, 10000}, {1003, 10}}, .OutID = 2007, .OutNum = 10, .Hard = 7000},
    {.ID = 1008, .When = Hu(29), .In = {{1001, 200}, {1007, 20}}, .OutID = 2008, .OutNum = 12, .Hard = 20000},
    {.ID = 1009, .When = Hu(36), .In = {{1005, 50}, {1002, 10}, {1009, 10}}, .OutID = 2009, .OutNum = 12, .Hard = 20000},
    {.ID = 1010, .When = Si1(1), .In = {{6, 5000}, {1003, 10}}, .OutID = 2010, .OutNum = 10, .Hard = 7000},
    {.ID = 1012, .When = Hu(47), .In = {{1013, 20}, {2004, 50}}, .OutID = 2012, .OutNum = 12, .Hard = 60000},
    {.ID = 1013, .When = Hu(57), .In = {{10, 15000}, {1014, 10}, {1006, 1}}, .OutID = 2013, .OutNum = 12, .Hard = 30000},
    {.ID = 1014, .When = Hu(63), .In = {{1011, 30}, {1012, 30}, {1014, 10}}, .OutID = 2014, .OutNum = 12, .Hard = 60000},
    {.ID = 2001, .When = Si1(19), .In = {{2004, 20}, {1003, 50}}, .OutID = 3001, .OutNum = 12, .Hard = 20000},
    {.ID = 2002, .When = Si1(19), .In = {{2004, 30}, {1007, 30}}, .OutID = 3002, .OutNum = 12, .Hard = 30000},
    {.ID = 2003, .When = Hu(54), .In = {{3001, 10}, {3002, 10}, {1006, 50}}, .OutID = 3003, .OutNum = 12, .Hard = 30000},
    {.ID = 2004, .When = Hu(59), .In = {{1010, 40}, {2009, 20}}, .OutID = 3004, .OutNum = 12, .Hard = 40000},
    {.ID = 2005, .When = Hu(64), .In = {{2012, 10}, {2009, 30}}, .OutID = 3005, .OutNum = 12, .Hard = 60000},
    {.ID = 3001, .When = Hu(32), .In = {{3, 10000}}, .OutID = 4001, .OutNum = 12, .Hard = 10000},
    {.ID = 3002, .When = Hu(33), .In = {{1010, 20}, {2003, 10}}, .OutID = 4002, .OutNum = 12, .Hard = 20000},
    {.ID = 3003, .When = Hu(33), .In = {{2006, 10}, {3005, 10}}, .OutID = 4003, .OutNum = 12, .Hard = 60000},
    {.ID = 3004, .When = Hu(41), .In = {{5, 30000}, {3, 10000}}, .OutID = 4004, .OutNum = 12, .Hard = 30000},
    {.ID = 3005, .When = Hu(55), .In = {{4002, 30}, {1013, 20}}, .OutID = 4005, .OutNum = 12, .Hard = 60000},
    {.ID = 3006, .When = Hu(60), .In = {{4001, 50}}, .OutID = 4006, .OutNum = 12, .Hard = 60000},
};
// clang-format on

constexpr std::size_t kBatchStageCount = std::size(kBatchStages);
// The literal has to change with the table, so a row added or dropped by accident stops the build.
static_assert(kBatchStageCount == 53);

// The threshold counts too: the same science at two different levels makes two different
// conditions.
constexpr bool SameScience(ScienceGate a, ScienceGate b) {
  return a.Science == b.Science && a.AtLeast == b.AtLeast;
}

// A stage changes amounts only: its item IDs are the base row's, slot by slot.
constexpr bool StagesKeepItems() {
  for (const BatchStage& s : kBatchStages) {
    const int i = IndexOf(s.ID);
    // MakeStageSpans and MakeStageRows use IndexOf's result as an array position without testing
    // it, so an unknown ID has to be caught here.
    if (i < 0) return false;
    const FormulaDef& f = kFormulas[static_cast<std::size_t>(i)];
    if (s.OutID != f.OutID || s.OutNum <= 0 || s.Hard <= 0) return false;
    for (int k = 0; k < 3; ++k) {
      // A slot is either empty, with ID 0 and no amount, or filled with both. Order matters as
      // well: formula 12 takes item 1003 in the first slot and item 6 in the second, so its stage
      // must list them the same way round, or the amounts would be paired with the wrong items.
      if (s.In[k].ID != f.In[k].ID || (s.In[k].ID != 0) != (s.In[k].Num > 0)) return false;
    }
  }
  return true;
}
static_assert(StagesKeepItems());

// Stages are sorted by formula ID; each formula has at most one final stage (no Unless), and a
// stage 2 yields to exactly that final stage, so at most one stage applies at a time.
constexpr bool StagesExclusive() {
  for (std::size_t i = 0; i < kBatchStageCount; ++i) {
    const BatchStage& s = kBatchStages[i];
    // Owned answers false for a gate on no science, so such a stage could never apply.
    if (s.When.Science == 0) return false;
    // Ascending IDs keep the stages of one formula adjacent. MakeStageSpans depends on this, since
    // it stores just a first position and a count.
    if (i > 0 && kBatchStages[i - 1].ID > s.ID) return false;
    int finals = 0;
    // A final stage has nothing to yield to and passes at once. Another stage passes only if the
    // loop below finds a final stage whose When equals its Unless.
    bool yieldsToFinal = s.Unless.Science == 0;
    for (const BatchStage& t : kBatchStages) {
      // Looks only at final stages of the same formula, the stage itself included if it is one.
      if (t.ID != s.ID || t.Unless.Science != 0) continue;
      ++finals;
      // For formula 1, the first stage's Unless is Si1(17) and the final stage's When is Si1(17),
      // so the larger batch takes over in the same step in which the smaller one ends.
      if (SameScience(t.When, s.Unless)) yieldsToFinal = true;
    }
    if (finals != 1 || !yieldsToFinal) return false;
  }
  return true;
}
static_assert(StagesExclusive());

// A run of neighbouring stages. Count 0 means the formula has none, as with formula 18, and the
// loop in StagedRow then runs zero times.
struct StageSpan {
  // Position in kBatchStages and equally in kStageGates and kStageRows, which are built in the
  // same order.
  std::size_t First = 0;
  std::size_t Count = 0;
};

// The stages of each formula, by table position, so a lookup does not scan the whole list.
constexpr std::array<StageSpan, kFormulaCount> MakeStageSpans() {
  std::array<StageSpan, kFormulaCount> spans{};
  for (std::size_t i = 0; i < kBatchStageCount; ++i) {
    StageSpan& span = spans[static_cast<std::size_t>(IndexOf(kBatchStages[i].ID))];
    // The first stage met fixes where the run starts and later ones only lengthen it, which works
    // because the list is sorted. Formula 1 gets {0, 2}, formula 2 gets {2, 2} and formula 8 gets
    // {14, 1}.
    if (span.Count == 0) span.First = i;
    ++span.Count;
  }
  return spans;
}
constexpr std::array<StageSpan, kFormulaCount> kStageSpans = MakeStageSpans();

// [SECTION] Landmark and crystal work

// Work of a formula while a landmark is built (level ≥ 1).
struct LandmarkWork {
  int ID = 0;
  int Landmark = 0;  // index of BuildLv
  // Replaces the work outright: 3009 and 3010 go from 30000 to 10000.
  double Hard = 0;
};

// Columns: formula ID, landmark, work while it stands.
constexpr LandmarkWork kLandmarkWork[] = {
    {.ID = 3009, .Landmark = 19, .Hard = 10000},
    {.ID = 3010, .Landmark = 19, .Hard = 10000},
};

// Work that rises by Step for every full hundred of a crystal ever made.
struct CrystalWork {
  int ID = 0;
  int Record = 0;  // index of RecordMax (item ID − 3000)
  // Also the work while fewer than 100 have been made, so it must equal Hard of the base row.
  double Step = 0;
};

// Columns: formula ID, crystal record, work per step.
constexpr CrystalWork kCrystalWork[] = {
    {.ID = 2007, .Record = 80, .Step = 10000},
    {.ID = 2008, .Record = 80, .Step = 10000},
    {.ID = 2010, .Record = 81, .Step = 50000},
    {.ID = 2011, .Record = 81, .Step = 50000},
};

// MakeWorkIndex writes to the position IndexOf returns without testing it, so rows with an unknown
// formula ID are rejected here.
constexpr bool WorkRowsMatchTable() {
  for (const LandmarkWork& w : kLandmarkWork) {
    if (IndexOf(w.ID) < 0 || w.Hard <= 0) return false;
  }
  for (const CrystalWork& w : kCrystalWork) {
    const int i = IndexOf(w.ID);
    // The first step is the base row's work, so the table and this rule agree below 100 made.
    if (i < 0 || kFormulas[static_cast<std::size_t>(i)].Hard != w.Step) return false;
  }
  return true;
}
static_assert(WorkRowsMatchTable());

// A formula has at most one row in each work table, so an index per formula finds it.
constexpr bool OneWorkRowEach() {
  // Compares each pair once, with j starting after i. A second row for the same formula would
  // overwrite the first in MakeWorkIndex and the first rule would be lost without notice.
  for (std::size_t i = 0; i < std::size(kLandmarkWork); ++i) {
    for (std::size_t j = i + 1; j < std::size(kLandmarkWork); ++j) {
      if (kLandmarkWork[i].ID == kLandmarkWork[j].ID) return false;
    }
  }
  for (std::size_t i = 0; i < std::size(kCrystalWork); ++i) {
    for (std::size_t j = i + 1; j < std::size(kCrystalWork); ++j) {
      if (kCrystalWork[i].ID == kCrystalWork[j].ID) return false;
    }
  }
  return true;
}
static_assert(OneWorkRowEach());

// Where a formula's landmark and crystal work rows sit (-1: none), so a lookup reads only its own.
struct WorkIndex {
  // Row 0 is a real row, so only a negative value can stand for none.
  int Landmark = -1;
  int Crystal = -1;
};
// Formulas without a rule keep {-1, -1}, the case HasWork filters out. Formula 2010 gets Crystal
// 2, and 3010 gets Landmark 1.
constexpr std::array<WorkIndex, kFormulaCount> MakeWorkIndex() {
  std::array<WorkIndex, kFormulaCount> out{};
  for (std::size_t i = 0; i < std::size(kLandmarkWork); ++i) {
    out[static_cast<std::size_t>(IndexOf(kLandmarkWork[i].ID))].Landmark = static_cast<int>(i);
  }
  for (std::size_t i = 0; i < std::size(kCrystalWork); ++i) {
    out[static_cast<std::size_t>(IndexOf(kCrystalWork[i].ID))].Crystal = static_cast<int>(i);
  }
  return out;
}
constexpr std::array<WorkIndex, kFormulaCount> kWorkIndex = MakeWorkIndex();

// A gate on no science is never owned: the callers say what such a gate means.
bool Owned(const core::GameData& d, ScienceGate s) {
  // The callers differ on purpose: StageApplies reads an empty Unless as no obstacle, while 配方已解锁
  // reads an empty Offered as listed from the start.
  return s.Science != 0 && progression::Holds(d, s);
}
bool Owned(const core::GameData& d, const progression::LevelGate& g) {
  // Any plays the part that Science == 0 plays in the overload above, and the level slot is not
  // read for such a gate.
  return !g.Any && progression::LevelAt(d, g.Slot) >= g.AtLeast;
}

// The stages' gates with their level slots resolved, so a lookup decodes no science ID.
struct StageGates {
  progression::LevelGate When, Unless;
};
// Keeps the order of kBatchStages, so one stage position finds both its gates here and its row in
// kStageRows.
constexpr std::array<StageGates, kBatchStageCount> MakeStageGates() {
  std::array<StageGates, kBatchStageCount> out{};
  for (std::size_t i = 0; i < kBatchStageCount; ++i) {
    out[i] = {progression::Resolve(kBatchStages[i].When),
              progression::Resolve(kBatchStages[i].Unless)};
  }
  return out;
}
constexpr std::array<StageGates, kBatchStageCount> kStageGates = MakeStageGates();

// For formula 1, Si(55) alone selects the batch of 12. Once Si1(17) is owned, that stage's Unless
// holds and it drops out, and the final stage with 140 applies. The final stage does not ask for
// the earlier science, so Si1(17) without Si(55) selects it too.
bool StageApplies(const core::GameData& d, const StageGates& s) {
  return Owned(d, s.When) && (s.Unless.Any || !Owned(d, s.Unless));
}

// The stages' gates without repeats (a stage 2's Unless is its final stage's When), each one bit
// of FormulaInputs::gates.
constexpr bool SameGate(const progression::LevelGate& a, const progression::LevelGate& b) {
  // The threshold is part of the identity, because one level slot tested at two thresholds needs
  // two bits.
  return a.Slot.Array == b.Slot.Array && a.Slot.Index == b.Slot.Index && a.AtLeast == b.AtLeast;
}
struct DistinctGates {
  // Room for two gates per stage, the case in which none repeats.
  std::array<progression::LevelGate, 2 * kBatchStageCount> gates{};
  // Entries from here on are filler and must not be read as gates.
  std::size_t count = 0;
};
// Gates are numbered by first appearance in the stage list. The final stage of formula 1 asks for
// Si1(17), already added as the Unless of the stage before, so it takes no second bit. Reordering
// stages renumbers the bits, so two FormulaInputs are comparable only if the same tables produced
// them.
constexpr DistinctGates MakeDistinctGates() {
  DistinctGates out;
  const auto add = [&out](const progression::LevelGate& g) {
    // The empty Unless of a final stage depends on no state, so it needs no bit.
    if (g.Any) return;
    for (std::size_t i = 0; i < out.count; ++i) {
      if (SameGate(out.gates[i], g)) return;
    }
    out.gates[out.count++] = g;
  };
  for (const StageGates& s : kStageGates) {
    add(s.When);
    add(s.Unless);
  }
  return out;
}
constexpr DistinctGates kDistinctGates = MakeDistinctGates();
constexpr std::size_t kGateCount = kDistinctGates.count;
// Landmark bits start right after the last gate bit, so the two groups share the words without
// overlapping.
constexpr std::size_t kLandmarkWorkBit = kGateCount;

// FormulaInputsOf picks the word with bit / 64 and does no range check, so a bit past 127 would
// write outside the array.
static_assert(kLandmarkWorkBit + std::size(kLandmarkWork) <= 64 * 2,
              "FormulaInputs::gates holds a bit per gate and per landmark work row");
// FormulaInputsOf fills one entry per crystal row, so a new row there needs a larger crystalSteps
// in the header.
static_assert(std::size(kCrystalWork) == std::tuple_size_v<decltype(FormulaInputs::crystalSteps)>);

}  // namespace

// [SECTION] Lookups

const FormulaDef* FormulaBase(int id) {
  const int i = IndexOf(id);
  // Points into the constant table, so the pointer stays valid for the whole run and the caller
  // owns nothing. An unknown ID gives null, which callers have to test for.
  return i < 0 ? nullptr : &kFormulas[static_cast<std::size_t>(i)];
}

namespace {

// Every row a formula can have before its work rules, made at compile time: the base rows and each
// batch stage applied to its base row, so a lookup picks one and copies or compares it whole.
constexpr FormulaRow RowOf(const FormulaDef& f) {
  // Spreads the input array over the row's numbered slots and leaves out ID and Offered, since a
  // row does not say whether its formula is listed. Name is copied as a view of the same static
  // text, which is what lets SameName compare by address.
  return {.Name = f.Name,
          .In1ID = f.In[0].ID,
          .In1Num = f.In[0].Num,
          .In2ID = f.In[1].ID,
          .In2Num = f.In[1].Num,
          .In3ID = f.In[2].ID,
          .In3Num = f.In[2].Num,
          .OutID = f.OutID,
          .OutNum = f.OutNum,
          .Electric = f.Electric,
          .Hard = f.Hard};
}
constexpr std::array<FormulaRow, kFormulaCount> MakeBaseRows() {
  std::array<FormulaRow, kFormulaCount> out{};
  for (std::size_t i = 0; i < kFormulas.size(); ++i) out[i] = RowOf(kFormulas[i]);
  return out;
}
constexpr std::array<FormulaRow, kFormulaCount> kBaseRows = MakeBaseRows();

constexpr std::array<FormulaRow, kBatchStageCount> MakeStageRows() {
  std::array<FormulaRow, kBatchStageCount> out{};
  for (std::size_t i = 0; i < kBatchStageCount; ++i) {
    const BatchStage& s = kBatchStages[i];
    // Starting from the base row brings along the name, the item IDs and the power drawn, none of
    // which a stage changes. Leaving out the stage's own item IDs is correct only because
    // StagesKeepItems has shown them equal.
    FormulaRow row = RowOf(kFormulas[static_cast<std::size_t>(IndexOf(s.ID))]);
    row.In1Num = s.In[0].Num;
    row.In2Num = s.In[1].Num;
    row.In3Num = s.In[2].Num;
    // In its first stage formula 1002 takes 50 units, gives 12 and needs 5000 work, while the
    // input item 1002 and the power of 1 stay as in the base row.
    row.OutNum = s.OutNum;
    row.Hard = s.Hard;
    out[i] = row;
  }
  return out;
}
constexpr std::array<FormulaRow, kBatchStageCount> kStageRows = MakeStageRows();

// The formula's row under the owned sciences, before the landmark and crystal work. Inlined into
// both callers: it is most of what they do.
[[gnu::always_inline]] inline const FormulaRow& StagedRow(const core::GameData& d,
                                                          std::size_t index) {
  // The result refers to a compile-time row, so it does not depend on the lifetime of the game
  // data. Callers copy it before changing the work.
  const StageSpan span = kStageSpans[index];
  for (std::size_t i = span.First; i < span.First + span.Count; ++i) {
    if (StageApplies(d, kStageGates[i])) return kStageRows[i];
  }
  // Reached by formulas that have no stages and by those whose stage sciences are not owned yet.
  return kBaseRows[index];
}

// The work of a formula with work rules, from the staged work.
double WorkOf(const core::GameData& d, WorkIndex work, double hard) {
  // The landmark comes first and the crystal rule second. The crystal rule ignores the work passed
  // in, so it would win for a formula that had both; at present no formula does.
  if (work.Landmark >= 0) {
    const LandmarkWork& w = kLandmarkWork[static_cast<std::size_t>(work.Landmark)];
    // Below level 1 the staged work passes through unchanged. FormulaInputsOf uses the same
    // threshold and has to change with this one.
    if (core::At(d.BuildLv, w.Landmark) >= 1) hard = w.Hard;
  }
  if (work.Crystal >= 0) {
    const CrystalWork& w = kCrystalWork[static_cast<std::size_t>(work.Crystal)];
    // The + 1 makes the first step count from zero made. For formula 2007, a record of 0 or 99
    // gives 10000, 100 gives 20000 and 250 gives 10000 * (2 + 1) = 30000.
    hard = w.Step * (std::floor(core::At(d.RecordMax, w.Record) / 100) + 1);
  }
  return hard;
}

constexpr bool HasWork(WorkIndex w) { return w.Landmark >= 0 || w.Crystal >= 0; }

}  // namespace

// Returns a copy, so putting in the adjusted work leaves the shared constant rows untouched.
// FormulaRowIs repeats these steps, and a rule added to one has to be added to the other, or valid
// cached rows would be judged wrongly.
FormulaRow 配方数据(const core::GameData& d, int id) {
  const int index = IndexOf(id);
  // The default row has no inputs, no work and no power, and gives 1 unit of item 0.
  if (index < 0) return kDefaultFormulaRow;
  const auto i = static_cast<std::size_t>(index);
  FormulaRow row = StagedRow(d, i);
  if (HasWork(kWorkIndex[i])) row.Hard = WorkOf(d, kWorkIndex[i], row.Hard);
  return row;
}

// Tells whether 配方数据 would return this very row now, bit for bit, so a cache can find out whether
// it needs a new copy. Names are compared by address, so a row with equal text stored elsewhere
// does not match.
bool FormulaRowIs(const core::GameData& d, int id, const FormulaRow& row) {
  const int index = IndexOf(id);
  if (index < 0) return SameRow(row, kDefaultFormulaRow);
  const auto i = static_cast<std::size_t>(index);
  const FormulaRow& staged = StagedRow(d, i);
  // Without a work rule the constant row is already the full answer and can be compared in place,
  // with no copy.
  if (!HasWork(kWorkIndex[i])) return SameRow(row, staged);
  FormulaRow expected = staged;
  // Starts from the staged work as 配方数据 does, because WorkOf hands it back when the landmark is
  // not built.
  expected.Hard = WorkOf(d, kWorkIndex[i], staged.Hard);
  return SameRow(row, expected);
}

// Has to cover each part of the state that StagedRow and WorkOf read. A rule that reads something
// new needs its input recorded here too, or rows cached under an equal key would go stale.
FormulaInputs FormulaInputsOf(const core::GameData& d) {
  FormulaInputs in;
  const auto set = [&in](std::size_t bit, bool held) {
    // Bit 70 goes to word 1, bit 6. The bool is widened to 64 bits before the shift, since a shift
    // by up to 63 would not fit an int. The words start at zero and bits are only added, so a gate
    // not held stays 0.
    in.gates[bit / 64] |= std::uint64_t{held} << (bit % 64);
  };
  // Bit g stands for entry g of kDistinctGates, and only the first kGateCount entries are real.
  for (std::size_t g = 0; g < kGateCount; ++g) set(g, Owned(d, kDistinctGates.gates[g]));
  for (std::size_t w = 0; w < std::size(kLandmarkWork); ++w) {
    set(kLandmarkWorkBit + w, core::At(d.BuildLv, kLandmarkWork[w].Landmark) >= 1);
  }
  for (std::size_t w = 0; w < std::size(kCrystalWork); ++w) {
    // Takes the same floor as WorkOf and not the raw record, so records of 101 and 199 give equal
    // inputs and only reaching 200 changes them. Formulas 2007 and 2008 read the same record, so
    // their entries match.
    in.crystalSteps[w] = std::floor(core::At(d.RecordMax, kCrystalWork[w].Record) / 100);
  }
  return in;
}

// Tells whether the formula is on offer at all; its batch stages, landmark and crystal work play
// no part.
bool 配方已解锁(const core::GameData& d, int id) {
  const FormulaDef* f = FormulaBase(id);
  if (f == nullptr) return false;
  // The test for no science has to come first, because Owned answers false for such a gate and the
  // formulas listed from the start would disappear.
  return f->Offered.Science == 0 || Owned(d, f->Offered);
}

}  // namespace facilities
