// The rate computation: levels, targets, formulas, sciences, truths, landmarks, programs and power
// modes turned into the per-slot figures the production step applies.
#pragma once
#include "rules/main_figures.h"
#include "state/game_data.h"
#include "tables/item_catalog.h"

namespace core {

// First half: the multipliers and the per-slot production figures of collectors and factories.
// Slots below level 1 keep their previous figures.
void ComputeProductionRates(const GameData& d, MainFigures& m);

// Second half: power drawn and supplied, the shortage rule, fuel period, land, and bits.
void ComputePowerLandBits(const GameData& d, MainFigures& m);

// Power a plant gives in a mode 0..6 while fuelled (0 for an unknown mode).
int PlantModeOutput(const GameData& d, int mode);

// Item ID of the fuel a plant burns in mode 2..6; 0 for the modes that burn none.
constexpr int PlantFuelItem(int mode) {
  switch (mode) {
    case 2:
      return item::k燃气;
    case 3:
      return item::k燃油;
    case 4:
      return item::k浓缩铀;
    case 5:
      return item::k混合燃料;
    case 6:
      return item::k聚变燃料;
    default:
      return 0;
  }
}

// The global multiplier's share from the lifetime ad count: investment points / 10000.
int InvestmentPoints(int64_t adAll);

// Slots 1..count of a kind are overclocked: its program's running level plus one for each tier
// (tier, tier + 5) that landmark 20 has reached.
int OverclockCount(const GameData& d, int program, int tier);
// The collectors' count: program 超频采集 (6) and the first tiers of landmark 20.
inline int CollectOverclockCount(const GameData& d) { return OverclockCount(d, 6, 1); }

// Power of a shortage label: 0 enough, 1 halved, 2 stopped.
int PowerShortage(const MainFigures& m);

}  // namespace core
