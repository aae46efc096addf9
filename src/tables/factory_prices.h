// Level-up prices of the four factory kinds: the item the next level costs and its amount.
#pragma once
#include "state/game_data.h"
#include "tables/formula_row.h"

namespace facilities {

// The price of the next level; Item 0 with Num 0 means the factory has no further level.
struct LvUpPrice {
  int Item = 0;
  double Num = 0;
};

// The level a price is computed from after the Yabou sciences lowered it: levels up to 9 by
// ScienceYabou[12] (not below 1), 10..19 by [14] (not below 10), 20..29 by [17] (not below 20).
// Higher levels come back unchanged. Collectors share this reduction.
int YabouReducedLevel(const core::GameData& d, int Lv);

// The price of the level after Lv for a factory of this kind; FactoryKind::None has no price.
LvUpPrice FactoryLvUpCost(FactoryKind kind, const core::GameData& d, int Lv);

int RefiningLvUpCostItem(const core::GameData& d, int Lv);
double RefiningLvUpCostNum(const core::GameData& d, int Lv);
int MachiningLvUpCostItem(const core::GameData& d, int Lv);
double MachiningLvUpCostNum(const core::GameData& d, int Lv);
int ComputerLvUpCostItem(const core::GameData& d, int Lv);
double ComputerLvUpCostNum(const core::GameData& d, int Lv);
int FieldLvUpCostItem(const core::GameData& d, int Lv);
double FieldLvUpCostNum(const core::GameData& d, int Lv);

}  // namespace facilities
