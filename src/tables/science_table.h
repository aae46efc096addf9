// The science table: the fixed content of the four science trees (硅基, 二足兽, 位元, 野望). For
// every science ID it gives, from the level stored in GameData, the cost of the next level, whether
// the science may be researched and its maximum level (科学数据), and separately its name and
// tooltip (科学数据文本). Pure lookups: nothing here changes the state.
//
// [SECTION] Tree bounds and level storage
// [SECTION] Rows
// [SECTION] Texts
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "state/game_data.h"
#include "tables/item_catalog.h"

namespace progression {

// [SECTION] Tree bounds and level storage

// Last ID of each tree; loops over a tree run from its first ID (1, 1000, 8000, 9000) to these.
inline constexpr int ScienceMax = 140;
inline constexpr int HumanScienceMax = 1064;
inline constexpr int BitMax = 8012;
inline constexpr int YabouMax = 9026;

// Where a science ID's level lives: IDs 1..99 in ScienceSi[ID], 100..199 in ScienceSi1[ID − 100],
// 1000..1098 in ScienceHuman, 8000..8098 in ScienceBit, 9000..9098 in ScienceYabou (index ID minus
// the tree's first ID); Array nullptr for any other ID. Constant, so a table resolves its IDs once
// at compile time.
struct LevelSlot {
  core::IntArray core::GameData::*Array = nullptr;
  int Index = 0;
};
constexpr LevelSlot ScienceSlot(int ID) {
  if (ID >= 1 && ID <= 99) return {&core::GameData::ScienceSi, ID};
  if (ID >= 100 && ID <= 199) return {&core::GameData::ScienceSi1, ID - 100};
  if (ID >= 1000 && ID <= 1098) return {&core::GameData::ScienceHuman, ID - 1000};
  if (ID >= 8000 && ID <= 8098) return {&core::GameData::ScienceBit, ID - 8000};
  if (ID >= 9000 && ID <= 9098) return {&core::GameData::ScienceYabou, ID - 9000};
  return {};
}

// The level a slot holds; 0 for no slot and for an index beyond an array a loaded save made
// shorter.
inline int LevelAt(const core::GameData& d, LevelSlot slot) {
  if (slot.Array == nullptr) return 0;
  const core::IntArray& a = d.*slot.Array;
  const auto i = static_cast<std::size_t>(slot.Index);
  return i < a.size() ? a[i] : 0;
}

// The stored level of a science, as LevelAt(d, ScienceSlot(ID)) reads it.
int ScienceLevel(const core::GameData& d, int ID);

// The stored level of a science for writing; nullptr wherever ScienceLevel reads a constant 0.
int* ScienceLevelPtr(core::GameData& d, int ID);

// [SECTION] Rows

// The next level of one science. An amount of 0 in CostNum1 marks a science at its maximum level.
struct ScienceRow {
  int CostID1 = 0;  // item ID of the first cost; 0 = none
  int CostID2 = 0;  // item ID of the second cost; 0 = none
  int CostID3 = 0;  // always 0: no science has a third cost
  double CostNum1 = 0;
  double CostNum2 = 0;
  double CostNum3 = 0;
  bool Unlocked = false;  // the prerequisite (and story stage) is met
  int MaxLv = 0;

  bool operator==(const ScienceRow&) const = default;
  constexpr core::ItemPrice Price() const {
    return {{CostID1, CostID2, CostID3}, {CostNum1, CostNum2, CostNum3}};
  }
};

// The row of science ID at its current level. IDs without a row give cost 0 of Bit (8000..8999),
// of Yabou (9000..9099) or of nothing, locked, maximum level 0. Constant time, no allocation.
ScienceRow 科学数据(const core::GameData& d, int ID);

// [SECTION] Texts

// Display name and tooltip of one science.
struct ScienceText {
  std::string_view name;
  std::string description;
};

// Name and description of science ID; ("未命名", "无描述") for an ID without a row. The texts of
// 9001..9004 and 9018 grow a line while 9026 生产经验 is owned, and 9022's while it is not yet.
ScienceText 科学数据文本(const core::GameData& d, int ID);

// The level a new collector, refinery, machining plant, computing room or ranch starts at: one
// above each level of the head-start Yabou science.
int StartLevel(const core::GameData& d);

}  // namespace progression
