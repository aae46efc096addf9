// Truth prices and texts: the twenty grid truths share one price rule by level (blocks of ten
// levels, the second crystal from level 50); the seven EX truths have a row each with their name,
// description and price blocks.
#pragma once
#include <array>
#include <string_view>

#include "state/game_data.h"

namespace progression {

// Stocks of the two crystals in Record[]: 宇宙结晶 (3080) and 探索结晶 (3081).
inline constexpr int kCosmicCrystal = 80;
inline constexpr int kSearchCrystal = 81;
// Grid kinds X = 1..5 and rows Y = 0..3; the highest grid level.
inline constexpr int kTruthKinds = 5;
inline constexpr int kTruthRows = 4;
inline constexpr int kTruthMaxLv = 100;
// EX truths 0..6.
inline constexpr int kTruthExCount = 7;

// The next level of a grid truth: its price (0 = maximum), the current level, the crystal index.
struct TruthPrice {
  double cost = 0;
  int level = 0;
  int record = kCosmicCrystal;

  bool operator==(const TruthPrice&) const = default;
};

// The next level of an EX truth: the crystal index and the price (0 = maximum for now).
struct TruthExPrice {
  int record = kCosmicCrystal;
  double cost = 0;

  bool operator==(const TruthExPrice&) const = default;
};

struct TruthExText {
  std::string_view name;
  std::string_view description;
};

// Price of the level after `level` in the grid; the same rule for all twenty grid truths.
TruthPrice GridTruthPrice(int level);
// 真理EX升级数据: price of the next level of EX truth ID; (80, 0) at the maximum and for IDs
// outside 0..6.
TruthExPrice 真理EX升级数据(const core::GameData& d, int ID);
// 真理EX数据文本: name and description of EX truth ID; ("未命名", "无描述") outside 0..6.
TruthExText 真理EX数据文本(int ID);

}  // namespace progression
