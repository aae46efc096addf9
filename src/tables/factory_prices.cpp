#include "tables/factory_prices.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "tables/science_gate.h"

namespace facilities {
namespace {

// A range of levels that is priced in one item and lowered by one Yabou science.
struct LevelBand {
  int Low = 0;
  int High = 0;
  int Floor = 0;                // the reduction stops here
  int YabouScience = 0;         // index of ScienceYabou that lowers the level
  bool NeedsExpansion = false;  // only priced once ScienceSi[75] (facility expansion) is owned
};

// Columns: lowest and highest current level, lowest reduced level, Yabou science, needs 75.
constexpr LevelBand kLevelBands[] = {
    {.Low = INT_MIN, .High = 9, .Floor = 1, .YabouScience = 12, .NeedsExpansion = false},
    {.Low = 10, .High = 19, .Floor = 10, .YabouScience = 14, .NeedsExpansion = false},
    {.Low = 20, .High = 29, .Floor = 20, .YabouScience = 17, .NeedsExpansion = true},
};
constexpr int kBandCount = static_cast<int>(std::size(kLevelBands));
constexpr progression::ScienceGate kExpansion = progression::gate::Si(75);  // 设施扩建

// Price of one band: Item × (PerLevel · L + Offset).
struct BandPrice {
  int Item = 0;
  double PerLevel = 0;
  double Offset = 0;
};

// What distinguishes one factory kind's prices from another's.
struct FactoryPriceKind {
  FactoryKind Kind = FactoryKind::None;
  BandPrice Bands[kBandCount]{};
};

// Columns: kind, then per band {item, amount per reduced level, constant}.
// clang-format off
constexpr FactoryPriceKind kFactoryPrices[] = {
    {.Kind = FactoryKind::Refining, .Bands = {{1004, 5, 0}, {1008, 5, -45}, {1013, 1, -15}}},
    {.Kind = FactoryKind::Machining, .Bands = {{2003, 2, 0}, {2006, 2, -18}, {3004, 1, -15}}},
    {.Kind = FactoryKind::Computing, .Bands = {{3001, 1, 0}, {3003, 1, -9}, {3005, 1, -15}}},
    {.Kind = FactoryKind::Ranch, .Bands = {{4002, 1, 0}, {4003, 1, -9}, {4007, 1, -15}}},
};
// clang-format on
static_assert(std::size(kFactoryPrices) == kFactoryKindCount);

constexpr bool PricesInKindOrder() {
  for (std::size_t i = 0; i < std::size(kFactoryPrices); ++i) {
    if (kFactoryPrices[i].Kind != kFactoryKindList[i]) return false;
  }
  return true;
}
static_assert(PricesInKindOrder());

// The band of a current level, or -1 above the last band.
int BandOf(int Lv) {
  for (int b = 0; b < kBandCount; ++b) {
    if (Lv >= kLevelBands[b].Low && Lv <= kLevelBands[b].High) return b;
  }
  return -1;
}

const FactoryPriceKind* PricesOf(FactoryKind kind) {
  for (const FactoryPriceKind& p : kFactoryPrices) {
    if (p.Kind == kind) return &p;
  }
  return nullptr;
}

}  // namespace

int YabouReducedLevel(const core::GameData& d, int Lv) {
  const int b = BandOf(Lv);
  if (b < 0) return Lv;
  const LevelBand& band = kLevelBands[b];
  const int y = progression::GateLevel(d, progression::id::Yabou(band.YabouScience));
  if (y <= 0) return Lv;
  // 64-bit so that a very low level minus a large reduction cannot overflow.
  return static_cast<int>(std::max<int64_t>(int64_t{Lv} - y, band.Floor));
}

LvUpPrice FactoryLvUpCost(FactoryKind kind, const core::GameData& d, int Lv) {
  const FactoryPriceKind* prices = PricesOf(kind);
  const int b = BandOf(Lv);
  if (prices == nullptr || b < 0) return {};
  if (kLevelBands[b].NeedsExpansion && !progression::Holds(d, kExpansion)) return {};
  const BandPrice& price = prices->Bands[b];
  const double L = YabouReducedLevel(d, Lv);
  return {.Item = price.Item, .Num = price.PerLevel * L + price.Offset};
}

int RefiningLvUpCostItem(const core::GameData& d, int Lv) {
  return FactoryLvUpCost(FactoryKind::Refining, d, Lv).Item;
}
double RefiningLvUpCostNum(const core::GameData& d, int Lv) {
  return FactoryLvUpCost(FactoryKind::Refining, d, Lv).Num;
}
int MachiningLvUpCostItem(const core::GameData& d, int Lv) {
  return FactoryLvUpCost(FactoryKind::Machining, d, Lv).Item;
}
double MachiningLvUpCostNum(const core::GameData& d, int Lv) {
  return FactoryLvUpCost(FactoryKind::Machining, d, Lv).Num;
}
int ComputerLvUpCostItem(const core::GameData& d, int Lv) {
  return FactoryLvUpCost(FactoryKind::Computing, d, Lv).Item;
}
double ComputerLvUpCostNum(const core::GameData& d, int Lv) {
  return FactoryLvUpCost(FactoryKind::Computing, d, Lv).Num;
}
int FieldLvUpCostItem(const core::GameData& d, int Lv) {
  return FactoryLvUpCost(FactoryKind::Ranch, d, Lv).Item;
}
double FieldLvUpCostNum(const core::GameData& d, int Lv) {
  return FactoryLvUpCost(FactoryKind::Ranch, d, Lv).Num;
}

}  // namespace facilities
