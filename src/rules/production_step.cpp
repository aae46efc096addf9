#include "rules/production_step.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "rules/factory_kinds.h"
#include "rules/production_plan.h"
#include "rules/rate_computation.h"
#include "tables/formula_table.h"
#include "tables/item_catalog.h"

namespace core {
namespace {

using facilities::FormulaRow;
using Resolved = MainFigures::SlotFormula;

struct Input {
  int id;
  double num;
};
Input InputOf(const FormulaRow& f, std::size_t j) {
  return j == 0   ? Input{f.In1ID, f.In1Num}
         : j == 1 ? Input{f.In2ID, f.In2Num}
                  : Input{f.In3ID, f.In3Num};
}

// The stock of an input rounded down; unresolved IDs (Bit, Yabou, unknown) go the long way.
double Have(const GameData& d, int id, const StockRef& ref) {
  if (ref.Array == nullptr) return HaveItemNum(d, id);
  const double* s = StockPtr(d, ref);
  return s ? std::floor(*s) : 0.0;
}

// Have(...) >= the input's amount, without rounding the stock on the common path.
bool Covers(const GameData& d, int id, const StockRef& ref, double need) {
  if (ref.Array == nullptr) return HaveItemNum(d, id) >= need;
  const double* s = StockPtr(d, ref);
  return (s ? *s : 0.0) >= need;
}

void Take(GameData& d, int id, const StockRef& ref, double num) {
  if (ref.Array == nullptr) {
    消耗材料(d, id, num);
  } else if (double* s = StockPtr(d, ref)) {
    *s -= num;
  }
}

void PayCycles(GameData& d, const Resolved& f, double cycles) {
  for (std::size_t j = 0; j < 3; ++j) {
    const Input in = InputOf(f.row, j);
    if (in.id >= 1) Take(d, in.id, f.stock[j], in.num * cycles);
  }
}

bool Sufficient(const GameData& d, const Resolved& f) {
  // A formula without a first input never runs; a negative ID in any slot blocks it.
  if (f.row.In1ID < 1) return false;
  for (std::size_t j = 0; j < 3; ++j) {
    const Input in = InputOf(f.row, j);
    if (in.id == 0) continue;
    if (in.id < 0 || !Covers(d, in.id, f.stock[j], f.need[j])) return false;
  }
  return true;
}

// A cycle count as an int, truncated and saturating (the conversion truncates).
int TruncCycles(double q) {
  return q >= static_cast<double>(INT32_MAX) || std::isnan(q) ? INT32_MAX : static_cast<int>(q);
}

// std::floor and std::trunc are a dozen instructions each on the baseline x86-64 (no SSE4.1
// rounding); below 2^52 a conversion to int64 and back gives the same value.
double FloorStock(double s) {
  return s > 0 && s < 0x1p52 ? static_cast<double>(static_cast<int64_t>(s)) : std::floor(s);
}

// The cycles a completion is due, trunc(q) + 1, at most INT32_MAX.
int64_t CyclesDue(double q) {
  if (q < 2147483646.0) return static_cast<int64_t>(q) + 1;
  const double kq = std::trunc(q) + 1;
  return kq >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int64_t>(kq);
}

int Payable(const GameData& d, const Resolved& f) {
  int n = INT32_MAX;
  for (std::size_t j = 0; j < 3; ++j) {
    const Input in = InputOf(f.row, j);
    if (in.id < 1) continue;
    const double s = Have(d, in.id, f.stock[j]);
    if (s < in.num) return 0;
    const int qi = TruncCycles(s / in.num);
    if (qi < n) n = qi;
  }
  return n == INT32_MAX ? 0 : n;
}

Resolved Resolve(int fid, const FormulaRow& row) {
  Resolved r;
  CacheFormula(r, fid, row);
  return r;
}

// Output credits multiply in 32 bits, wrapping, as the save format's integers do.
double Units(int64_t cycles, int outNum) {
  return static_cast<double>(
      static_cast<int32_t>(static_cast<uint32_t>(cycles) * static_cast<uint32_t>(outNum)));
}

// fmod(x, 100) == 0 without the library call for the totals a game reaches: below 2^53 the
// quotient of a multiple of 100 is exact and a non-multiple cannot round to one.
bool MultipleOf100(double x) {
  if (!(std::fabs(x) < 0x1p53)) return std::fmod(x, 100.0) == 0.0;
  const double q = x / 100.0;
  return q == static_cast<double>(static_cast<int64_t>(q)) && q * 100.0 == x;
}

// The by-products of a completed cycle, both 氢气 (raw 5): the program 气相沉积 (10) running at
// level 1 adds it to 石墨烯 (formula 14), ten times as much with 二足兽 56; the electrolysis
// landmark (19) adds it to the chlorine and alkali formulas. The levels are read when the cycle
// completes.
void AddByProduct(const GameData& d, ByProduct b, double* hydrogen) {
  if (hydrogen == nullptr) return;
  if (b == ByProduct::Graphene && d.ExeLvUse[10] == 1) {
    *hydrogen += d.ScienceHuman[56] >= 1 ? 20000 : 2000;
  } else if (b == ByProduct::Electrolysis && d.BuildLv[19] >= 1) {
    *hydrogen += 2500;
  }
}

// A slot as a cycle sees it, through the formula row and stock references (any slot).
struct GeneralSlot {
  GameData& d;
  MainFigures& m;
  const FactoryKindInfo& k;
  const Resolved& r;

  int OutNum() const { return r.row.OutNum; }
  double OneCycle() const { return r.row.OutNum; }
  bool Sufficient() const { return core::Sufficient(d, r); }
  void Pay(double cycles) const { PayCycles(d, r, cycles); }
  int64_t Payable() const { return core::Payable(d, r); }
  void Credit(double units) const {
    const int idx = r.row.OutID - k.outputBase;
    DoubleArray& out = d.*k.output;
    if (idx < 0 || idx >= static_cast<int>(out.size())) return;
    out[idx] += units;
    if (k.countsRecordMax && idx < static_cast<int>(d.RecordMax.size())) d.RecordMax[idx] += units;
  }
  void ByProducts() const {
    AddByProduct(d, ByProductOf(k.kind, r.id), d.Raw.size() > 5 ? &d.Raw[5] : nullptr);
  }
  void Milestone() const {
    if (!k.countsRecordMax || r.row.OutID < kRecordBase + 80) return;
    const int idx = r.row.OutID - kRecordBase;
    if (idx >= static_cast<int>(d.RecordMax.size())) return;
    if (MultipleOf100(d.RecordMax[idx])) m.GrowNeedSet = true;
  }
};

// A planned slot: the same steps through the pointers resolved when the plan was made. A kind none
// of whose formulas gives a by-product does not look for one.
template <bool byProducts>
struct PlannedSlot {
  const GameData& d;
  MainFigures& m;
  const SlotPlan& s;

  int OutNum() const { return s.outNum; }
  double OneCycle() const { return s.outUnits; }
  // All three inputs every time: the plan fills the unused ones with the first input's stock, a
  // need every stock meets and nothing to pay, which spares a branch on the input count.
  [[gnu::always_inline]] bool Sufficient() const {
    const auto covers = [this](std::size_t j) { return *s.in[j].stock >= s.in[j].need ? 1 : 0; };
    return (covers(0) & covers(1) & covers(2)) != 0;
  }
  [[gnu::always_inline]] void Pay(double cycles) const {
    for (const PlannedInput& in : s.in) *in.stock -= in.num * cycles;
  }
  int64_t Payable() const {
    int n = INT32_MAX;
    for (int j = 0; j < s.inputs; ++j) {
      const double have = FloorStock(*s.in[j].stock);
      if (have < s.in[j].num) return 0;
      const int qi = TruncCycles(have / s.in[j].num);
      if (qi < n) n = qi;
    }
    return n == INT32_MAX ? 0 : n;
  }
  void Credit(double units) const {
    if (s.out == nullptr) return;
    *s.out += units;
    if (s.recordMax != nullptr) *s.recordMax += units;
  }
  void ByProducts() const {
    if constexpr (byProducts) AddByProduct(d, s.byProduct, m.Plan.hydrogen);
  }
  void Milestone() const {
    if (s.milestone && MultipleOf100(*s.recordMax)) m.GrowNeedSet = true;
  }
};

// Most planned slots: an output stock and nothing credited alongside.
struct PlainSlot : PlannedSlot<false> {
  void Credit(double units) const { *s.out += units; }
  void ByProducts() const {}
  void Milestone() const {}
};

// A plain slot of a formula with one input pays and checks only that one.
struct PlainOneSlot : PlainSlot {
  bool Sufficient() const { return *s.in[0].stock >= s.in[0].need; }
  void Pay(double cycles) const { *s.in[0].stock -= s.in[0].num * cycles; }
};

// A cycle that reaches its Hard this tick (p >= h > 0, the tick's work already added): it
// delivers, and starts the next from the surplus when the stocks pay.
template <class Slot>
[[gnu::always_inline]] inline void Complete(const Slot& s, bool extraCreditWhenShort, double& p,
                                            double h) {
  const double dd = p - h;
  if (dd == 0) {
    p = 0;
    s.Credit(s.OneCycle());
    s.ByProducts();
    s.Milestone();
  } else if (dd < h) {
    if (s.Sufficient()) {
      s.Pay(1);
      p = dd;
    } else {
      p = 0;
    }
    s.Credit(s.OneCycle());
    s.ByProducts();
    s.Milestone();
  } else {
    const int64_t K = CyclesDue(dd / h);
    const int64_t Q = s.Payable();
    const int64_t n = K < Q ? K : Q;
    if (n < K) {
      s.Pay(static_cast<double>(n));
      s.Credit(Units(extraCreditWhenShort ? n + 1 : n, s.OutNum()));
      p = 0;
    } else {
      p = p - h * static_cast<double>(n);
      const int64_t cycles = p == 0 ? n - 1 : n;
      s.Pay(static_cast<double>(cycles));
      s.Credit(Units(n, s.OutNum()));
    }
    s.ByProducts();
  }
}

// A slot that starts, completes or cannot go on this tick.
template <class Slot>
void Cycle(const Slot& s, bool extraCreditWhenShort, double& p, double w, double h) {
  if (p == 0) {
    if (!s.Sufficient()) return;
    s.Pay(1);
    p = w;
  } else if (p > 0) {
    p = p + w;
  } else {
    return;
  }
  if (p >= h && h > 0) Complete(s, extraCreditWhenShort, p, h);
}

// A slot without a plan (its formula changed since the last rate computation, or its inputs have
// no plain stock) goes through the row.
[[gnu::noinline]] void CycleGeneral(GameData& d, MainFigures& m, const FactoryKindInfo& k,
                                    std::size_t i, int fid, double& p, double w, double h) {
  if (const Resolved& cached = (m.*k.rows)[i]; cached.id == fid) {
    Cycle(GeneralSlot{d, m, k, cached}, k.extraCreditWhenShort, p, w, h);
  } else {
    const Resolved live = Resolve(fid, facilities::配方数据(d, fid));
    Cycle(GeneralSlot{d, m, k, live}, k.extraCreditWhenShort, p, w, h);
  }
}

// A slot whose running cycle does not complete this tick only advances: that is most slots on
// most ticks, and needs nothing of the formula. One copy per kind, so that the kind's facts are
// constants.
template <std::size_t kind>
void FactoryKindStep(GameData& d, MainFigures& m) {
  constexpr const FactoryKindInfo& k = kFactoryKinds[kind];
  const KindPlan& plan = m.Plan.kinds[kind];
  using Planned = PlannedSlot<GivesByProducts(k.kind)>;
  const int* tg = (d.*k.tg).data();
  double* progress = plan.progress;
  const double* work = (m.*k.work).data();
  const double* hard = (m.*k.hard).data();
  // A cycle that completes or a slot that may start one.
  const auto event = [&](std::size_t i) __attribute__((always_inline)) {
    double& p = progress[i];
    const double w = work[i];
    const double h = hard[i];
    if (p > 0) {
      const double next = p + w;
      if (const SlotWay way = plan.way[i]; way != SlotWay::General) {
        p = next;
        if (way == SlotWay::Plain) {
          Complete(PlainSlot{{d, m, plan.slots[i]}}, k.extraCreditWhenShort, p, h);
        } else if (way == SlotWay::PlainOne) {
          Complete(PlainOneSlot{{{d, m, plan.slots[i]}}}, k.extraCreditWhenShort, p, h);
        } else {
          Complete(Planned{d, m, plan.slots[i]}, k.extraCreditWhenShort, p, h);
        }
        return;
      }
    }
    const SlotWay way = plan.way[i];
    if (way == SlotWay::Plain) {
      Cycle(PlainSlot{{d, m, plan.slots[i]}}, k.extraCreditWhenShort, p, w, h);
    } else if (way == SlotWay::PlainOne) {
      Cycle(PlainOneSlot{{{d, m, plan.slots[i]}}}, k.extraCreditWhenShort, p, w, h);
    } else if (way == SlotWay::Planned) {
      Cycle(Planned{d, m, plan.slots[i]}, k.extraCreditWhenShort, p, w, h);
    } else {
      CycleGeneral(d, m, k, i, tg[i], p, w, h);
    }
  };
  const auto step = [&](std::size_t i) __attribute__((always_inline)) {
    const double p = progress[i];
    const double next = p + work[i];
    const double h = hard[i];
    if (p > 0 && !(next >= h && h > 0)) [[likely]] {
      progress[i] = next;
    } else {
      event(i);
    }
  };
  // Every slot from 1 running (the usual case from mid-game on) needs no list.
  const auto running = static_cast<std::size_t>(plan.running);
  if (plan.fromOne) {
    for (std::size_t i = 1; i <= running; ++i) step(i);
  } else {
    for (std::size_t n = 0; n < running; ++n) step(plan.order[n]);
  }
}

// A plant whose load of fuel is spent: it loads the next one or runs dry.
[[gnu::noinline]] void PlantRefuel(GameData& d, MainFigures& m, std::size_t i, bool fastForward) {
  const int mode = d.ElectricTG[i];
  double& left = d.ElectricProgress[i];
  if ((mode == 2 || mode == 3) && d.ScienceSi[43] >= 1 && !m.ElectricChange[i] &&
      d.Material.size() > 3) {
    d.Material[3] += 1;
  }
  bool change;
  const auto fuelIndex = static_cast<std::size_t>(PlantFuelItem(mode) - kItemBase);
  if (fuelIndex < d.Item.size() && d.Item[fuelIndex] >= 1) {
    d.Item[fuelIndex] -= 1;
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

// Every built plant in a fuel mode (the plan lists them) counts its load down; the fuel modes
// load the next when it is spent, in slot order.
void PlantsFuel(GameData& d, MainFigures& m, bool fastForward) {
  const ProductionPlan& plan = m.Plan;
  const int slots = plan.plantSlots;
  const int32_t* lv = d.ElectricLv.data();
  const int32_t* mode = d.ElectricTG.data();
  double* left = d.ElectricProgress.data();
  bool spent = false;
  for (std::size_t n = 0; n < static_cast<std::size_t>(plan.fuelled); ++n) {
    double& l = left[plan.fuelledPlants[n]];
    const double now = l >= 0 ? l - 1 : l;
    l = now;
    spent |= now < 0 && plan.refuels[n];
  }
  if (!spent) return;
  for (int i = 1; i <= slots; ++i) {
    if (lv[i] >= 1 && mode[i] >= 2 && mode[i] <= 6 && left[i] < 0) {
      PlantRefuel(d, m, static_cast<std::size_t>(i), fastForward);
    }
  }
}

// A slot level, formula or array written without GameData::shape.Changed() would leave the step
// on pointers and slots that no longer hold: builds with assertions look at every step.
void CheckPlanShape([[maybe_unused]] const ProductionPlan& p, [[maybe_unused]] const GameData& d) {
#ifndef NDEBUG
  if (const std::string which = PlanMismatch(p, d); !which.empty()) {
    std::fprintf(stderr, "production plan: %s changed without GameData::shape.Changed()\n",
                 which.c_str());
    std::abort();
  }
#endif
}

}  // namespace

void CacheFormula(MainFigures::SlotFormula& slot, int FID, const facilities::FormulaRow& row) {
  const FormulaRow& old = slot.row;
  const bool sameInputs = slot.id != 0 && old.In1ID == row.In1ID && old.In1Num == row.In1Num &&
                          old.In2ID == row.In2ID && old.In2Num == row.In2Num &&
                          old.In3ID == row.In3ID && old.In3Num == row.In3Num;
  slot.id = FID;
  slot.row = row;
  slot.checked = 0;  // the rate computation checks a rewritten row again
  if (sameInputs) return;
  slot.stock = {StockRefOf(row.In1ID), StockRefOf(row.In2ID), StockRefOf(row.In3ID)};
  slot.need = {std::ceil(row.In1Num), std::ceil(row.In2Num), std::ceil(row.In3Num)};
}

bool 判定材料充足(const GameData& d, int FID) {
  return Sufficient(d, Resolve(FID, facilities::配方数据(d, FID)));
}

int 计算可生产次数(const GameData& d, int FID) {
  return Payable(d, Resolve(FID, facilities::配方数据(d, FID)));
}

void 消耗材料(GameData& d, int ID, double Num) {
  // IDs without a stock take nothing (the stock arrays hold 100 entries per category).
  if (double* stock = StockPtr(d, ID)) {
    *stock -= Num;
  } else if (ID == kBitId) {
    d.Bit -= static_cast<int64_t>(std::trunc(Num));
  } else if (ID == kYabouId) {
    d.Yabou -= static_cast<int64_t>(std::trunc(Num));
  }
}

void PayPrice(GameData& d, const ItemPrice& p) {
  消耗材料(d, p.Item[0], p.Amount[0]);
  for (std::size_t k = 1; k < 3; ++k) {
    if (p.Amount[k] > 0) 消耗材料(d, p.Item[k], p.Amount[k]);
  }
}

void RunProduction(GameData& d, MainFigures& m, bool fastForward) {
  for (int r = 1; r <= 13; ++r) d.Raw[r] += m.RawGrow[r];
  if (!PlanCurrent(m.Plan, d, m)) {
    MakePlan(m.Plan, d, m);
  } else {
    CheckPlanShape(m.Plan, d);
  }
  [&]<std::size_t... kind>(std::index_sequence<kind...>) { (FactoryKindStep<kind>(d, m), ...); }
  (std::make_index_sequence<kFactoryKinds.size()>{});
  PlantsFuel(d, m, fastForward);
  if (m.BitGrow >= 1) {
    d.Bit += m.BitGrow;
    if (m.BitMax > 0 && d.Bit > m.BitMax) d.Bit = m.BitMax;
  }
}

}  // namespace core
