/*
 * Advances the game by one tick. RunProduction adds raw growth first, so factories can draw on it,
 * then steps the slots kind by kind, burns plant fuel and adds Bit income. A slot pays for a cycle
 * when it starts and is credited when it ends: FactorySlot tests the stock through Sufficient or
 * Payable, deducts through PayCycles and books output through Credit. Events that affect the rates
 * only set GrowNeedSet here.
 */
#include "core/production_step.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "core/factory_kinds.h"
#include "core/item_catalog.h"
#include "facilities/formula_table.h"

namespace core {
namespace {

using facilities::FormulaRow;

double Stock(const GameData& d, int id) { return HaveItemNum(d, id); }

bool Covers(const GameData& d, int id, double num) { return Stock(d, id) >= num; }

void PayCycles(GameData& d, const FormulaRow& f, double cycles) {
  if (f.In1ID >= 1) 消耗材料(d, f.In1ID, f.In1Num * cycles);
  if (f.In2ID >= 1) 消耗材料(d, f.In2ID, f.In2Num * cycles);
  if (f.In3ID >= 1) 消耗材料(d, f.In3ID, f.In3Num * cycles);
}

// The first input is mandatory, while ID 0 in the second or third place means no input there. A
// negative ID in those places makes the formula unable to run.
bool Sufficient(const GameData& d, const FormulaRow& f) {
  if (f.In1ID < 1 || !Covers(d, f.In1ID, f.In1Num)) return false;
  if (f.In2ID != 0 && !(f.In2ID >= 1 && Covers(d, f.In2ID, f.In2Num))) return false;
  if (f.In3ID != 0 && !(f.In3ID >= 1 && Covers(d, f.In3ID, f.In3Num))) return false;
  return true;
}

int Payable(const GameData& d, const FormulaRow& f) {
  int n = INT32_MAX;
  const std::pair<int, double> inputs[] = {
      {f.In1ID, f.In1Num}, {f.In2ID, f.In2Num}, {f.In3ID, f.In3Num}};
  for (const auto& [id, num] : inputs) {
    if (id < 1) continue;
    const double s = Stock(d, id);
    if (s < num) return 0;
    const double q = std::trunc(s / num);
    // Dividing by an amount of zero gives infinity or NaN; both become INT32_MAX, so such an input
    // sets no limit and the cast stays within int.
    const int qi =
        q >= static_cast<double>(INT32_MAX) || std::isnan(q) ? INT32_MAX : static_cast<int>(q);
    if (qi < n) n = qi;
  }
  // An untouched n means nothing limited the count, as for a formula without inputs; that yields
  // 0, not endless cycles.
  return n == INT32_MAX ? 0 : n;
}

// Output credits multiply in 32 bits, wrapping, as the save format's integers do.
double Units(int64_t cycles, int outNum) {
  return static_cast<double>(
      static_cast<int32_t>(static_cast<uint32_t>(cycles) * static_cast<uint32_t>(outNum)));
}

void Credit(GameData& d, const FactoryKindInfo& k, const FormulaRow& f, double units) {
  const int idx = f.OutID - k.outputBase;
  DoubleArray& out = d.*k.output;
  if (idx < 0 || idx >= static_cast<int>(out.size())) return;
  out[idx] += units;
  if (k.countsRecordMax) d.RecordMax[idx] += units;
}

void ByProducts(GameData& d, const FactoryKindInfo& k, int fid) {
  if (k.kind == facilities::FactoryKind::Refining && fid == 14 && d.ExeLvUse[10] == 1) {
    d.Raw[5] += d.ScienceHuman[56] >= 1 ? 20000 : 2000;
  }
  // The electrolysis landmark makes hydrogen beside the ranch's chlorine and alkali formulas.
  if (k.kind == facilities::FactoryKind::Ranch && (fid == 3009 || fid == 3010) &&
      d.BuildLv[19] >= 1) {
    d.Raw[5] += 2500;
  }
}

// fmod(x, 100) == 0 without the library call for the totals a game reaches: below 2^53 the
// quotient of a multiple of 100 is exact and a non-multiple cannot round to one.
bool MultipleOf100(double x) {
  if (!(std::fabs(x) < 0x1p53)) return std::fmod(x, 100.0) == 0.0;
  const double q = x / 100.0;
  return q == std::trunc(q) && q * 100.0 == x;
}

void RecordMilestone(GameData& d, MainFigures& m, const FactoryKindInfo& k, const FormulaRow& f) {
  if (!k.countsRecordMax || f.OutID < 3080) return;
  const int idx = f.OutID - 3000;
  if (idx >= static_cast<int>(d.RecordMax.size())) return;
  if (MultipleOf100(d.RecordMax[idx])) m.GrowNeedSet = true;
}

void FactorySlot(GameData& d, MainFigures& m, const FactoryKindInfo& k, int i) {
  const int fid = (d.*k.tg)[i];
  if ((d.*k.lv)[i] < 1 || fid < 1) return;
  double& p = (d.*k.progress)[i];
  const double w = (m.*k.work)[i];
  const double h = (m.*k.hard)[i];
  // Most ticks only advance a running cycle, which needs nothing of the formula row.
  if (p > 0 && !(p + w >= h && h > 0)) {
    p = p + w;
    return;
  }
  // The cached row counts only while its id matches the slot's current formula; otherwise the row
  // is looked up afresh.
  const MainFigures::SlotFormula& cached = (m.*k.rows)[i];
  const FormulaRow f = cached.id == fid ? cached.row : facilities::配方数据(d, fid);

  if (p == 0) {
    if (!Sufficient(d, f)) return;
    PayCycles(d, f, 1);
    p = w;
  } else if (p > 0) {
    p = p + w;
  } else {
    return;
  }
  if (!(p >= h && h > 0)) return;

  // dd is the progress beyond the finished cycle. With h 10, a p of 13 leaves dd 3: one cycle is
  // credited, and the next is paid for and starts at 3, or p falls to 0 when stock is short.
  const double dd = p - h;
  if (dd == 0) {
    p = 0;
    Credit(d, k, f, f.OutNum);
    ByProducts(d, k, fid);
    RecordMilestone(d, m, k, f);
  } else if (dd < h) {
    if (Sufficient(d, f)) {
      PayCycles(d, f, 1);
      p = dd;
    } else {
      p = 0;
    }
    Credit(d, k, f, f.OutNum);
    ByProducts(d, k, fid);
    RecordMilestone(d, m, k, f);
  } else {
    // Several cycles end in one tick. With h 10 and p 35, dd is 25 and K is 3. The first cycle was
    // paid at its start, so paying three covers the other two and the one left running at 5. At p
    // 30 nothing is left running, so only two are paid.
    const double kq = std::trunc(dd / h) + 1;
    const int64_t K = kq >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int64_t>(kq);
    const int64_t Q = Payable(d, f);
    const int64_t n = K < Q ? K : Q;
    if (n < K) {
      PayCycles(d, f, static_cast<double>(n));
      // Stock covers only n payments. Kinds with extraCreditWhenShort are also credited for the
      // cycle already paid at its start.
      Credit(d, k, f, Units(k.extraCreditWhenShort ? n + 1 : n, f.OutNum));
      p = 0;
    } else {
      p = p - h * static_cast<double>(n);
      const int64_t cycles = p == 0 ? n - 1 : n;
      PayCycles(d, f, static_cast<double>(cycles));
      Credit(d, k, f, Units(n, f.OutNum));
    }
    ByProducts(d, k, fid);
  }
}

// Fuel item index in Item[] by power mode 2..6.
int FuelIndex(int mode) {
  switch (mode) {
    case 2:
      return 7;
    case 3:
      return 10;
    case 4:
      return 13;
    case 5:
      return 17;
    case 6:
      return 22;
    default:
      return 0;
  }
}

// A gauge below 0 means empty. With FuelMax 2 it reads 2, 1, 0, and the next call takes another
// unit; without fuel it stays negative, so each later tick tries again.
void PlantFuel(GameData& d, MainFigures& m, int i, bool fastForward) {
  const int mode = d.ElectricTG[i];
  if (d.ElectricLv[i] < 1 || mode < 2) return;
  double& left = d.ElectricProgress[i];
  if (left >= 0) left -= 1;
  if (mode > 6 || left >= 0) return;
  // ElectricChange still holds the previous state here, so a plant that was already out of fuel
  // yields no by-product while it waits.
  if ((mode == 2 || mode == 3) && d.ScienceSi[43] >= 1 && !m.ElectricChange[i]) d.Material[3] += 1;
  bool change;
  double& fuel = d.Item[FuelIndex(mode)];
  if (fuel >= 1) {
    fuel -= 1;
    left = m.FuelMax;
    change = false;
  } else {
    change = true;
  }
  // 刷新计算: a plant coming back to fuel during a fast-forward is recorded but asks for no
  // recomputation; the batch asks once when it ends, so no plant keeps a stale output.
  if (m.ElectricChange[i] != change) {
    if (!fastForward || change) m.GrowNeedSet = true;
    m.ElectricChange[i] = change;
  }
}

}  // namespace

bool 判定材料充足(const GameData& d, int FID) {
  return Sufficient(d, facilities::配方数据(d, FID));
}

int 计算可生产次数(const GameData& d, int FID) { return Payable(d, facilities::配方数据(d, FID)); }

// Takes without checking the stock, so the caller must test first. The ID's range picks the array
// and its offset the entry: 2007 is Item[7]. The two integer counters lose only the whole part of
// Num, and an ID outside the ranges takes nothing.
void 消耗材料(GameData& d, int ID, double Num) {
  // Indices past an array's end take nothing: the stock arrays hold 100 entries.
  auto take = [Num](DoubleArray& a, int idx) {
    if (idx >= 0 && idx < static_cast<int>(a.size())) a[idx] -= Num;
  };
  if (ID >= 1 && ID <= 1000) {
    take(d.Raw, ID);
  } else if (ID >= 1001 && ID <= 2000) {
    take(d.Material, ID - 1000);
  } else if (ID >= 2001 && ID <= 3000) {
    take(d.Item, ID - 2000);
  } else if (ID >= 3001 && ID <= 4000) {
    take(d.Record, ID - 3000);
  } else if (ID >= 4001 && ID <= 4099) {
    take(d.Human, ID - 4000);
  } else if (ID == 9998) {
    d.Bit -= static_cast<int64_t>(std::trunc(Num));
  } else if (ID == 9999) {
    d.Yabou -= static_cast<int64_t>(std::trunc(Num));
  }
}

void RunProduction(GameData& d, MainFigures& m, bool fastForward) {
  for (int r = 1; r <= 13; ++r) d.Raw[r] += m.RawGrow[r];
  for (const FactoryKindInfo& k : kFactoryKinds) {
    for (int i = 1; i <= m.BuildMax; ++i) FactorySlot(d, m, k, i);
  }
  for (int i = 1; i <= m.BuildMax; ++i) PlantFuel(d, m, i, fastForward);
  if (m.BitGrow >= 1) {
    d.Bit += m.BitGrow;
    // A BitMax of 0 or less means no cap.
    if (m.BitMax > 0 && d.Bit > m.BitMax) d.Bit = m.BitMax;
  }
}

}  // namespace core
