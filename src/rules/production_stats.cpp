/*
 * Sums per-tick item flows from the work figures in MainFigures, which ComputeProductionRates must
 * have filled first.
 */
#include "rules/production_stats.h"

#include "rules/factory_kinds.h"
#include "tables/formula_table.h"

namespace core {

double 计算产量(const GameData& d, const MainFigures& m, int XID) {
  if (XID >= 1 && XID <= 13) return m.RawGrow[static_cast<size_t>(XID)];
  if (XID < 1000 || XID > 4999) return 0;
  // The thousands digit picks the kind: 3005 gives index 2.
  const FactoryKindInfo& k = kFactoryKinds[static_cast<size_t>(XID / 1000 - 1)];
  double sum = 0;
  for (int i = 1; i <= 25; ++i) {
    const int fid = (d.*k.tg)[i];
    // The rate computation skips slots below level 1, so their work figure may be stale.
    if ((d.*k.lv)[i] < 1 || fid < 1) continue;
    const facilities::FormulaRow f = facilities::配方数据(d, fid);
    // Work 30 against Hard 60 is half a cycle per tick; OutNum 4 then adds 2.
    if (f.OutID == XID) sum += (m.*k.work)[i] * f.OutNum / f.Hard;
  }
  return sum;
}

double 计算消耗(const GameData& d, const MainFigures& m, int ID) {
  double sum = 0;
  for (int i = 1; i <= 25; ++i) {
    for (const FactoryKindInfo& k : kFactoryKinds) {
      const int fid = (d.*k.tg)[i];
      if ((d.*k.lv)[i] < 1 || fid < 1) continue;
      const facilities::FormulaRow f = facilities::配方数据(d, fid);
      const double w = (m.*k.work)[i];
      // Separate tests, so an item filling two inputs counts for both.
      if (f.In1ID == ID) sum += f.In1Num * w / f.Hard;
      if (f.In2ID == ID) sum += f.In2Num * w / f.Hard;
      if (f.In3ID == ID) sum += f.In3Num * w / f.Hard;
    }
  }
  return sum;
}

}  // namespace core
