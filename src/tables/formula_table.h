// The 68 formulas (配方) of the four factory kinds: the fixed base rows, the condition under which
// each is offered, and the stages by which sciences, a landmark and the crystal totals change them.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "state/game_data.h"
#include "tables/science_gate.h"

namespace facilities {

// What one formula asks of a factory per cycle and gives back.
struct FormulaRow {
  std::string_view Name{};  // UTF-8
  int In1ID = 0;            // 0 = no input in this slot
  double In1Num = 0;
  int In2ID = 0;
  double In2Num = 0;
  int In3ID = 0;
  double In3Num = 0;
  int OutID = 0;
  int OutNum = 0;
  int Electric = 0;  // power drawn while running (before overclock)
  double Hard = 0;   // work one cycle needs

  constexpr bool operator==(const FormulaRow&) const = default;
};

// The row of every ID outside the table (0 and negatives included).
inline constexpr FormulaRow kDefaultFormulaRow{.Name = "未命名", .OutNum = 1};

// Factory kinds; each runs the formulas of one family.
enum class FactoryKind : std::uint8_t { None, Refining, Machining, Computing, Ranch };

// The factory kinds in the order of every per-kind table.
inline constexpr int kFactoryKindCount = 4;
inline constexpr std::array<FactoryKind, kFactoryKindCount> kFactoryKindList = {
    FactoryKind::Refining, FactoryKind::Machining, FactoryKind::Computing, FactoryKind::Ranch};
// Position of a kind in kFactoryKindList; -1 for None.
constexpr int KindIndex(FactoryKind k) { return static_cast<int>(k) - 1; }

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

// First and last formula ID of a kind; {0, -1} for FactoryKind::None, so loops run zero times.
constexpr int FirstFormulaId(FactoryKind k) {
  switch (k) {
    case FactoryKind::Refining:
      return 1;
    case FactoryKind::Machining:
      return 1001;
    case FactoryKind::Computing:
      return 2001;
    case FactoryKind::Ranch:
      return 3001;
    case FactoryKind::None:
      break;
  }
  return 0;
}
constexpr int LastFormulaId(FactoryKind k) {
  switch (k) {
    case FactoryKind::Refining:
      return 23;
    case FactoryKind::Machining:
      return 1022;
    case FactoryKind::Computing:
      return 2011;
    case FactoryKind::Ranch:
      return 3012;
    case FactoryKind::None:
      break;
  }
  return -1;
}

// The factory kind whose formula list holds this ID; None for IDs outside the table.
constexpr FactoryKind FormulaKindOf(int id) {
  for (FactoryKind k : kFactoryKindList) {
    if (id >= FirstFormulaId(k) && id <= LastFormulaId(k)) return k;
  }
  return FactoryKind::None;
}

// The fixed base row of a formula, or nullptr for an ID outside the table.
const FormulaDef* FormulaBase(int id);

// The formula's row for the current state: the base row with the batch stage of the owned
// sciences, the landmark work and the crystal work applied. Unknown IDs give kDefaultFormulaRow.
// Reads the state on every call and never allocates.
FormulaRow 配方数据(const core::GameData& d, int id);

// Whether the formula is offered in its kind's formula list; false for IDs outside the table.
bool 配方已解锁(const core::GameData& d, int id);

}  // namespace facilities
