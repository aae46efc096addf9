// The 68 formulas (配方) of the four factory kinds: the fixed base rows, the condition under which
// each is offered, and the stages by which sciences, a landmark and the crystal totals change them.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "state/game_data.h"
#include "tables/formula_row.h"
#include "tables/science_gate.h"

namespace facilities {

// One input slot of a fixed row.
struct FormulaInput {
  int ID = 0;
  double Num = 0;
};

// A base row of the formula table together with its offer condition.
struct FormulaDef {
  int ID = 0;
  std::string_view Name{};
  FormulaInput In[3]{};
  int OutID = 0;
  int OutNum = 0;
  int Electric = 0;
  double Hard = 0;
  progression::ScienceGate Offered{};  // listed while this holds (science 0: always)
};

inline constexpr int kFormulaCount = 68;

// The fixed base row of a formula, or nullptr for an ID outside the table.
const FormulaDef* FormulaBase(int id);

// The formula's row for the current state: the base row with the batch stage of the owned
// sciences, the landmark work and the crystal work applied. Unknown IDs give kDefaultFormulaRow.
// Reads the state on every call and never allocates.
FormulaRow 配方数据(const core::GameData& d, int id);

// Whether row is, to the last bit, the row 配方数据 gives for id now (its name the same text
// object): lets a cache keep its row without making and copying a new one.
bool FormulaRowIs(const core::GameData& d, int id, const FormulaRow& row);

// The formula inputs (see FormulaInputs) of the state.
FormulaInputs FormulaInputsOf(const core::GameData& d);

// Whether the formula is offered in its kind's formula list; false for IDs outside the table.
bool 配方已解锁(const core::GameData& d, int id);

}  // namespace facilities
