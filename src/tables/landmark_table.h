// The landmark table (地标): for each of the 23 landmarks its name, when the tab lists it, its
// level cap, the land and power its levels take, whether it can be demolished, the price of its
// next level and its description. Pure functions over GameData; the controller and its views
// live elsewhere.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "state/game_data.h"
#include "tables/item_catalog.h"

namespace facilities {

// Landmark IDs are 0..kLandmarkCount − 1.
inline constexpr int kLandmarkCount = 23;

// The order of the rows in the landmark list.
inline constexpr std::array<int, kLandmarkCount> kLandmarkListOrder = {
    0, 1, 2, 3, 4, 5, 14, 16, 6, 7, 8, 9, 15, 17, 10, 11, 18, 12, 13, 19, 20, 21, 22};

// The step from the current level L = BuildLv[ID] to L + 1. Amount1 = 0 means there is no
// further level: the costs are then (9998, 0, 0, 0, 0, 0) and Power 0. A cost with amount 0 plays
// no part.
struct LandmarkUpgrade {
  int Item1 = 0;
  int Item2 = 0;
  int Item3 = 0;
  double Amount1 = 0;
  double Amount2 = 0;
  double Amount3 = 0;
  int Land = 0;   // land the next level occupies
  int Power = 0;  // power the next level adds to the landmark's draw
  int Cap = 0;    // level cap under the current sciences

  constexpr bool operator==(const LandmarkUpgrade&) const = default;
  constexpr core::ItemPrice Price() const {
    return {{Item1, Item2, Item3}, {Amount1, Amount2, Amount3}};
  }
};

// Name and description of a landmark.
struct LandmarkText {
  std::string_view Name;
  std::string Description;
};

// The next step of landmark id. IDs 23..99 are never priced (item 1 9998, cap 0, land 1); IDs
// outside 0..99 give item 1 = 0 and no amounts.
LandmarkUpgrade 地标升级数据(const core::GameData& d, int id);

// Name and description of landmark id, with the state-dependent figures filled in; any other ID
// gives ("未命名", "无描述").
LandmarkText 地标数据文本(const core::GameData& d, int id);

// Level cap of landmark id under the current sciences; 0 outside the table.
int LandmarkCap(const core::GameData& d, int id);

// Whether the landmark tab lists landmark id (0..9 always); false outside the table.
bool LandmarkVisible(const core::GameData& d, int id);

// Whether landmark id may be demolished (6, 7, 8, 9, 15, 17 and 21 may not); false outside the
// table.
bool LandmarkDemolishable(int id);

// Total power landmark id draws at level n (0 for level 0 and outside the table).
int LandmarkPowerAt(int id, int n);

// Land landmark id occupies at level n, from its land per level: none for the landmarks that take
// no land, and a landmark whose one level takes more land than one (电解池) takes that at its
// first level and one for each level past it. 0 outside the table; wraps like the 32-bit sum.
int LandmarkLandAt(int id, int n);

// The figure the land label of the row shows: the level of a landmark of one land per level, the
// land per level of any other (0 for 11 and 18, 5 for 19, at any level).
int LandmarkLandLabel(const core::GameData& d, int id);

// E: the efficiency bonus in percent per level of landmarks 2..5 and 14, 10 + BuildLv[16].
int LandmarkBonusPercent(const core::GameData& d);

// Whether the next step of id can be bought: item 1 set and in stock, items 2 and 3 unused or in
// stock (floored stocks), and the free land and power cover the step.
bool LandmarkCostOK(const core::GameData& d, int id, int freeLand, int freePower);

}  // namespace facilities
