/*
 * Works out what the next level of a landmark costs, how high it may be raised, what power and
 * land it takes and what its description says. Three constant tables hold definitions, prices and
 * texts, and small enums name the rules by which caps, amounts and texts follow the sciences and
 * levels in GameData. Lookups use the landmark ID as the row index, so static_asserts keep the
 * tables in ID order. 地标升级数据 joins the cap, the price row of the current level and the rise in
 * power into one step, which LandmarkCostOK then compares with the stock, the free land and the
 * free power.
 */
#include "tables/landmark_table.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "tables/item_catalog.h"
#include "tables/science_gate.h"
#include "tables/science_table.h"

// [SECTION] Conditions
// [SECTION] Landmarks
// [SECTION] Prices
// [SECTION] Descriptions
// [SECTION] Lookups

namespace facilities {
namespace {

using core::At;

// [SECTION] Conditions

using Gate = progression::ScienceGate;
using progression::Holds;
using namespace progression::gate;

// [SECTION] Landmarks

// How a landmark's cap follows the sciences.
enum class CapRule : std::uint8_t {
  kFixed,      // Base
  kFiveOrTen,  // 10 while Ten holds, else 5
  kRuleA,      // RuleACap
  kRuleB,      // RuleBCap
  kRuleC,      // RuleCCap
};

// Base is read only under kFixed and Ten only under kFiveOrTen; the other rules work from the
// state alone and leave both as fillers.
struct CapDef {
  CapRule Rule = CapRule::kFixed;
  int Base = 0;
  Gate Ten{};
};

// kAlways merely fills the Ten gate, which CapOf does not read for a fixed cap.
constexpr CapDef Fixed(int n) { return {CapRule::kFixed, n, kAlways}; }
// The gate is the one that raises the cap: 指挥塔 with Si1(20) stops at 5 until that gate holds, then
// at 10.
constexpr CapDef FiveOrTen(Gate ten) { return {CapRule::kFiveOrTen, 0, ten}; }
// CapRule is a scoped enum, so these constants can carry the same names as its enumerators; the
// table rows below use the constants.
constexpr CapDef kRuleA{CapRule::kRuleA, 0, kAlways};
constexpr CapDef kRuleB{CapRule::kRuleB, 0, kAlways};
constexpr CapDef kRuleC{CapRule::kRuleC, 0, kAlways};

// Total power at level n: PerLevel × n, or the rising draw 10, 30, 60, 120 for n = 1..4.
struct PowerDef {
  // When set, PowerAt ignores PerLevel and uses its own steps.
  bool Rising = false;
  int PerLevel = 0;
};

constexpr PowerDef PerLevel(int k) { return {false, k}; }
constexpr PowerDef kRising{true, 0};

// One row per landmark. What depends on the state is stored as a gate or a rule and worked out at
// each call, so the table itself can be constant.
struct LandmarkDef {
  int ID;
  std::string_view Name;
  Gate Visible;
  CapDef Cap;
  int Land;  // land each level occupies
  PowerDef Power;
  bool Demolishable;
};

// clang-format off
// ID, name, listed when, cap, land per level, power at level n, can be demolished.
constexpr std::array<LandmarkDef, kLandmarkCount> kLandmarks = {{
    {.ID = 0,  .Name = "纪念碑",     .Visible = kAlways,   .Cap = Fixed(5),             .Land = 1, .Power = PerLevel(0),  .Demolishable = true},
    {.ID = 1,  .Name = "数据中心",   .Visible = kAlways,   .Cap = kRuleC,               .Land = 1, .Power = kRising,      .Demolishable = true},
    {.ID = 2,  .Name = "雷达",       .Visible = kAlways,   .Cap = kRuleA,               .Land = 1, .Power = PerLevel(2),  .Demolishable = true},
    {.ID = 3,  .Name = "输液管道",   .Visible = kAlways,   .Cap = kRuleA,               .Land = 1, .Power = PerLevel(3),  .Demolishable = true},
    {.ID = 4,  .Name = "传送带",     .Visible = kAlways,   .Cap = kRuleA,               .Land = 1, .Power = PerLevel(3),  .Demolishable = true},
    {.ID = 5,  .Name = "信号塔",     .Visible = kAlways,   .Cap = kRuleA,               .Land = 1, .Power = PerLevel(3),  .Demolishable = true},
    {.ID = 6,  .Name = "物流中心",   .Visible = kAlways,   .Cap = kRuleB,               .Land = 1, .Power = PerLevel(1),  .Demolishable = false},
    {.ID = 7,  .Name = "大熔炉",     .Visible = kAlways,   .Cap = kRuleB,               .Land = 1, .Power = PerLevel(1),  .Demolishable = false},
    {.ID = 8,  .Name = "工业园区",   .Visible = kAlways,   .Cap = kRuleB,               .Land = 1, .Power = PerLevel(1),  .Demolishable = false},
    {.ID = 9,  .Name = "通信基站",   .Visible = kAlways,   .Cap = kRuleB,               .Land = 1, .Power = PerLevel(1),  .Demolishable = false},
    {.ID = 10, .Name = "运算机房",   .Visible = Si(66),    .Cap = Fixed(5),             .Land = 1, .Power = PerLevel(1),  .Demolishable = true},
    {.ID = 11, .Name = "地下电网",   .Visible = Si(75),    .Cap = FiveOrTen(Human(45)), .Land = 0, .Power = PerLevel(3),  .Demolishable = true},
    {.ID = 12, .Name = "存储机房",   .Visible = Si(75),    .Cap = kRuleC,               .Land = 1, .Power = kRising,      .Demolishable = true},
    {.ID = 13, .Name = "交通枢纽",   .Visible = Si(75),    .Cap = kRuleC,               .Land = 1, .Power = kRising,      .Demolishable = true},
    {.ID = 14, .Name = "培训所",     .Visible = Human(11), .Cap = kRuleA,               .Land = 1, .Power = PerLevel(3),  .Demolishable = true},
    {.ID = 15, .Name = "宿舍",       .Visible = Human(11), .Cap = kRuleB,               .Land = 1, .Power = PerLevel(1),  .Demolishable = false},
    {.ID = 16, .Name = "指挥塔",     .Visible = Si(90),    .Cap = FiveOrTen(Si1(20)),   .Land = 1, .Power = PerLevel(5),  .Demolishable = true},
    {.ID = 17, .Name = "变电站",     .Visible = Si(94),    .Cap = Fixed(5),             .Land = 1, .Power = PerLevel(1),  .Demolishable = false},
    {.ID = 18, .Name = "光纤网络",   .Visible = Si(94),    .Cap = Fixed(5),             .Land = 0, .Power = PerLevel(5),  .Demolishable = true},
    {.ID = 19, .Name = "电解池",     .Visible = Si1(5),    .Cap = Fixed(1),             .Land = 5, .Power = PerLevel(20), .Demolishable = true},
    {.ID = 20, .Name = "超频研究所", .Visible = Human(39), .Cap = FiveOrTen(Si1(40)),   .Land = 1, .Power = PerLevel(5),  .Demolishable = true},
    {.ID = 21, .Name = "地质研究所", .Visible = Human(44), .Cap = Fixed(5),             .Land = 1, .Power = PerLevel(5),  .Demolishable = false},
    {.ID = 22, .Name = "通信阵列",   .Visible = Si1(34),   .Cap = Fixed(5),             .Land = 1, .Power = PerLevel(5),  .Demolishable = true},
}};
// clang-format on

constexpr bool LandmarkIdsInOrder() {
  // Find uses the ID as the position, so a misplaced row would hand out another landmark's cap,
  // land and power.
  for (std::size_t i = 0; i < kLandmarks.size(); ++i) {
    if (kLandmarks[i].ID != static_cast<int>(i)) return false;
  }
  return true;
}
static_assert(LandmarkIdsInOrder());

// The list shows every landmark exactly once.
constexpr bool ListOrderCoversTable() {
  // Counts how often each ID is met. The range test stands before the access to seen, and the
  // post-increment makes the second meeting of an ID fail. With no strangers and no repeats, a
  // list as long as the table leaves nothing out.
  std::array<int, kLandmarkCount> seen{};
  for (int id : kLandmarkListOrder) {
    if (id < 0 || id >= kLandmarkCount || seen[static_cast<std::size_t>(id)]++ != 0) return false;
  }
  return true;
}
static_assert(ListOrderCoversTable());

// [SECTION] Prices

// How an amount follows the current level L.
enum class Scale : std::uint8_t {
  kNone,     // Factor
  kL,        // Factor × L
  kLPlus1,   // Factor × (L + 1)
  kLMinus4,  // Factor × (L − 4)
  kLMinus7,  // Factor × (L − 7)
};

// Item 0 marks an unused cost line; its zero factor makes AmountAt return 0 for it.
struct Cost {
  int Item = 0;
  int Factor = 0;
  Scale By = Scale::kNone;
};

// ×k, ×kL, ×k(L+1), ×k(L−4), ×k(L−7).
constexpr Cost X(int item, int k) { return {item, k, Scale::kNone}; }
// Used by landmark 10 from level 1 on. At L = 0 the amount would be nothing, so that level has a
// row of its own with fixed amounts.
constexpr Cost XL(int item, int k) { return {item, k, Scale::kL}; }
// For rows that start at level 0: XL1(2008, 20) asks 20 at L = 0 and 100 at L = 4.
constexpr Cost XL1(int item, int k) { return {item, k, Scale::kLPlus1}; }
// For rows that start at level 5, where the multiplier begins again at 1: XL4(2008, 40) asks 40 at
// L = 5 and 200 at L = 9.
constexpr Cost XL4(int item, int k) { return {item, k, Scale::kLMinus4}; }
// For rows that start at level 8: XL7(3081, 50) asks 50 at L = 8 and 100 at L = 9.
constexpr Cost XL7(int item, int k) { return {item, k, Scale::kLMinus7}; }

// The price of the steps from levels From..To, while When holds.
struct PriceDef {
  int ID;
  // From and To are levels before the upgrade, both included: a row for 0 to 4 prices the steps to
  // levels 1 to 5.
  int From;
  int To;
  // The rows for levels 2 and 3 of landmarks 1, 12 and 13 use the same gates as RuleCCap, so a
  // price appears together with the cap that permits it.
  Gate When;
  Cost C1;
  // The second and third costs default to item 0, which PriceLineMet accepts as nothing to pay.
  Cost C2{};
  Cost C3{};
};

// clang-format off
// Landmark, levels L = From..To, only while, costs 1..3 (item, amount).
constexpr std::array<PriceDef, 55> kPrices = {{
    {.ID = 0,  .From = 0, .To = 0, .When = kAlways,  .C1 = X(1004, 1000)},
    {.ID = 0,  .From = 1, .To = 1, .When = kAlways,  .C1 = X(1011, 500)},
    {.ID = 0,  .From = 2, .To = 2, .When = kAlways,  .C1 = X(2014, 200)},
    {.ID = 0,  .From = 3, .To = 3, .When = kAlways,  .C1 = X(1017, 500)},
    {.ID = 0,  .From = 4, .To = 4, .When = kAlways,  .C1 = X(1021, 500)},
    {.ID = 1,  .From = 0, .To = 0, .When = kAlways,  .C1 = X(3003, 50),    .C2 = X(3004, 50)},
    {.ID = 1,  .From = 1, .To = 1, .When = kAlways,  .C1 = X(3004, 50),    .C2 = X(3005, 50)},
    {.ID = 1,  .From = 2, .To = 2, .When = Si1(0),   .C1 = X(3005, 100),   .C2 = X(3006, 100)},
    {.ID = 1,  .From = 3, .To = 3, .When = Si1(40),  .C1 = X(3007, 100),   .C2 = X(2021, 100)},
    {.ID = 2,  .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(2008, 20),  .C2 = XL1(3004, 1)},
    {.ID = 2,  .From = 5, .To = 9, .When = kAlways,  .C1 = XL4(2008, 40),  .C2 = XL4(2012, 20)},
    {.ID = 3,  .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(1010, 30),  .C2 = XL1(3004, 1)},
    {.ID = 3,  .From = 5, .To = 9, .When = kAlways,  .C1 = XL4(2011, 40),  .C2 = XL4(2014, 10)},
    {.ID = 4,  .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(2005, 30),  .C2 = XL1(3004, 1)},
    {.ID = 4,  .From = 5, .To = 9, .When = kAlways,  .C1 = XL4(1013, 40),  .C2 = XL4(2014, 10)},
    {.ID = 5,  .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(2012, 20),  .C2 = XL1(3005, 1)},
    {.ID = 5,  .From = 5, .To = 9, .When = kAlways,  .C1 = XL4(3006, 20),  .C2 = XL4(2015, 20)},
    {.ID = 6,  .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(2011, 50)},
    {.ID = 6,  .From = 5, .To = 7, .When = kAlways,  .C1 = XL4(2014, 50),  .C2 = XL4(3080, 50)},
    {.ID = 6,  .From = 8, .To = 9, .When = kAlways,  .C1 = XL7(2018, 100), .C2 = XL7(3081, 50)},
    {.ID = 7,  .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(1011, 50),  .C2 = XL1(2010, 50)},
    {.ID = 7,  .From = 5, .To = 7, .When = kAlways,  .C1 = XL4(1015, 100), .C2 = XL4(3080, 50)},
    {.ID = 7,  .From = 8, .To = 9, .When = kAlways,  .C1 = XL7(1018, 100), .C2 = XL7(3081, 50)},
    {.ID = 8,  .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(1012, 30),  .C2 = XL1(1013, 20)},
    {.ID = 8,  .From = 5, .To = 7, .When = kAlways,  .C1 = XL4(2016, 50),  .C2 = XL4(3080, 50)},
    {.ID = 8,  .From = 8, .To = 9, .When = kAlways,  .C1 = XL7(2019, 50),  .C2 = XL7(3081, 50)},
    {.ID = 9,  .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(3005, 30),  .C2 = XL1(2012, 30)},
    {.ID = 9,  .From = 5, .To = 7, .When = kAlways,  .C1 = XL4(3006, 50),  .C2 = XL4(3080, 50)},
    {.ID = 9,  .From = 8, .To = 9, .When = kAlways,  .C1 = XL7(3007, 100), .C2 = XL7(3081, 50)},
    {.ID = 10, .From = 0, .To = 0, .When = kAlways,  .C1 = X(3003, 5),     .C2 = X(3004, 5),    .C3 = X(3005, 5)},
    {.ID = 10, .From = 1, .To = 4, .When = kAlways,  .C1 = XL(3003, 20),   .C2 = XL(3004, 20),  .C3 = XL(3005, 20)},
    {.ID = 11, .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(2002, 200), .C2 = XL1(2006, 20)},
    {.ID = 11, .From = 5, .To = 9, .When = kAlways,  .C1 = XL4(1018, 30),  .C2 = XL4(1019, 30)},
    {.ID = 12, .From = 0, .To = 0, .When = kAlways,  .C1 = X(3003, 100)},
    {.ID = 12, .From = 1, .To = 1, .When = kAlways,  .C1 = X(3003, 100),   .C2 = X(1014, 50)},
    {.ID = 12, .From = 2, .To = 2, .When = Si1(0),   .C1 = X(2015, 100),   .C2 = X(3006, 100)},
    {.ID = 12, .From = 3, .To = 3, .When = Si1(40),  .C1 = X(3007, 200),   .C2 = X(2019, 200)},
    {.ID = 13, .From = 0, .To = 0, .When = kAlways,  .C1 = X(2005, 100),   .C2 = X(2011, 50)},
    {.ID = 13, .From = 1, .To = 1, .When = kAlways,  .C1 = X(1013, 50),    .C2 = X(2011, 50)},
    {.ID = 13, .From = 2, .To = 2, .When = Si1(0),   .C1 = X(2014, 100),   .C2 = X(2016, 100)},
    {.ID = 13, .From = 3, .To = 3, .When = Si1(40),  .C1 = X(3007, 200),   .C2 = X(2019, 200)},
    {.ID = 14, .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(4003, 10),  .C2 = XL1(4005, 10)},
    {.ID = 14, .From = 5, .To = 9, .When = kAlways,  .C1 = XL4(4005, 20),  .C2 = XL4(4007, 20)},
    {.ID = 15, .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(4002, 30),  .C2 = XL1(4004, 30)},
    {.ID = 15, .From = 5, .To = 7, .When = kAlways,  .C1 = XL4(4007, 50),  .C2 = XL4(3080, 50)},
    {.ID = 15, .From = 8, .To = 9, .When = kAlways,  .C1 = XL7(4011, 50),  .C2 = XL7(3081, 50)},
    {.ID = 16, .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(3005, 10),  .C2 = XL1(3006, 30)},
    {.ID = 16, .From = 5, .To = 9, .When = kAlways,  .C1 = XL4(3007, 30),  .C2 = XL4(2018, 30)},
    {.ID = 17, .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(2014, 30),  .C2 = XL1(3080, 30)},
    {.ID = 18, .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(2016, 20),  .C2 = XL1(1010, 20)},
    {.ID = 19, .From = 0, .To = 0, .When = kAlways,  .C1 = X(2014, 30),    .C2 = X(2015, 30)},
    {.ID = 20, .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(3007, 20),  .C2 = XL1(2015, 30)},
    {.ID = 20, .From = 5, .To = 9, .When = kAlways,  .C1 = XL1(3007, 30),  .C2 = XL4(1022, 30)},
    {.ID = 21, .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(1019, 30),  .C2 = XL1(3081, 5)},
    {.ID = 22, .From = 0, .To = 4, .When = kAlways,  .C1 = XL1(2019, 30),  .C2 = XL1(2021, 30)},
}};
// clang-format on

// Rows run landmark by landmark with rising, disjoint level ranges within 0..9; every row has a
// first cost, a second cost only after a first, and only landmark 10 uses the third.
constexpr bool PricesInOrder() {
  for (std::size_t i = 0; i < kPrices.size(); ++i) {
    const PriceDef& p = kPrices[i];
    // A level of 9 is the step to 10, the highest cap that RuleACap and the five-or-ten rule give.
    if (p.ID < 0 || p.ID >= kLandmarkCount || p.From < 0 || p.From > p.To || p.To > 9) return false;
    if (i > 0) {
      const PriceDef& q = kPrices[i - 1];
      // Disjoint ranges mean that one row at most fits an ID and level, so PriceOf may stop at its
      // first match.
      if (p.ID < q.ID || (p.ID == q.ID && p.From <= q.To)) return false;
    }
    // A first line without an item would make PriceCovered fail for good, and a zero factor would
    // make the step free of it.
    if (p.C1.Item <= 0 || p.C1.Factor <= 0) return false;
    if (p.C2.Item == 0 && p.C3.Item != 0) return false;
    // Works in both directions: a row of landmark 10 must have a third cost, and a row of any
    // other landmark must not.
    if ((p.C3.Item != 0) != (p.ID == 10)) return false;
  }
  return true;
}
static_assert(PricesInOrder());

// L is the level before the upgrade and must lie in the range of the row the cost came from; with
// kLMinus4 a level of 4 would give 0 and a lower one a negative amount. The factor is widened to
// double before multiplying, so the product cannot overflow an int.
double AmountAt(const Cost& c, int L) {
  switch (c.By) {
    case Scale::kNone:
      return c.Factor;
    case Scale::kL:
      return static_cast<double>(c.Factor) * L;
    case Scale::kLPlus1:
      return static_cast<double>(c.Factor) * (L + 1);
    case Scale::kLMinus4:
      return static_cast<double>(c.Factor) * (L - 4);
    case Scale::kLMinus7:
      return static_cast<double>(c.Factor) * (L - 7);
  }
  return 0;
}

// [SECTION] Descriptions

// How a description is put together.
enum class TextForm : std::uint8_t {
  kPlain,       // Head
  kBonus,       // Head + E + Middle + C + Tail
  kPowerSteps,  // Head + the rising power note
};

// Middle and Tail are read only for kBonus. The other forms leave them empty, and anything put
// there would not be shown.
struct DescriptionDef {
  int ID;
  TextForm Form;
  std::string_view Head;
  std::string_view Middle{};
  std::string_view Tail{};
};

// clang-format off
// ID, form, head, middle, tail.
constexpr std::array<DescriptionDef, kLandmarkCount> kDescriptions = {{
    {.ID = 0,  .Form = TextForm::kPlain,      .Head = "每级使回滚时获得的野望+1，全局倍率+3%，每级消耗1用地，不耗电（全局倍率与其他效果叠乘，但是所有全局倍率相关效果数值叠加）"},
    {.ID = 1,  .Form = TextForm::kPowerSteps, .Head = "每级每时刻生产1位元，每级消耗1用地，"},
    {.ID = 2,  .Form = TextForm::kBonus,      .Head = "所有采集器效率+", .Middle = "%，每级消耗1用地，2电力，上限", .Tail = "级，效果与程序叠加"},
    {.ID = 3,  .Form = TextForm::kBonus,      .Head = "所有冶练厂效率+", .Middle = "%，每级消耗1用地，3电力，上限", .Tail = "级，效果与程序叠加"},
    {.ID = 4,  .Form = TextForm::kBonus,      .Head = "所有加工厂效率+", .Middle = "%，每级消耗1用地，3电力，上限", .Tail = "级，效果与程序叠加"},
    {.ID = 5,  .Form = TextForm::kBonus,      .Head = "所有演算室效率+", .Middle = "%，每级消耗1用地，3电力，上限", .Tail = "级，效果与程序叠加"},
    {.ID = 6,  .Form = TextForm::kPlain,      .Head = "每级可以多解锁一个采集器，每级消耗1用地，1电力，上限5级，<color=green>这个地标无法被拆除</color>"},
    {.ID = 7,  .Form = TextForm::kPlain,      .Head = "每级可以多解锁一个冶炼厂，每级消耗1用地，1电力，上限5级，<color=green>这个地标无法被拆除</color>"},
    {.ID = 8,  .Form = TextForm::kPlain,      .Head = "每级可以多解锁一个加工厂，每级消耗1用地，1电力，上限5级，<color=green>这个地标无法被拆除</color>"},
    {.ID = 9,  .Form = TextForm::kPlain,      .Head = "每级可以多解锁一个演算室，每级消耗1用地，1电力，上限5级，<color=green>这个地标无法被拆除</color>"},
    {.ID = 10, .Form = TextForm::kPlain,      .Head = "每级提升3程序内存上限，消耗1用地，1电力，上限5级（内存变动会在进入程序页面时结算）"},
    {.ID = 11, .Form = TextForm::kPlain,      .Head = "每级提升1用地上限，自身不消耗用地，消耗3电力，上限5级"},
    {.ID = 12, .Form = TextForm::kPowerSteps, .Head = "每级使内存上限+10%（数据取整，按百分比提升内存上限的效果数据叠加，内存变动会在进入程序页面时结算），每级消耗1用地，"},
    {.ID = 13, .Form = TextForm::kPowerSteps, .Head = "每级使用地上限+10%（数据取整，按百分比提升用地上限的效果数据叠加），每级消耗1用地，"},
    {.ID = 14, .Form = TextForm::kBonus,      .Head = "所有牧场效率+", .Middle = "%，每级消耗1用地，3电力，上限", .Tail = "级，效果与程序叠加"},
    {.ID = 15, .Form = TextForm::kPlain,      .Head = "每级可以多解锁一个牧场，每级消耗1用地，1电力，上限5级，<color=green>这个地标无法被拆除</color>"},
    {.ID = 16, .Form = TextForm::kPlain,      .Head = "地标.雷达、输液管道、传送带、信号塔、培训所每级的效果+1%，每级消耗1用地，5电力"},
    {.ID = 17, .Form = TextForm::kPlain,      .Head = "每级可以多解锁一个电厂，每级消耗1用地，1电力，上限5级，<color=green>这个地标无法被拆除</color>"},
    {.ID = 18, .Form = TextForm::kPlain,      .Head = "每级提升1用地上限和内存上限，自身不消耗用地，消耗5电力"},
    {.ID = 19, .Form = TextForm::kPlain,      .Head = "大幅提升氯气和氢氧化钠的生产效率（工艺难度30000→10000），并且生产水消耗量一半的氢气，消耗5用地，20电力"},
    {.ID = 20, .Form = TextForm::kPlain,      .Head = "解锁对应的超频程序后生效，根据等级，依次使采集器、冶炼厂、加工厂、演算室、牧场处于超频状态的数量+1（消耗电力和产量都增加100%，不消耗内存，除非拆除地标，否则无法关闭）\n消耗1用地，5电力\n"},
    {.ID = 21, .Form = TextForm::kPlain,      .Head = "每级使所有采集器的等级上限提升1\n消耗1用地，5电力\n<color=green>这个地标无法被拆除</color>"},
    {.ID = 22, .Form = TextForm::kPlain,      .Head = "每级使全局倍率+2%\n消耗1用地，5电力\n"},
}};
// clang-format on

constexpr bool DescriptionIdsInOrder() {
  // 地标数据文本 checks the ID against the landmark table and then indexes this one with it unchecked,
  // so both must run in the same order.
  for (std::size_t i = 0; i < kDescriptions.size(); ++i) {
    if (kDescriptions[i].ID != static_cast<int>(i)) return false;
  }
  return true;
}
static_assert(DescriptionIdsInOrder());

// 高耗电: the rising power note, one step per cap the sciences allow.
std::string 高耗电(const core::GameData& d) {
  // The figures are literals that repeat the steps in PowerAt, so the two must be changed
  // together. They are totals: going from level 1 to 2 adds 20, not 30. Levels 1 and 2 are always
  // shown because RuleCCap never goes below 2.
  std::string note = "消耗电力随等级上升（以下显示为合计耗电）\nLv1:10电力 Lv2:30电力";
  if (Holds(d, Si1(0))) note += " Lv3:60电力";
  if (Holds(d, Si1(40))) note += "\nLv4:120电力";
  return note;
}

// Cap rule A (the efficiency landmarks, also the C of the bonus descriptions): 10 with 模块化建筑,
// else 5.
int RuleACap(const core::GameData& d) { return Holds(d, Si(91)) ? 10 : 5; }

// Cap rule B (the landmarks that unlock more facilities): 5 plus the level of 扩大产能.
int RuleBCap(const core::GameData& d) {
  // Reads a level instead of a yes or no, so each level adds one. At level 3 the cap is 8, the
  // last step starts from L = 7 and the price rows for 5 to 7 suffice; a fourth level brings in
  // the rows for 8 and 9.
  return core::Add32(5, progression::GateLevel(d, progression::id::Yabou(23)));
}

// Cap rule C (the rising-power landmarks): 4 with 高能传输, else 3 with 规模扩张, else 2.
int RuleCCap(const core::GameData& d) {
  // The higher gate is asked first and decides alone: if it holds, the cap is 4 whether or not
  // Si1(0) does.
  if (Holds(d, Si1(40))) return 4;
  return Holds(d, Si1(0)) ? 3 : 2;
}

// Returns nullptr for an ID outside the table, and each caller turns that into its own neutral
// answer.
const LandmarkDef* Find(int id) {
  return id >= 0 && id < kLandmarkCount ? &kLandmarks[static_cast<std::size_t>(id)] : nullptr;
}

// Every named rule returns inside the switch. The final 0 is for a value outside the enum and
// would leave the landmark without a priced step.
int CapOf(const core::GameData& d, const LandmarkDef& def) {
  switch (def.Cap.Rule) {
    case CapRule::kFixed:
      return def.Cap.Base;
    case CapRule::kFiveOrTen:
      return Holds(d, def.Cap.Ten) ? 10 : 5;
    case CapRule::kRuleA:
      return RuleACap(d);
    case CapRule::kRuleB:
      return RuleBCap(d);
    case CapRule::kRuleC:
      return RuleCCap(d);
  }
  return 0;
}

// Gives the total draw at level n, not what the level adds; 地标升级数据 subtracts two such totals to
// get the increase.
int PowerAt(const LandmarkDef& def, int n) {
  if (!def.Power.Rising) return core::Mul32(def.Power.PerLevel, n);
  switch (n) {
    case 1:
      return 10;
    case 2:
      return 30;
    case 3:
      return 60;
    case 4:
      return 120;
    // Level 0 must give 0 here, so that the first step is charged the full 10. Levels above 4 also
    // give 0, but RuleCCap stops at 4.
    default:
      return 0;
  }
}

// Scans the rows for the one that fits the ID, the level and the science gate. No match means that
// this step has no price for now, as for landmark 1 at level 2 before Si1(0) holds.
const PriceDef* PriceOf(const core::GameData& d, int id, int L) {
  for (const PriceDef& p : kPrices) {
    if (p.ID == id && p.From <= L && L <= p.To && Holds(d, p.When)) return &p;
  }
  return nullptr;
}

}  // namespace

// [SECTION] Lookups

LandmarkUpgrade 地标升级数据(const core::GameData& d, int id) {
  // Two kinds of unknown ID are told apart: outside 0 to 99 the first item keeps its default,
  // while 23 to 99 name Bit as the item. Both report one land.
  if (id < 0 || id >= 100) return {.Land = 1};
  const LandmarkDef* def = Find(id);
  if (def == nullptr) return {.Item1 = core::kBitId, .Land = 1};
  const int L = At(d.BuildLv, id);
  const int cap = CapOf(d, *def);
  // Starts as the answer for "no step": Bit as the item, amounts and power at their defaults, but
  // land and cap already real. It is returned as it stands when the cap is reached or no price row
  // fits.
  LandmarkUpgrade step{.Item1 = core::kBitId, .Land = def->Land, .Cap = cap};
  // The cap has to be tested before the prices, because rows exist beyond it: landmark 2 is priced
  // up to L = 9 even while its cap is 5.
  const PriceDef* price = L < cap ? PriceOf(d, id, L) : nullptr;
  if (price == nullptr) return step;
  step.Item1 = price->C1.Item;
  step.Item2 = price->C2.Item;
  step.Item3 = price->C3.Item;
  // The amounts follow the level before the step: landmark 2 at L = 2 asks 20 × 3 = 60 of item
  // 2008 and 1 × 3 = 3 of item 3004.
  step.Amount1 = AmountAt(price->C1, L);
  step.Amount2 = AmountAt(price->C2, L);
  step.Amount3 = AmountAt(price->C3, L);
  // Only the increase is reported: 数据中心 going from level 2 to 3 needs 60 - 30 = 30.
  step.Power = core::Sub32(PowerAt(*def, L + 1), PowerAt(*def, L));
  return step;
}

LandmarkText 地标数据文本(const core::GameData& d, int id) {
  const LandmarkDef* def = Find(id);
  // An unknown ID gets placeholder texts, and returning here also keeps it from indexing
  // kDescriptions.
  if (def == nullptr) return {.Name = "未命名", .Description = "无描述"};
  const DescriptionDef& text = kDescriptions[static_cast<std::size_t>(id)];
  // The head is copied into a string of its own because the other forms append to it.
  std::string description(text.Head);
  switch (text.Form) {
    case TextForm::kPlain:
      break;
    case TextForm::kBonus:
      // With 指挥塔 at level 3 and Si(91) not held, landmark 2 reads "+13%" and a cap of 5.
      description += std::to_string(LandmarkBonusPercent(d));
      description += text.Middle;
      // Calls rule A directly, which is right only while every kBonus text belongs to a landmark
      // with that cap rule, as 2, 3, 4, 5 and 14 do.
      description += std::to_string(RuleACap(d));
      description += text.Tail;
      break;
    case TextForm::kPowerSteps:
      description += 高耗电(d);
      break;
  }
  return {.Name = def->Name, .Description = std::move(description)};
}

// An unknown ID has cap 0, so no level lies below it.
int LandmarkCap(const core::GameData& d, int id) {
  const LandmarkDef* def = Find(id);
  return def ? CapOf(d, *def) : 0;
}

bool LandmarkVisible(const core::GameData& d, int id) {
  const LandmarkDef* def = Find(id);
  // Only the science gate decides; the level already built plays no part.
  return def && Holds(d, def->Visible);
}

bool LandmarkDemolishable(int id) {
  const LandmarkDef* def = Find(id);
  return def && def->Demolishable;
}

int LandmarkPowerAt(int id, int n) {
  const LandmarkDef* def = Find(id);
  // The total at level n. The level is not compared with the cap, so a caller can ask about levels
  // not yet allowed.
  return def ? PowerAt(*def, n) : 0;
}

int LandmarkLandAt(int id, int n) {
  const LandmarkDef* def = Find(id);
  // 地下电网 and 光纤网络 occupy no land at any level.
  if (def == nullptr || def->Land == 0) return 0;
  // With one land per level this is simply n. 电解池 has 5 land and a cap of 1, so its single level
  // gives 1 + 4 = 5. For n = 0 nothing is added, so an unbuilt landmark takes no land.
  return n >= 1 ? core::Add32(n, def->Land - 1) : n;
}

int LandmarkLandLabel(const core::GameData& d, int id) {
  const LandmarkDef* def = Find(id);
  if (def == nullptr) return At(d.BuildLv, id);
  // With one land per level the label is the current level, which equals the land in use.
  // Otherwise it is the fixed figure of the row, 0 or 5, whatever the level.
  return def->Land == 1 ? At(d.BuildLv, id) : def->Land;
}

// The base of 10 gains one point for each level of landmark 16, 指挥塔: level 4 gives 14.
int LandmarkBonusPercent(const core::GameData& d) { return 10 + At(d.BuildLv, 16); }

bool LandmarkCostOK(const core::GameData& d, int id, int freeLand, int freePower) {
  const LandmarkUpgrade s = 地标升级数据(d, id);
  // Price, land and power must all suffice for one step. s.Power is the increase and not the
  // total, so freePower has to be what is left after the present draw. No reserve is passed, so a
  // stock that equals the price is enough.
  return core::PriceCovered(d, s.Price()) && freeLand >= s.Land && freePower >= s.Power;
}

}  // namespace facilities
