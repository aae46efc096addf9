// One game tick of production: raw materials, factory cycles, fuel and bits.
#pragma once
#include "rules/main_figures.h"
#include "state/game_data.h"
#include "tables/item_catalog.h"

namespace core {

// Stores a slot's formula row in the rate computation's cache with the stocks its inputs read
// (resolved again only when the inputs changed).
void CacheFormula(MainFigures::SlotFormula& slot, int FID, const facilities::FormulaRow& row);
// Whether the stocks pay one cycle of the formula (a formula without a first input never can).
bool 判定材料充足(const GameData& d, int FID);
// How many cycles the stocks pay now; 0 for a formula without inputs.
int 计算可生产次数(const GameData& d, int FID);
// Takes an amount from the stock of an item ID, unchecked; unknown IDs take nothing.
void 消耗材料(GameData& d, int ID, double Num);
// Takes a price: the first line always, the second and third when their amount is positive.
void PayPrice(GameData& d, const ItemPrice& p);

// Steps 3..6 of a tick (the caller has already recomputed flagged rates and checked the power
// shutdown). fastForward is true while time away is paid out. A power plant's fuel state or a
// crystal milestone that needs new rates sets GrowNeedSet.
void RunProduction(GameData& d, MainFigures& m, bool fastForward);

}  // namespace core
