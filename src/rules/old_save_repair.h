// The repair of a record written by an older version of the game, by its stored version code.
#pragma once
#include "state/game_data.h"

namespace core {

// Repairs the record in place; false when it must not be carried over (a version 2 save with
// negative time energy).
bool RepairOldSave(GameData& d);

}  // namespace core
