// A condition on one science's level, as the program and landmark tables state their unlocks,
// caps and prices. IDs are ScienceLevel's: Si 1..99, Si1 100.., 二足兽 1000.., Bit 8000..,
// Yabou 9000...
#pragma once
#include "state/game_data.h"
#include "tables/science_table.h"

namespace progression {

// "Science ID is at least AtLeast"; ID 0 always holds.
struct ScienceGate {
  int Science = 0;
  int AtLeast = 1;
};

inline bool Holds(const core::GameData& d, ScienceGate g) {
  return g.Science == 0 || ScienceLevel(d, g.Science) >= g.AtLeast;
}

namespace gate {
constexpr ScienceGate kAlways{};
constexpr ScienceGate Si(int index) { return {index, 1}; }
constexpr ScienceGate Si1(int index) { return {100 + index, 1}; }
constexpr ScienceGate Human(int index) { return {1000 + index, 1}; }
constexpr ScienceGate Bit(int index, int at_least) { return {8000 + index, at_least}; }
constexpr ScienceGate Yabou(int index) { return {9000 + index, 1}; }
}  // namespace gate

}  // namespace progression
