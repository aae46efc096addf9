// What the production step needs of each factory slot and power plant, resolved once after a rate
// computation: the running slots in slot order, pointers into the stock and
// progress arrays for the inputs, the output and the progress, the amounts a cycle pays, the
// by-product and milestone facts. Bounds are checked when the plan is made. It is remade when the
// rates or the record's ShapeMark moved (an imported save, a scripted write, a level-up or a new
// formula between two rate computations); builds with assertions also compare the arrays and
// slots it was made from at every step and abort when they changed under an unmoved mark.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "state/game_data.h"
#include "tables/formula_row.h"

namespace core {

struct MainFigures;

enum class ByProduct : std::uint8_t { None, Graphene, Electrolysis };

// The formulas that give a by-product with each completed cycle (the levels it waits for are read
// when the cycle completes).
struct ByProductRow {
  facilities::FactoryKind kind;
  int fid;
  ByProduct byProduct;
};
inline constexpr ByProductRow kByProducts[] = {
    {facilities::FactoryKind::Refining, 14, ByProduct::Graphene},
    {facilities::FactoryKind::Ranch, 3009, ByProduct::Electrolysis},
    {facilities::FactoryKind::Ranch, 3010, ByProduct::Electrolysis},
};

// The by-product a formula of a kind gives.
constexpr ByProduct ByProductOf(facilities::FactoryKind kind, int fid) {
  for (const ByProductRow& r : kByProducts) {
    if (r.kind == kind && r.fid == fid) return r.byProduct;
  }
  return ByProduct::None;
}
// Whether any formula of the kind gives one.
constexpr bool GivesByProducts(facilities::FactoryKind kind) {
  for (const ByProductRow& r : kByProducts) {
    if (r.kind == kind) return true;
  }
  return false;
}

struct PlannedInput {
  double* stock = nullptr;
  double num = 0;   // paid per cycle
  double need = 0;  // the least unrounded stock that pays one cycle
};

// How a completing slot is handled: Plain credits its output and nothing else (PlainOne the same
// for a formula of one input, which pays and checks only that one: a third of the plain slots, and
// cheaper than two unused inputs for the branch it costs), Planned goes through the pointers with
// the by-product, lifetime total and milestone checks, General through the formula row (its
// formula changed since the rates, or an input has no plain stock).
enum class SlotWay : std::uint8_t { General, Planned, Plain, PlainOne };

struct SlotPlan {
  SlotWay way = SlotWay::General;
  int inputs = 0;  // in[0..inputs) are the formula's inputs in order; see PlanSlot for the rest
  int outNum = 0;  // output per cycle
  double outUnits = 0;  // the same, as credited by one cycle
  std::array<PlannedInput, 3> in{};
  double* out = nullptr;        // credited stock; nullptr when the output has none
  double* recordMax = nullptr;  // lifetime total credited alongside, for the kinds that count it
  bool milestone = false;       // a crystal: a multiple of 100 in its total asks for new rates
  ByProduct byProduct = ByProduct::None;
};

struct KindPlan {
  double* progress = nullptr;  // the kind's progress array
  int running = 0;             // order[0..running): built slots with a formula, in order
  bool fromOne = false;        // order is 1..running
  std::array<std::uint8_t, 26> order{};
  std::array<SlotWay, 26> way{};     // slots[i].way, apart for the loop that reads only it
  std::array<SlotPlan, 26> slots{};  // by slot number
};

struct ProductionPlan {
  unsigned ratesVersion = 0;  // MainFigures::RatesVersion it was made from; 0 = never made
  int buildMax = 0;           // MainFigures::BuildMax it was made for
  std::uint64_t shape = 0;    // GameData::shape it was made for
  // The plants' slots 1..plantSlots, all within the plant arrays; fuelledPlants[0..fuelled): the
  // built ones in a fuel mode, in order, and whether that mode loads the next fuel when one is
  // spent.
  int plantSlots = 0;
  int fuelled = 0;
  std::array<std::uint8_t, 26> fuelledPlants{};
  std::array<bool, 26> refuels{};
  double* hydrogen = nullptr;  // 氢气, where the by-products go
  std::array<KindPlan, facilities::kFactoryKindCount> kinds{};

  // What it was made from, for the check of builds with assertions. The double arrays it points
  // into: the stocks, then the progress arrays.
  static constexpr std::size_t kArrays = 11;
  std::array<const double*, kArrays> data{};
  std::array<const double*, kArrays> end{};
  // The slot levels and formulas of the four kinds and the plants' levels and modes, with their
  // array sizes; a slot past an array's end counts as not built.
  static constexpr std::size_t kSlotArrays = 10;
  std::array<std::array<std::int32_t, 26>, kSlotArrays> slotValues{};
  std::array<std::size_t, kSlotArrays> slotSizes{};
};

// Whether the plan was made from the current rates and record shape of d.
bool PlanCurrent(const ProductionPlan& p, const GameData& d, const MainFigures& m);
// What of d differs from what the plan was made from (the arrays it points into, the slot levels
// and formulas, the plants' levels and modes), or "" when nothing does.
std::string PlanMismatch(const ProductionPlan& p, const GameData& d);
// Makes the plan from the rate computation's formula rows and d's arrays.
void MakePlan(ProductionPlan& p, GameData& d, const MainFigures& m);

}  // namespace core
