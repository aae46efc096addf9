// What the production step needs of each factory slot, resolved once after a rate computation:
// pointers into the stock arrays for the inputs and the output, the amounts a cycle pays, the
// by-product and milestone facts. The step checks per tick that the arrays it points into are
// still the ones it was made for (an imported save may replace or resize them) and remakes it
// otherwise.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "state/game_data.h"
#include "tables/formula_row.h"

namespace core {

struct MainFigures;

enum class ByProduct : std::uint8_t { None, Graphene, Electrolysis };

// The by-product a formula of a kind gives with each completed cycle (the levels it waits for are
// read when the cycle completes).
ByProduct ByProductOf(facilities::FactoryKind kind, int fid);

struct PlannedInput {
  double* stock = nullptr;
  double num = 0;   // paid per cycle
  double need = 0;  // the least unrounded stock that pays one cycle
};

struct SlotPlan {
  int fid = 0;     // formula planned for; 0 = the slot takes the general path
  int inputs = 0;  // in[0..inputs) are used, in the formula's input order
  std::array<PlannedInput, 3> in{};
  double* out = nullptr;        // credited stock; nullptr when the output has none
  double* recordMax = nullptr;  // lifetime total credited alongside, for the kinds that count it
  bool milestone = false;       // a crystal: a multiple of 100 in its total asks for new rates
  ByProduct byProduct = ByProduct::None;
};

struct ProductionPlan {
  unsigned ratesVersion = 0;  // MainFigures::RatesVersion it was made from; 0 = never made
  // The stock arrays it points into, as they were when it was made.
  static constexpr std::size_t kArrays = 6;
  std::array<const double*, kArrays> data{};
  std::array<std::size_t, kArrays> size{};
  double* hydrogen = nullptr;  // 氢气, where the by-products go
  std::array<std::array<SlotPlan, 26>, facilities::kFactoryKindCount> slots{};
};

// Whether the plan was made from the current rates and stock arrays of d.
bool PlanCurrent(const ProductionPlan& p, const GameData& d, const MainFigures& m);
// Makes the plan from the rate computation's formula rows and d's stock arrays.
void MakePlan(ProductionPlan& p, GameData& d, const MainFigures& m);

}  // namespace core
