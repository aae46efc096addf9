/*
 * Resolves the factory slots and power plants into direct pointers and fixed amounts, and tells
 * when that result is out of date. MakePlan copies the version marks, snapshots the arrays it
 * depends on, then lets PlanSlot choose a way for each running slot. PlanCurrent compares only the
 * marks, while PlanMismatch compares the snapshots themselves. The pointers lead into the record's
 * own arrays, so a plan holds only while those arrays stay where they are.
 */
#include "rules/production_plan.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "rules/factory_kinds.h"
#include "rules/main_figures.h"
#include "tables/item_catalog.h"

namespace core {
namespace {

// The position here is the index into the plan's data and end, so MakePlan and PlanMismatch must
// both go through this list.
constexpr DoubleArray GameData::*kPlannedArrays[ProductionPlan::kArrays] = {
    &GameData::Raw,
    &GameData::Material,
    &GameData::Item,
    &GameData::Record,
    &GameData::Human,
    &GameData::RecordMax,
    &GameData::RefiningProgress,
    &GameData::MachiningProgress,
    &GameData::ComputerProgress,
    &GameData::FieldProgress,
    &GameData::ElectricProgress};

constexpr std::size_t kSlots = 26;  // slot numbers 0..25 of the figures' slot arrays

// The slot levels and formulas of each factory kind, then the plants' levels and modes.
constexpr std::array<IntArray GameData::*, ProductionPlan::kSlotArrays> SlotArrays() {
  std::array<IntArray GameData::*, ProductionPlan::kSlotArrays> a{};
  std::size_t n = 0;
  for (const FactoryKindInfo& k : kFactoryKinds) {
    a[n++] = k.lv;
    a[n++] = k.tg;
  }
  a[n++] = &GameData::ElectricLv;
  a[n++] = &GameData::ElectricTG;
  return a;
}
constexpr auto kSlotArrays = SlotArrays();
static_assert(2 * kFactoryKinds.size() + 2 == ProductionPlan::kSlotArrays);

double* At(DoubleArray& a, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < a.size() ? a.data() + i : nullptr;
}

// Sizes are compared first, so the memcmp never reads past the array; entries beyond slot 25 are
// not compared.
bool SameSlots(const std::array<std::int32_t, kSlots>& snap, std::size_t size, const IntArray& v) {
  return v.size() == size &&
         std::memcmp(snap.data(), v.data(), std::min(size, kSlots) * sizeof(std::int32_t)) == 0;
}

// A slot whose formula is the one the rates were computed for and whose inputs all have a double
// stock in range; anything else (no first input, a negative ID, Bit or Yabou as an input, an index
// past a shortened array) takes the general path.
SlotPlan PlanSlot(GameData& d, const FactoryKindInfo& k, const MainFigures::SlotFormula& f,
                  int fid) {
  SlotPlan s;
  const facilities::FormulaRow& row = f.row;
  // A bare return leaves the way at its default, General, even if some inputs were already filled
  // in.
  if (f.id != fid || row.In1ID < 1) return s;
  const int ids[3] = {row.In1ID, row.In2ID, row.In3ID};
  const double nums[3] = {row.In1Num, row.In2Num, row.In3Num};
  for (std::size_t j = 0; j < 3; ++j) {
    // Unused inputs are skipped and the rest close up: with In2ID 0, the third input lands in
    // in[1] and inputs ends at 2.
    if (ids[j] == 0) continue;
    if (ids[j] < 0 || f.stock[j].Array == nullptr) return s;
    double* stock = At(d.*f.stock[j].Array, f.stock[j].Index);
    if (stock == nullptr) return s;
    s.in[static_cast<std::size_t>(s.inputs++)] = {stock, nums[j], f.need[j]};
  }
  // The unused inputs read the first one's stock: always covered (a stock that is not a number
  // fails the first input already), and paying 0 leaves it as it is.
  for (std::size_t j = static_cast<std::size_t>(s.inputs); j < 3; ++j) {
    s.in[j] = {s.in[0].stock, 0, -std::numeric_limits<double>::infinity()};
  }
  const int idx = row.OutID - k.outputBase;
  s.outNum = row.OutNum;
  s.outUnits = row.OutNum;
  s.out = At(d.*k.output, idx);
  if (s.out != nullptr && k.countsRecordMax) {
    s.recordMax = At(d.RecordMax, idx);
    // Only the crystals (records 80 and 81) have milestones.
    s.milestone = s.recordMax != nullptr && row.OutID >= kRecordBase + 80;
  }
  s.byProduct = ByProductOf(k.kind, f.id);
  const bool plain = s.out != nullptr && s.recordMax == nullptr && s.byProduct == ByProduct::None;
  // An output without a stock makes the slot Planned, so the plain ways never meet a null out.
  s.way = !plain ? SlotWay::Planned : s.inputs == 1 ? SlotWay::PlainOne : SlotWay::Plain;
  return s;
}

// Past the array's end the value reads as 0, which MakePlan takes as not built or without a
// formula.
int SlotValue(const IntArray& a, int i) {
  return static_cast<std::size_t>(i) < a.size() ? a[static_cast<std::size_t>(i)] : 0;
}

}  // namespace

bool PlanCurrent(const ProductionPlan& p, const GameData& d, const MainFigures& m) {
  return p.ratesVersion == m.RatesVersion && p.buildMax == m.BuildMax && p.shape == d.shape.Value();
}

// Fields are matched to the planned arrays by address, which yields the name to report; after the
// first mismatch the remaining visits do nothing. Double arrays are checked by their bounds alone,
// since their contents change as production runs, but slot arrays by value.
std::string PlanMismatch(const ProductionPlan& p, const GameData& d) {
  std::string which;
  VisitFields(d, [&](const char* name, const auto& field) {
    if (!which.empty()) return;
    for (std::size_t a = 0; a < ProductionPlan::kArrays; ++a) {
      const DoubleArray& v = d.*kPlannedArrays[a];
      if (static_cast<const void*>(&v) == static_cast<const void*>(&field) &&
          (v.data() != p.data[a] || v.data() + v.size() != p.end[a])) {
        which = name;
      }
    }
    for (std::size_t a = 0; a < ProductionPlan::kSlotArrays; ++a) {
      const IntArray& v = d.*kSlotArrays[a];
      if (static_cast<const void*>(&v) == static_cast<const void*>(&field) &&
          !SameSlots(p.slotValues[a], p.slotSizes[a], v)) {
        which = name;
      }
    }
  });
  return which;
}

void MakePlan(ProductionPlan& p, GameData& d, const MainFigures& m) {
  p.ratesVersion = m.RatesVersion;
  p.buildMax = m.BuildMax;
  p.shape = d.shape.Value();
  for (std::size_t a = 0; a < ProductionPlan::kArrays; ++a) {
    const DoubleArray& v = d.*kPlannedArrays[a];
    p.data[a] = v.data();
    p.end[a] = v.data() + v.size();
  }
  for (std::size_t a = 0; a < ProductionPlan::kSlotArrays; ++a) {
    const IntArray& v = d.*kSlotArrays[a];
    p.slotSizes[a] = v.size();
    // Cleared first so that an array shorter than 26 leaves zeros, not values of an earlier plan.
    p.slotValues[a] = {};
    std::copy_n(v.begin(), std::min(v.size(), kSlots), p.slotValues[a].begin());
  }
  p.hydrogen = At(d.Raw, 5);
  // The figures' slot arrays end at slot 25.
  const int slots = std::min(m.BuildMax, static_cast<int>(kSlots) - 1);
  for (std::size_t k = 0; k < kFactoryKinds.size(); ++k) {
    const FactoryKindInfo& kind = kFactoryKinds[k];
    KindPlan& kp = p.kinds[k];
    DoubleArray& progress = d.*kind.progress;
    kp.progress = progress.data();
    // Entries of order from an earlier plan stay behind; only those below running count.
    kp.running = 0;
    kp.slots = {};
    kp.way = {};
    for (int i = 1; i <= slots; ++i) {
      const int fid = SlotValue(d.*kind.tg, i);
      if (SlotValue(d.*kind.lv, i) < 1 || fid < 1) continue;
      // A slot without a progress entry is left out of order altogether, as no way could advance
      // it.
      if (static_cast<std::size_t>(i) >= progress.size()) continue;
      const auto si = static_cast<std::size_t>(i);
      kp.order[static_cast<std::size_t>(kp.running++)] = static_cast<std::uint8_t>(i);
      kp.slots[si] = PlanSlot(d, kind, (m.*kind.rows)[si], fid);
      kp.way[si] = kp.slots[si].way;
    }
    // Order rises strictly from at least 1, so its last entry equals the count only without gaps:
    // slots 1, 2, 3 give 3 == 3, slots 1, 3 give 3 against 2.
    kp.fromOne =
        kp.running == 0 || kp.order[static_cast<std::size_t>(kp.running - 1)] == kp.running;
  }
  p.plantSlots = slots;
  // The shortest of the three arrays sets the limit, so the loop below can index them unchecked;
  // an empty one gives -1 and no plants.
  for (std::size_t n : {d.ElectricLv.size(), d.ElectricTG.size(), d.ElectricProgress.size()}) {
    p.plantSlots = std::min(p.plantSlots, static_cast<int>(n) - 1);
  }
  p.fuelled = 0;
  for (int i = 1; i <= p.plantSlots; ++i) {
    const int mode = d.ElectricTG[static_cast<std::size_t>(i)];
    if (d.ElectricLv[static_cast<std::size_t>(i)] < 1 || mode < 2) continue;
    // A mode above 6 is still listed as fuelled, but with refuels false.
    p.refuels[static_cast<std::size_t>(p.fuelled)] = mode <= 6;
    p.fuelledPlants[static_cast<std::size_t>(p.fuelled++)] = static_cast<std::uint8_t>(i);
  }
}

}  // namespace core
