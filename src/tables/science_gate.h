// The one condition every table states its unlocks, caps, prices and offers in: "science ID is at
// least N". IDs are ScienceLevel's: Si 1..99, Si1 100.., 二足兽 1000.., Bit 8000.., Yabou 9000...
// The planet table adds one case that is not a science: the planet's own development level.
#pragma once
#include "state/game_data.h"
#include "tables/science_table.h"

namespace progression {

// Science IDs by tree and index.
namespace id {
constexpr int Si(int index) { return index; }
constexpr int Si1(int index) { return 100 + index; }
constexpr int Human(int index) { return 1000 + index; }
constexpr int Bit(int index) { return 8000 + index; }
constexpr int Yabou(int index) { return 9000 + index; }
}  // namespace id

// Stands for the development level D of the planet a planet-table row belongs to.
inline constexpr int kPlanetDevelopment = -1;

// "Science ID is at least AtLeast"; ID 0 always holds.
struct ScienceGate {
  int Science = 0;
  int AtLeast = 1;
};

// The level a gate's ID reads: the science's level (0 for ID 0 and IDs without a level), or the
// development level dev for kPlanetDevelopment.
inline int GateLevel(const core::GameData& d, int science, int dev = 0) {
  return science == kPlanetDevelopment ? dev : ScienceLevel(d, science);
}

inline bool Holds(const core::GameData& d, ScienceGate g, int dev = 0) {
  return g.Science == 0 || GateLevel(d, g.Science, dev) >= g.AtLeast;
}

// A gate on a science with its level slot resolved at compile time, for the rows read on every
// rate computation; ID 0 (Any) always holds. Not for kPlanetDevelopment.
struct LevelGate {
  LevelSlot Slot{};
  int AtLeast = 1;
  bool Any = true;
};
constexpr LevelGate Resolve(ScienceGate g) {
  return {.Slot = ScienceSlot(g.Science), .AtLeast = g.AtLeast, .Any = g.Science == 0};
}
inline bool Holds(const core::GameData& d, const LevelGate& g) {
  return g.Any || LevelAt(d, g.Slot) >= g.AtLeast;
}

namespace gate {
constexpr ScienceGate kAlways{};
constexpr ScienceGate Si(int index, int at_least = 1) { return {id::Si(index), at_least}; }
constexpr ScienceGate Si1(int index, int at_least = 1) { return {id::Si1(index), at_least}; }
constexpr ScienceGate Human(int index, int at_least = 1) { return {id::Human(index), at_least}; }
constexpr ScienceGate Bit(int index, int at_least) { return {id::Bit(index), at_least}; }
constexpr ScienceGate Yabou(int index, int at_least = 1) { return {id::Yabou(index), at_least}; }
// The planet's development level is at least at_least.
constexpr ScienceGate Development(int at_least = 1) { return {kPlanetDevelopment, at_least}; }
}  // namespace gate

}  // namespace progression
