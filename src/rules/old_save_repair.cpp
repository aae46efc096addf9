/*
 * Resets fields by stored version code; a code of 2 or below takes both resets.
 */
#include "rules/old_save_repair.h"

namespace core {

bool RepairOldSave(GameData& d) {
  bool carry = true;
  if (d.VSCode <= 2) {
    d.ADAll = 0;
    if (d.LeaveBuff < 0) carry = false;
  }
  if (d.VSCode <= 8) {
    d.Record[80] = 0;
    d.RecordMax[80] = 0;
  }
  return carry;
}

}  // namespace core
