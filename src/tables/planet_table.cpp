#include "tables/planet_table.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "tables/factory_prices.h"
#include "tables/item_catalog.h"
#include "tables/science_gate.h"

// [SECTION] Level references
// [SECTION] Tables
// [SECTION] Planet rows
// [SECTION] Collector prices

namespace facilities {
namespace {

using core::At;

// [SECTION] Level references

// Rows read levels by science ID (0: none) and state conditions as science gates; a slot may also
// wait for its planet's development level.
using progression::ScienceGate;
using progression::gate::Development;
using progression::gate::kAlways;
using progression::gate::Si;
using progression::gate::Si1;
namespace id = progression::id;
constexpr int kNoLevel = 0;

// [SECTION] Tables

struct PlanetDef {
  int ID;
  std::string_view Name;
  ScienceGate Listed;
  int Electric;
  int D;  // development science; its level raises the slots that say so
};

// A slot holds its raw while While holds, at Base + 10·D (when PlusD) + 10·Bonus; otherwise it
// holds raw 0 at the default efficiency 100.
struct SlotRow {
  int Planet;
  int Slot;
  int Raw;
  ScienceGate While;
  int Base;
  bool PlusD;
  int Bonus;  // science whose level adds 10 each
};

// A detection science adds 10 × its level to every slot holding one of its raws (RawB 0 = none).
struct DetectionRow {
  int Science;
  int RawA;
  int RawB;
};

// clang-format off
// ID, name, listed when, power per collector, development science D.
constexpr std::array<PlanetDef, kPlanetCount> kPlanets = {{
    {.ID = 1,  .Name = "海藻星",   .Listed = kAlways,          .Electric = 1, .D = id::Si(22)},
    {.ID = 2,  .Name = "岩土星",   .Listed = kAlways,          .Electric = 2, .D = id::Si(28)},
    {.ID = 3,  .Name = "沙坑星",   .Listed = Si(6, 1),    .Electric = 2, .D = id::Si(41)},
    {.ID = 4,  .Name = "黑石星",   .Listed = Si(6, 2),    .Electric = 3, .D = id::Si(49)},
    {.ID = 5,  .Name = "气球星",   .Listed = Si(6, 3),    .Electric = 3, .D = kNoLevel},
    {.ID = 6,  .Name = "炎烧星",   .Listed = Si(26, 1),   .Electric = 3, .D = id::Si(80)},
    {.ID = 7,  .Name = "冰晶星",   .Listed = Si(26, 2),   .Electric = 3, .D = id::Si1(10)},
    {.ID = 8,  .Name = "霜冻星",   .Listed = Si(26, 3),   .Electric = 3, .D = kNoLevel},
    {.ID = 9,  .Name = "史莱姆星", .Listed = Si(69, 1),   .Electric = 4, .D = id::Si1(25)},
    {.ID = 10, .Name = "哥布林星", .Listed = Si(69, 2),   .Electric = 4, .D = kNoLevel},
    {.ID = 11, .Name = "塞壬星",   .Listed = Si(69, 3),   .Electric = 5, .D = kNoLevel},
    {.ID = 12, .Name = "蝙蝠星",   .Listed = Si1(6, 1),   .Electric = 5, .D = kNoLevel},
    {.ID = 13, .Name = "土偶星",   .Listed = Si1(6, 2),   .Electric = 5, .D = kNoLevel},
    {.ID = 14, .Name = "熔岩星",   .Listed = Si1(6, 3),   .Electric = 6, .D = kNoLevel},
    {.ID = 15, .Name = "雷球星",   .Listed = Si1(30, 1),  .Electric = 6, .D = kNoLevel},
}};

// Planet, slot, raw, held while, base efficiency, + 10·D, + 10·bonus level.
constexpr std::array<SlotRow, 44> kSlots = {{
    {.Planet = 1,  .Slot = 1, .Raw = 1,  .While = kAlways,        .Base = 100, .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 1,  .Slot = 2, .Raw = 2,  .While = kAlways,        .Base = 100, .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 1,  .Slot = 3, .Raw = 3,  .While = kAlways,        .Base = 150, .PlusD = true,  .Bonus = id::Si(78)},
    {.Planet = 1,  .Slot = 4, .Raw = 6,  .While = Development(),      .Base = 50,  .PlusD = true,  .Bonus = id::Si(79)},
    {.Planet = 2,  .Slot = 1, .Raw = 1,  .While = kAlways,        .Base = 150, .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 2,  .Slot = 2, .Raw = 2,  .While = kAlways,        .Base = 150, .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 2,  .Slot = 3, .Raw = 7,  .While = Development(),      .Base = 50,  .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 3,  .Slot = 1, .Raw = 1,  .While = kAlways,        .Base = 200, .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 3,  .Slot = 2, .Raw = 2,  .While = kAlways,        .Base = 100, .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 3,  .Slot = 3, .Raw = 4,  .While = kAlways,        .Base = 80,  .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 4,  .Slot = 1, .Raw = 4,  .While = kAlways,        .Base = 100, .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 4,  .Slot = 2, .Raw = 6,  .While = Si(36),    .Base = 80,  .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 4,  .Slot = 3, .Raw = 8,  .While = Si(50),    .Base = 50,  .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 5,  .Slot = 1, .Raw = 5,  .While = kAlways,        .Base = 200, .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 5,  .Slot = 2, .Raw = 3,  .While = Si(31),    .Base = 150, .PlusD = false, .Bonus = id::Si(78)},
    {.Planet = 6,  .Slot = 1, .Raw = 4,  .While = kAlways,        .Base = 120, .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 6,  .Slot = 2, .Raw = 6,  .While = kAlways,        .Base = 100, .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 6,  .Slot = 3, .Raw = 7,  .While = kAlways,        .Base = 80,  .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 6,  .Slot = 4, .Raw = 11, .While = Si(81),    .Base = 40,  .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 7,  .Slot = 1, .Raw = 7,  .While = kAlways,        .Base = 100, .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 7,  .Slot = 2, .Raw = 8,  .While = Si(50),    .Base = 80,  .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 7,  .Slot = 3, .Raw = 9,  .While = Si(62),    .Base = 60,  .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 8,  .Slot = 1, .Raw = 5,  .While = kAlways,        .Base = 100, .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 8,  .Slot = 2, .Raw = 9,  .While = kAlways,        .Base = 100, .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 9,  .Slot = 1, .Raw = 8,  .While = kAlways,        .Base = 100, .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 9,  .Slot = 2, .Raw = 10, .While = Si(70),    .Base = 50,  .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 9,  .Slot = 3, .Raw = 12, .While = Si1(7),    .Base = 50,  .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 9,  .Slot = 4, .Raw = 5,  .While = Development(),      .Base = 100, .PlusD = true,  .Bonus = kNoLevel},
    {.Planet = 10, .Slot = 1, .Raw = 10, .While = kAlways,        .Base = 70,  .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 10, .Slot = 2, .Raw = 11, .While = Si(81),    .Base = 70,  .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 10, .Slot = 3, .Raw = 13, .While = Si1(26),   .Base = 100, .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 11, .Slot = 1, .Raw = 9,  .While = kAlways,        .Base = 80,  .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 11, .Slot = 2, .Raw = 11, .While = kAlways,        .Base = 80,  .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 11, .Slot = 3, .Raw = 3,  .While = kAlways,        .Base = 100, .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 12, .Slot = 1, .Raw = 6,  .While = kAlways,        .Base = 120, .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 12, .Slot = 2, .Raw = 12, .While = kAlways,        .Base = 80,  .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 13, .Slot = 1, .Raw = 2,  .While = kAlways,        .Base = 150, .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 13, .Slot = 2, .Raw = 4,  .While = kAlways,        .Base = 150, .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 13, .Slot = 3, .Raw = 7,  .While = kAlways,        .Base = 120, .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 14, .Slot = 1, .Raw = 9,  .While = kAlways,        .Base = 80,  .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 14, .Slot = 2, .Raw = 13, .While = kAlways,        .Base = 80,  .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 14, .Slot = 3, .Raw = 1,  .While = kAlways,        .Base = 120, .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 15, .Slot = 1, .Raw = 10, .While = kAlways,        .Base = 100, .PlusD = false, .Bonus = kNoLevel},
    {.Planet = 15, .Slot = 2, .Raw = 12, .While = kAlways,        .Base = 100, .PlusD = false, .Bonus = kNoLevel},
}};

// Detection science, its raw types.
constexpr std::array<DetectionRow, 7> kDetection = {{
    {.Science = id::Si(29),   .RawA = 2,  .RawB = 4},  // 金属探测: 沉积岩, 硫矿
    {.Science = id::Si(30),   .RawA = 1,  .RawB = 7},  // 硅探测: 砂石, 石英矿
    {.Science = id::Si(35),   .RawA = 6,  .RawB = 0},  // 碳探测: 碳素
    {.Science = id::Si(74),   .RawA = 8,  .RawB = 0},  // 钛探测: 金红石
    {.Science = id::Si1(16),  .RawA = 3,  .RawB = 0},  // 水探测: 水
    {.Science = id::Si1(21),  .RawA = 5,  .RawB = 9},  // 燃气探测: 氢气, 甲烷
    {.Science = id::Si1(31),  .RawA = 10, .RawB = 0},  // 辐射探测: 放射岩
}};

// Raws a collector may not take while their science's level is exactly 0.
struct RawWait {
  int Raw;
  int Science;
};
constexpr std::array<RawWait, 3> kRawWaits = {{
    {.Raw = 3, .Science = id::Si(8)},   // 水: 液体运输
    {.Raw = 4, .Science = id::Si(13)},  // 硫矿: 硫化物开采
    {.Raw = 5, .Science = id::Si(16)},  // 氢气: 气体开采
}};
// clang-format on

// On 哥布林星 the second slot's efficiency does not go with its raw: it is 70, or 60 once 陨铁开采
// is researched, whether or not 稀土矿 is there yet.
constexpr int kGoblinPlanet = 10;
constexpr progression::LevelGate kGoblinGate = progression::Resolve(Si1(26));
int GoblinSecondSlotEfficiency(const core::GameData& d) {
  return progression::Holds(d, kGoblinGate) ? 60 : 70;
}

constexpr bool PlanetIdsInOrder() {
  for (std::size_t i = 0; i < kPlanets.size(); ++i) {
    if (kPlanets[i].ID != static_cast<int>(i) + 1) return false;
  }
  return true;
}
static_assert(PlanetIdsInOrder());

// Slots run planet by planet, slot by slot, within 1..4; the development level is only used on
// planets that have a development science.
constexpr bool SlotsInOrder() {
  for (std::size_t i = 0; i < kSlots.size(); ++i) {
    const SlotRow& s = kSlots[i];
    if (s.Planet < 1 || s.Planet > kPlanetCount || s.Slot < 1 || s.Slot > 4) return false;
    if (i > 0) {
      const SlotRow& p = kSlots[i - 1];
      if (s.Planet < p.Planet || (s.Planet == p.Planet && s.Slot <= p.Slot)) return false;
    }
    const bool has_d = kPlanets[static_cast<std::size_t>(s.Planet - 1)].D != kNoLevel;
    if ((s.PlusD || s.While.Science == progression::kPlanetDevelopment) && !has_d) return false;
  }
  return true;
}
static_assert(SlotsInOrder());

// Each raw is found by at most one detection science, so a slot gains from one science at most.
constexpr bool DetectionRawsDistinct() {
  for (std::size_t i = 0; i < kDetection.size(); ++i) {
    for (std::size_t j = i + 1; j < kDetection.size(); ++j) {
      const DetectionRow& a = kDetection[i];
      const DetectionRow& b = kDetection[j];
      if (a.RawA == b.RawA || a.RawA == b.RawB ||
          (a.RawB != 0 && (a.RawB == b.RawA || a.RawB == b.RawB))) {
        return false;
      }
    }
    if (kDetection[i].RawA == 0) return false;
  }
  return true;
}
static_assert(DetectionRawsDistinct());

// The detection science that raises a raw, or kNoLevel.
constexpr int DetectionOf(int raw) {
  for (const DetectionRow& det : kDetection) {
    if (raw == det.RawA || (det.RawB != 0 && raw == det.RawB)) return det.Science;
  }
  return kNoLevel;
}

// The level slots the rows read, resolved at compile time so a row decodes no science ID: each
// planet's development science, and per slot row its gate (a development gate compares the
// planet's level instead), its bonus science and its raw's detection science.
using progression::LevelSlot;
constexpr std::array<LevelSlot, kPlanetCount> MakePlanetDevelopment() {
  std::array<LevelSlot, kPlanetCount> out{};
  for (std::size_t i = 0; i < kPlanets.size(); ++i)
    out[i] = progression::ScienceSlot(kPlanets[i].D);
  return out;
}
constexpr std::array<LevelSlot, kPlanetCount> kPlanetDevelopment = MakePlanetDevelopment();

struct SlotLevels {
  progression::LevelGate While;
  bool Development = false;
  LevelSlot Bonus;
  LevelSlot Detection;
};
constexpr std::array<SlotLevels, kSlots.size()> MakeSlotLevels() {
  std::array<SlotLevels, kSlots.size()> out{};
  for (std::size_t i = 0; i < kSlots.size(); ++i) {
    const SlotRow& s = kSlots[i];
    const bool development = s.While.Science == progression::kPlanetDevelopment;
    out[i] = {.While = development
                           ? progression::LevelGate{.AtLeast = s.While.AtLeast, .Any = false}
                           : progression::Resolve(s.While),
              .Development = development,
              .Bonus = progression::ScienceSlot(s.Bonus),
              .Detection = progression::ScienceSlot(DetectionOf(s.Raw))};
  }
  return out;
}
constexpr std::array<SlotLevels, kSlots.size()> kSlotLevels = MakeSlotLevels();

// The slot row of each planet's slot 1..4, or -1, so a target reads its own row only.
constexpr std::array<std::array<int8_t, 4>, kPlanetCount> MakeSlotIndex() {
  std::array<std::array<int8_t, 4>, kPlanetCount> out{};
  for (auto& planet : out) planet.fill(-1);
  for (std::size_t i = 0; i < kSlots.size(); ++i) {
    out[static_cast<std::size_t>(kSlots[i].Planet - 1)]
       [static_cast<std::size_t>(kSlots[i].Slot - 1)] = static_cast<int8_t>(i);
  }
  return out;
}
constexpr std::array<std::array<int8_t, 4>, kPlanetCount> kSlotIndex = MakeSlotIndex();

// [SECTION] Planet rows

using progression::GateLevel;
using progression::Holds;
using progression::LevelAt;

constexpr PlanetRow kDefaultRow{.Name = "未定义",
                                .R1 = 0,
                                .R2 = 0,
                                .R3 = 0,
                                .R4 = 0,
                                .B1 = 100,
                                .B2 = 100,
                                .B3 = 100,
                                .B4 = 100,
                                .Electric = 0};

// Slot k's raw and efficiency fields of a row (const or not), or nullptr outside 1..4.
template <class Row>
auto RawField(Row& row, int k) -> decltype(&row.R1) {
  switch (k) {
    case 1:
      return &row.R1;
    case 2:
      return &row.R2;
    case 3:
      return &row.R3;
    case 4:
      return &row.R4;
    default:
      return nullptr;
  }
}

template <class Row>
auto EfficiencyField(Row& row, int k) -> decltype(&row.B1) {
  switch (k) {
    case 1:
      return &row.B1;
    case 2:
      return &row.B2;
    case 3:
      return &row.B3;
    case 4:
      return &row.B4;
    default:
      return nullptr;
  }
}

// Raw and efficiency of slot k (1..4) of planet id (1..kPlanetCount): its slot row's raw while
// the row's gate holds, the goblin rule, then detection, which raises whatever efficiency the slot
// ends up with (only a held slot has a raw, and only a raw's own science can raise it). Each slot
// depends on its own slot row only.
struct SlotValue {
  int Raw = 0;
  int Efficiency = 100;
};
SlotValue SlotAt(const core::GameData& d, int id, int k) {
  SlotValue v;
  const auto p = static_cast<std::size_t>(id - 1);
  const int i = int{kSlotIndex[p][static_cast<std::size_t>(k - 1)]};
  if (i >= 0) {
    const SlotRow& slot = kSlots[static_cast<std::size_t>(i)];
    const SlotLevels& levels = kSlotLevels[static_cast<std::size_t>(i)];
    const int dev = slot.PlusD || levels.Development ? LevelAt(d, kPlanetDevelopment[p]) : 0;
    if (levels.Development ? dev >= levels.While.AtLeast : Holds(d, levels.While)) {
      v.Raw = slot.Raw;
      v.Efficiency = core::Add32(core::Add32(slot.Base, slot.PlusD ? core::Mul32(10, dev) : 0),
                                 core::Mul32(10, LevelAt(d, levels.Bonus)));
    }
  }
  if (id == kGoblinPlanet && k == 2) v.Efficiency = GoblinSecondSlotEfficiency(d);
  if (v.Raw != 0) {
    const int level = LevelAt(d, kSlotLevels[static_cast<std::size_t>(i)].Detection);
    if (level >= 1) v.Efficiency = core::Add32(v.Efficiency, core::Mul32(10, level));
  }
  return v;
}

}  // namespace

PlanetRow 星球数据(const core::GameData& d, int id) {
  if (id < 1 || id > kPlanetCount) return kDefaultRow;
  const PlanetDef& planet = kPlanets[static_cast<std::size_t>(id - 1)];
  PlanetRow row = kDefaultRow;
  row.Name = planet.Name;
  row.Electric = planet.Electric;
  for (int k = 1; k <= 4; ++k) {
    const SlotValue v = SlotAt(d, id, k);
    *RawField(row, k) = v.Raw;
    *EfficiencyField(row, k) = v.Efficiency;
  }
  return row;
}

bool PlanetListed(const core::GameData& d, int id) {
  if (id < 1 || id > kPlanetCount) return false;
  return Holds(d, kPlanets[static_cast<std::size_t>(id - 1)].Listed);
}

bool RawNeedsScience(const core::GameData& d, int raw) {
  for (const RawWait& w : kRawWaits) {
    if (w.Raw == raw) return GateLevel(d, w.Science) == 0;
  }
  return false;
}

int SlotRaw(const PlanetRow& row, int k) {
  const int* raw = RawField(row, k);
  return raw ? *raw : 0;
}

int SlotEfficiency(const PlanetRow& row, int k) {
  const int* efficiency = EfficiencyField(row, k);
  return efficiency ? *efficiency : 100;
}

CollectTarget DecodeTarget(const core::GameData& d, int target) {
  CollectTarget t{
      .Planet = target / 10, .Slot = target % 10, .Raw = 0, .Efficiency = 100, .Electric = 0};
  if (t.Planet < 1 || t.Planet > kPlanetCount) return t;
  t.Electric = kPlanets[static_cast<std::size_t>(t.Planet - 1)].Electric;
  if (t.Slot < 1 || t.Slot > 4) return t;
  const SlotValue v = SlotAt(d, t.Planet, t.Slot);
  t.Raw = v.Raw;
  t.Efficiency = v.Efficiency;
  return t;
}

// [SECTION] Collector prices

// Levels 20..29 need 设施扩建 (ScienceSi[75]); levels 30..34 come one per level of 地质研究所
// (landmark 21) and are never reduced.
LvUpPrice CollectLvUpCost(const core::GameData& d, int Lv) {
  const auto price = [](int item, int amount) {
    return LvUpPrice{.Item = item, .Num = static_cast<double>(amount)};
  };
  // The Yabou sciences lower L exactly as they lower factory prices; the item follows Lv.
  const int L = YabouReducedLevel(d, Lv);
  if (Lv <= 9) return price(core::item::k线缆, L);
  if (Lv <= 19) return price(core::item::k发动机, L - 9);
  if (Lv <= 29) {
    if (Holds(d, Si(75))) return price(core::item::k推进器, L - 15);
    return {};
  }
  // Compared in 64 bits: a saved level near the top of the range must not wrap into a price.
  if (Lv <= 34 && Lv <= int64_t{At(d.BuildLv, 21)} + 29) return price(core::item::k子机, Lv - 25);
  return {};
}

int CollectLvUpCostItem(const core::GameData& d, int Lv) { return CollectLvUpCost(d, Lv).Item; }

double CollectLvUpCostNum(const core::GameData& d, int Lv) { return CollectLvUpCost(d, Lv).Num; }

}  // namespace facilities
