#include "tables/program_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "tables/item_catalog.h"
#include "tables/science_gate.h"
#include "tables/science_table.h"

// [SECTION] Conditions
// [SECTION] Programs
// [SECTION] Descriptions
// [SECTION] Lookups

namespace facilities {
namespace {

using core::Add32;
using core::Mul32;

using core::At;

// [SECTION] Conditions

using Gate = progression::ScienceGate;
using progression::Holds;
using namespace progression::gate;

// [SECTION] Programs

// Bit price of the next cap level from cap L: Factor × (L + Offset) for L in From..To while When
// holds, else AtZero at L = 0, else 0.
struct PriceRule {
  int From = 0;
  int To = -1;
  double Factor = 0;
  int Offset = 0;
  Gate When{};
  double AtZero = 0;
};

// Memory of level index k under cap L: Slope × k + Offset while k ≤ L, else 0; a Listed rule
// gives First at k = 0, Second at k = 1 and 0 beyond, whatever the cap.
struct MemoryRule {
  bool Listed = false;
  int Slope = 0;
  int Offset = 0;
  int First = 0;
  int Second = 0;
};

constexpr MemoryRule PerLevel(int slope, int offset) { return {false, slope, offset, 0, 0}; }
constexpr MemoryRule Listed(int first, int second) { return {true, 0, 0, first, second}; }

// The price rules the table shares.
constexpr PriceRule kMetadataPrice{.From = 1, .To = 1, .Factor = 100000, .When = Yabou(22)};
constexpr PriceRule kAssistPrice{.From = 1, .To = 9, .Factor = 10000, .AtZero = 100};
constexpr PriceRule kPowerSavePrice{.From = 0, .To = 9, .Factor = 30000, .Offset = 1};
constexpr PriceRule kOverclockPrice{.From = 0, .To = 4, .Factor = 50000};
constexpr PriceRule kNoPrice{};
constexpr PriceRule kSagePrice{.From = 0, .To = 4, .Factor = 100000, .Offset = 1};

struct ProgramDef {
  int ID;
  std::string_view Name;
  PriceRule Price;
  int Cap;
  MemoryRule Memory;
  Gate Shown;  // the tab lists the program while both hold
  Gate AlsoShown;
};

// clang-format off
// ID, name, price of the next cap level, cap, memory of level index k, listed when (both).
constexpr std::array<ProgramDef, kProgramCount> kPrograms = {{
    {.ID = 0,  .Name = "元数据生成", .Price = kMetadataPrice,  .Cap = 2,  .Memory = Listed(15, 30),  .Shown = kAlways,    .AlsoShown = kAlways},
    {.ID = 1,  .Name = "采集辅助",   .Price = kAssistPrice,    .Cap = 10, .Memory = PerLevel(1, 1),  .Shown = kAlways,    .AlsoShown = kAlways},
    {.ID = 2,  .Name = "冶练辅助",   .Price = kAssistPrice,    .Cap = 10, .Memory = PerLevel(1, 1),  .Shown = kAlways,    .AlsoShown = kAlways},
    {.ID = 3,  .Name = "加工辅助",   .Price = kAssistPrice,    .Cap = 10, .Memory = PerLevel(1, 1),  .Shown = kAlways,    .AlsoShown = kAlways},
    {.ID = 4,  .Name = "演算辅助",   .Price = kAssistPrice,    .Cap = 10, .Memory = PerLevel(1, 1),  .Shown = kAlways,    .AlsoShown = kAlways},
    {.ID = 5,  .Name = "省电模式",   .Price = kPowerSavePrice, .Cap = 10, .Memory = PerLevel(2, 2),  .Shown = kAlways,    .AlsoShown = kAlways},
    {.ID = 6,  .Name = "超频采集",   .Price = kOverclockPrice, .Cap = 5,  .Memory = PerLevel(3, 3),  .Shown = Bit(7, 1),  .AlsoShown = kAlways},
    {.ID = 7,  .Name = "超频冶练",   .Price = kOverclockPrice, .Cap = 5,  .Memory = PerLevel(3, 3),  .Shown = Bit(7, 2),  .AlsoShown = kAlways},
    {.ID = 8,  .Name = "超频加工",   .Price = kOverclockPrice, .Cap = 5,  .Memory = PerLevel(3, 3),  .Shown = Bit(7, 3),  .AlsoShown = kAlways},
    {.ID = 9,  .Name = "超频演算",   .Price = kOverclockPrice, .Cap = 5,  .Memory = PerLevel(3, 3),  .Shown = Bit(7, 4),  .AlsoShown = kAlways},
    {.ID = 10, .Name = "气相沉积",   .Price = kNoPrice,        .Cap = 1,  .Memory = Listed(5, 0),    .Shown = Si(67),     .AlsoShown = kAlways},
    {.ID = 11, .Name = "畜牧辅助",   .Price = kAssistPrice,    .Cap = 10, .Memory = PerLevel(1, 1),  .Shown = Human(10),  .AlsoShown = kAlways},
    {.ID = 12, .Name = "超频畜牧",   .Price = kOverclockPrice, .Cap = 5,  .Memory = PerLevel(3, 3),  .Shown = Bit(7, 5),  .AlsoShown = Si(76)},
    {.ID = 13, .Name = "大贤者",     .Price = kSagePrice,      .Cap = 5,  .Memory = PerLevel(3, 3),  .Shown = Si(89),     .AlsoShown = kAlways},
}};
// clang-format on

constexpr bool ProgramIdsInOrder() {
  for (std::size_t i = 0; i < kPrograms.size(); ++i) {
    if (kPrograms[i].ID != static_cast<int>(i)) return false;
  }
  return true;
}
static_assert(ProgramIdsInOrder());

// [SECTION] Descriptions

struct DescriptionDef {
  int ID;
  bool AssistNote;  // names the rate 辅助性能 gives
  std::string_view Text;
};

// clang-format off
// ID, assist note, description.
constexpr std::array<DescriptionDef, kProgramCount> kDescriptions = {{
    {.ID = 0,  .AssistNote = false, .Text = "每级使位元产量+1，消耗内存会随等级大幅度增加（需要升级野望.集中算力才能提升等级上限）"},
    {.ID = 1,  .AssistNote = true,  .Text = "所有采集器效率+10%，每级增加1内存消耗，上限10级，效果与设施等级与科技树升级效果叠乘，程序中同种类增益效果叠加"},
    {.ID = 2,  .AssistNote = true,  .Text = "所有冶练厂效率+10%，每级增加1内存消耗，上限10级，效果与设施等级与科技树升级效果叠乘，程序中同种类增益效果叠加"},
    {.ID = 3,  .AssistNote = true,  .Text = "所有加工厂效率+10%，每级增加1内存消耗，上限10级，效果与设施等级与科技树升级效果叠乘，程序中同种类增益效果叠加"},
    {.ID = 4,  .AssistNote = true,  .Text = "所有演算室效率+10%，每级增加1内存消耗，上限10级，效果与设施等级与科技树升级效果叠乘，程序中同种类增益效果叠加"},
    {.ID = 5,  .AssistNote = false, .Text = "生产X电力，每级增加2内存消耗，X=消耗的内存，上限10级"},
    {.ID = 6,  .AssistNote = false, .Text = "编号小于等于本项目等级的采集器，效率和耗电都变成2倍（独立乘区），每级增加3内存消耗，上限5级"},
    {.ID = 7,  .AssistNote = false, .Text = "编号小于等于本项目等级的冶炼厂，效率和耗电都变成2倍（独立乘区），每级增加3内存消耗，上限5级"},
    {.ID = 8,  .AssistNote = false, .Text = "编号小于等于本项目等级的加工厂，效率和耗电都变成2倍（独立乘区），每级增加3内存消耗，上限5级"},
    {.ID = 9,  .AssistNote = false, .Text = "编号小于等于本项目等级的演算室，效率和耗电都变成2倍（独立乘区），每级增加3内存消耗，上限5级"},
    {.ID = 10, .AssistNote = false, .Text = "消耗甲烷生产石墨烯时，同时能生产消耗甲烷量2倍的氢气"},
    {.ID = 11, .AssistNote = true,  .Text = "所有牧场效率+10%，每级增加1内存消耗，上限10级，效果与设施等级与科技树升级效果叠乘，程序中同种类增益效果叠加"},
    {.ID = 12, .AssistNote = false, .Text = "编号小于等于本项目等级的牧场，效率和耗电都变成2倍（独立乘区），每级增加3内存消耗，上限5级\n（在古代，二足兽们好像把这个叫做加班）"},
    {.ID = 13, .AssistNote = false, .Text = "全局倍率+2%，上限5级\n（全局倍率与其他效果叠乘，但是所有全局倍率相关效果数值叠加）"},
}};
// clang-format on

constexpr bool DescriptionIdsInOrder() {
  for (std::size_t i = 0; i < kDescriptions.size(); ++i) {
    if (kDescriptions[i].ID != static_cast<int>(i)) return false;
  }
  return true;
}
static_assert(DescriptionIdsInOrder());

const ProgramDef* Find(int id) {
  return id >= 0 && id < kProgramCount ? &kPrograms[static_cast<std::size_t>(id)] : nullptr;
}

double PriceAt(const core::GameData& d, const PriceRule& p, int L) {
  if (p.From <= L && L <= p.To && Holds(d, p.When)) return p.Factor * (L + p.Offset);
  return L == 0 ? p.AtZero : 0;
}

int MemoryOf(const MemoryRule& m, int k, int L) {
  if (k < 0) return 0;
  if (m.Listed) {
    if (k == 0) return m.First;
    return k == 1 ? m.Second : 0;
  }
  return k > L ? 0 : core::Add32(core::Mul32(m.Slope, k), m.Offset);
}

// The memory of indices 0..n − 1 in closed form: a saved level may be any 32-bit number, and a
// loop per level would stall the game for seconds. Wraps like the per-level sum it stands for.
int MemorySum(const MemoryRule& m, int n, int L) {
  if (n <= 0) return 0;
  if (m.Listed) return n == 1 ? m.First : core::Add32(m.First, m.Second);
  if (L < 0) return 0;
  // Indices 0..count − 1 carry memory (k ≤ L); at most 2^31 of them, so count · (count − 1)
  // fits 64 bits, and the sum is taken modulo 2^32 as the 32-bit running sum would be.
  const uint64_t count =
      std::min<uint64_t>(static_cast<uint64_t>(n), uint64_t{static_cast<uint32_t>(L)} + 1);
  const uint64_t indices = count * (count - 1) / 2;  // 0 + 1 + ... + (count − 1)
  const uint64_t sum = static_cast<uint64_t>(static_cast<uint32_t>(m.Slope)) * indices +
                       static_cast<uint64_t>(static_cast<uint32_t>(m.Offset)) * count;
  return static_cast<int32_t>(static_cast<uint32_t>(sum));
}

}  // namespace

// [SECTION] Lookups

ProgramUpgrade 程序升级数据(const core::GameData& d, int id) {
  if (id >= 100) return {};
  const ProgramDef* def = Find(id);
  const double price = def ? PriceAt(d, def->Price, At(d.ExeLvMax, id)) : 0;
  return {.Item1 = core::kBitId, .Amount1 = price};
}

ProgramText 程序数据文本(const core::GameData& d, int id) {
  const ProgramDef* def = Find(id);
  if (def == nullptr) return {.Name = "未命名", .Description = "无描述"};
  const DescriptionDef& text = kDescriptions[static_cast<std::size_t>(id)];
  std::string description(text.Text);
  const int b = At(d.ScienceBit, 13);
  if (text.AssistNote && b > 0) {
    description += "\n由于辅助性能效果，提升率变为";
    description += std::to_string(b + 10);
    description += "%";
  }
  return {.Name = def->Name, .Description = std::move(description)};
}

int 内存消耗(const core::GameData& d, int id, int Lv) {
  const ProgramDef* def = Find(id);
  return def ? MemoryOf(def->Memory, Lv, At(d.ExeLvMax, id)) : 0;
}

int ProgramMemoryAt(const core::GameData& d, int id, int level) {
  const ProgramDef* def = Find(id);
  return def ? MemorySum(def->Memory, level, At(d.ExeLvMax, id)) : 0;
}

int ProgramCap(int id) {
  const ProgramDef* def = Find(id);
  return def ? def->Cap : 0;
}

bool ProgramVisible(const core::GameData& d, int id) {
  const ProgramDef* def = Find(id);
  return def && Holds(d, def->Shown) && Holds(d, def->AlsoShown);
}

bool ProgramCostOK(const core::GameData& d, int id) {
  return core::PriceCovered(d, 程序升级数据(d, id).Price());
}

int MemoryMaxOf(const core::GameData& d) {
  const auto si = [&d](int i) { return static_cast<int64_t>(At(d.ScienceSi, i)); };
  const auto si1 = [&d](int i) { return static_cast<int64_t>(At(d.ScienceSi1, i)); };
  const auto bit = [&d](int i) { return static_cast<int64_t>(At(d.ScienceBit, i)); };
  const auto yabou = [&d](int i) { return static_cast<int64_t>(At(d.ScienceYabou, i)); };
  const auto human = [&d](int i) { return static_cast<int64_t>(At(d.ScienceHuman, i)); };
  const auto truth = [&d](int i) { return static_cast<int64_t>(At(d.TruthEx, i)); };
  const auto build = [&d](int i) { return static_cast<int64_t>(At(d.BuildLv, i)); };
  int64_t m = 5 + si(45) + si(46) + si(47) + si(48) + bit(6) + 2 * yabou(16) + si(59) + human(10) +
              si(86) + 2 * (si(54) + si1(2)) + truth(2) + 2 * human(39) + 3 * si1(33);
  if (yabou(22) >= 1) m += 5;
  if (si(89) >= 1) m += 2 * bit(10);
  if (build(10) >= 1) m += 3 * build(10);
  if (build(18) >= 1) m += build(18);
  // The sum wraps like the 32-bit integer it is.
  int32_t memory = static_cast<int32_t>(static_cast<uint32_t>(m));
  const int32_t c = static_cast<int32_t>(5 * truth(4) + 10 * build(12));
  if (c >= 1) memory = Mul32(memory, Add32(c, 100)) / 100;
  return memory;
}

}  // namespace facilities
