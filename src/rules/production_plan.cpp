#include "rules/production_plan.h"

#include "rules/factory_kinds.h"
#include "rules/main_figures.h"
#include "tables/item_catalog.h"

namespace core {
namespace {

constexpr DoubleArray GameData::*kPlannedArrays[ProductionPlan::kArrays] = {
    &GameData::Raw,    &GameData::Material, &GameData::Item,
    &GameData::Record, &GameData::Human,    &GameData::RecordMax};

double* At(DoubleArray& a, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < a.size() ? a.data() + i : nullptr;
}

// A slot whose inputs all have a double stock in range; anything else (no first input, a
// negative ID, Bit or Yabou as an input, an index past a shortened array) takes the general path.
SlotPlan PlanSlot(GameData& d, const FactoryKindInfo& k, const MainFigures::SlotFormula& f) {
  SlotPlan s;
  const facilities::FormulaRow& row = f.row;
  if (f.id < 1 || row.In1ID < 1) return s;
  const int ids[3] = {row.In1ID, row.In2ID, row.In3ID};
  const double nums[3] = {row.In1Num, row.In2Num, row.In3Num};
  for (std::size_t j = 0; j < 3; ++j) {
    if (ids[j] == 0) continue;
    if (ids[j] < 0 || f.stock[j].Array == nullptr) return s;
    double* stock = At(d.*f.stock[j].Array, f.stock[j].Index);
    if (stock == nullptr) return s;
    s.in[static_cast<std::size_t>(s.inputs++)] = {stock, nums[j], f.need[j]};
  }
  const int idx = row.OutID - k.outputBase;
  s.out = At(d.*k.output, idx);
  if (s.out != nullptr && k.countsRecordMax) {
    s.recordMax = At(d.RecordMax, idx);
    // Only the crystals (records 80 and 81) have milestones.
    s.milestone = s.recordMax != nullptr && row.OutID >= kRecordBase + 80;
  }
  s.byProduct = ByProductOf(k.kind, f.id);
  s.fid = f.id;
  return s;
}

}  // namespace

ByProduct ByProductOf(facilities::FactoryKind kind, int fid) {
  if (kind == facilities::FactoryKind::Refining && fid == 14) return ByProduct::Graphene;
  if (kind == facilities::FactoryKind::Ranch && (fid == 3009 || fid == 3010)) {
    return ByProduct::Electrolysis;
  }
  return ByProduct::None;
}

bool PlanCurrent(const ProductionPlan& p, const GameData& d, const MainFigures& m) {
  if (p.ratesVersion != m.RatesVersion) return false;
  for (std::size_t a = 0; a < ProductionPlan::kArrays; ++a) {
    const DoubleArray& v = d.*kPlannedArrays[a];
    if (v.data() != p.data[a] || v.size() != p.size[a]) return false;
  }
  return true;
}

void MakePlan(ProductionPlan& p, GameData& d, const MainFigures& m) {
  p.ratesVersion = m.RatesVersion;
  for (std::size_t a = 0; a < ProductionPlan::kArrays; ++a) {
    const DoubleArray& v = d.*kPlannedArrays[a];
    p.data[a] = v.data();
    p.size[a] = v.size();
  }
  p.hydrogen = At(d.Raw, 5);
  for (std::size_t k = 0; k < kFactoryKinds.size(); ++k) {
    const FactoryKindInfo& kind = kFactoryKinds[k];
    for (std::size_t i = 0; i < p.slots[k].size(); ++i) {
      p.slots[k][i] = PlanSlot(d, kind, (m.*kind.rows)[i]);
    }
  }
}

}  // namespace core
