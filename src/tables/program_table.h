// The program table (程序): for each of the 14 programs its name and description, the Bit price
// of its next cap level, its memory per level, when the tab lists it, and the memory capacity the
// sciences, truths and landmarks give. Pure functions over GameData; the controller and its views
// live elsewhere.
#pragma once
#include <string>
#include <string_view>

#include "state/game_data.h"
#include "tables/item_catalog.h"

namespace facilities {

// Program IDs are 0..kProgramCount − 1.
inline constexpr int kProgramCount = 14;

// The price of the next cap level of a program: (9998, 0, 0, price, 0, 0) for IDs up to 99, all
// zero from 100 on. A price of 0 means the cap is reached.
struct ProgramUpgrade {
  int Item1 = 0;
  int Item2 = 0;
  int Item3 = 0;
  double Amount1 = 0;
  double Amount2 = 0;
  double Amount3 = 0;

  constexpr bool operator==(const ProgramUpgrade&) const = default;
  constexpr core::ItemPrice Price() const {
    return {{Item1, Item2, Item3}, {Amount1, Amount2, Amount3}};
  }
};

// Name and description of a program.
struct ProgramText {
  std::string_view Name;
  std::string Description;
};

// Price of the level after the cap ExeLvMax[id]; IDs 14..99 (and below 0) cost 0 Bit.
ProgramUpgrade 程序升级数据(const core::GameData& d, int id);

// Name and description of program id; the assist programs name the stronger rate that 辅助性能
// (ScienceBit[13]) gives. Any other ID gives ("未命名", "无描述").
ProgramText 程序数据文本(const core::GameData& d, int id);

// Memory of level index Lv (the step from running level Lv to Lv + 1) under the current cap; 0
// for Lv < 0 and outside the table.
int 内存消耗(const core::GameData& d, int id, int Lv);

// Memory program id occupies at running level level: 内存消耗 summed over indices 0..level − 1.
int ProgramMemoryAt(const core::GameData& d, int id, int level);

// Highest cap the price rule of program id reaches; 0 outside the table.
int ProgramCap(int id);

// Whether the program tab lists program id (0..5 always); false outside the table.
bool ProgramVisible(const core::GameData& d, int id);

// Whether the next cap level of id can be paid: item 1 set with a floored stock covering amount
// 1, items 2 and 3 unused or covered. True at price 0 as long as item 1 is 9998.
bool ProgramCostOK(const core::GameData& d, int id);

// MemoryMax: the memory capacity the sciences, truths and landmarks give, percentage included
// (32-bit integer arithmetic, truncating).
int MemoryMaxOf(const core::GameData& d);

}  // namespace facilities
