// The planet table: for each of the 15 planets its name, the power each collector on it draws,
// and its four raw slots with their efficiencies as the current sciences make them; the collector
// level-up price; the decoding of a collector target. Pure functions over GameData.
#pragma once
#include <string_view>

#include "state/game_data.h"
#include "tables/factory_prices.h"

namespace facilities {

// Highest planet ID of the table.
inline constexpr int kPlanetCount = 15;

// A planet as the current sciences make it.
struct PlanetRow {
  std::string_view Name;
  int R1, R2, R3, R4;  // raw item ID of slots 1..4; 0 = no raw in that slot now
  int B1, B2, B3, B4;  // efficiency of slots 1..4 in percent, 100 = normal
  int Electric;        // power each collector on this planet draws for the planet
};

// The row of planet id; any other ID, 0 included, gives "未定义" with raws 0, efficiencies 100 and
// Electric 0.
PlanetRow 星球数据(const core::GameData& d, int id);

// Whether the planet list shows planet id (1 and 2 always, the others after their observation
// science); false for IDs outside the table.
bool PlanetListed(const core::GameData& d, int id);

// Whether a collector may not take this raw yet: 水, 硫矿 and 氢气 each wait for their science
// (ScienceSi 8, 13, 16) while its level is exactly 0; every other raw is free.
bool RawNeedsScience(const core::GameData& d, int raw);

// Raw and efficiency of slot k of a row; a slot outside 1..4 is raw 0 at efficiency 100.
int SlotRaw(const PlanetRow& row, int k);
int SlotEfficiency(const PlanetRow& row, int k);

// A collector target T = planet × 10 + slot, decoded with integer arithmetic.
struct CollectTarget {
  int Planet;      // T / 10
  int Slot;        // T % 10
  int Raw;         // raw of that slot, 0 for a slot outside 1..4
  int Efficiency;  // efficiency of that slot, 100 for a slot outside 1..4
  int Electric;    // the planet's own power per collector (0 for an unknown planet)
};
CollectTarget DecodeTarget(const core::GameData& d, int target);

// The price that raises a collector from level Lv; Item 0 with Num 0 when there is no further
// level.
LvUpPrice CollectLvUpCost(const core::GameData& d, int Lv);
// Item that raises a collector from level Lv; 0 when there is no further level.
int CollectLvUpCostItem(const core::GameData& d, int Lv);
// Amount of that item; 0 when there is no further level.
double CollectLvUpCostNum(const core::GameData& d, int Lv);

}  // namespace facilities
