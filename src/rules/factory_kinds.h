// The four factory kinds share one behaviour; this descriptor holds everything that differs. The
// collectors share the multiplier part of it (their truth levels and partial factors).
#pragma once
#include <array>
#include <cstddef>

#include "rules/main_figures.h"
#include "state/game_data.h"
#include "tables/formula_row.h"
#include "tables/item_catalog.h"

namespace core {

using SlotDoubles = std::array<double, 26>;
using SlotInts = std::array<int, 26>;

// Where a producing kind's multiplier comes from and goes: the truth levels that start its partial
// factors (truth rows 硅基, 二足兽, 野望, 程序 feed factors 1, 3, 2 and Exe), the factors, their
// product.
struct KindFigures {
  IntArray GameData::*truth;
  double MainFigures::*b1;
  double MainFigures::*b2;
  double MainFigures::*b3;
  double MainFigures::*bexe;
  double MainFigures::*multiplier;
};

inline constexpr KindFigures kCollectFigures{&GameData::TruthCollect, &MainFigures::CBuff1,
                                             &MainFigures::CBuff2,    &MainFigures::CBuff3,
                                             &MainFigures::CBuffExe,  &MainFigures::采集倍率};

struct FactoryKindInfo {
  facilities::FactoryKind kind;
  const char* name;  // the prefix of the kind's record fields and of its runner operations
  IntArray GameData::*lv;
  IntArray GameData::*tg;
  DoubleArray GameData::*progress;
  SlotDoubles MainFigures::*hard;
  SlotDoubles MainFigures::*work;
  SlotInts MainFigures::*electric;
  KindFigures figures;
  std::array<MainFigures::SlotFormula, 26> MainFigures::*rows;
  int program;                    // ExeLvUse index of the kind's overclock program
  int overclockTier;              // BuildLv[20] level from which one more slot is overclocked
  DoubleArray GameData::*output;  // stock credited with the formula's output
  int outputBase;                 // item ID minus this is the stock index
  bool extraCreditWhenShort;      // a short multi-cycle completion credits n + 1 outputs
  bool countsRecordMax;           // output also adds to RecordMax
  int tab;                        // tab that shows the kind's list
};

// Refining, machining, computing, ranch: the order of facilities::kFactoryKindList.
inline constexpr std::array<FactoryKindInfo, facilities::kFactoryKindCount> kFactoryKinds{{
    {facilities::FactoryKind::Refining,
     "Refining",
     &GameData::RefiningLv,
     &GameData::RefiningTG,
     &GameData::RefiningProgress,
     &MainFigures::RefiningHard,
     &MainFigures::RefiningWork,
     &MainFigures::RefiningElectric,
     {&GameData::TruthRefining, &MainFigures::RBuff1, &MainFigures::RBuff2, &MainFigures::RBuff3,
      &MainFigures::RBuffExe, &MainFigures::冶练倍率},
     &MainFigures::RefiningRow,
     7,
     2,
     &GameData::Material,
     kMaterialBase,
     true,
     false,
     2},
    {facilities::FactoryKind::Machining,
     "Machining",
     &GameData::MachiningLv,
     &GameData::MachiningTG,
     &GameData::MachiningProgress,
     &MainFigures::MachiningHard,
     &MainFigures::MachiningWork,
     &MainFigures::MachiningElectric,
     {&GameData::TruthMachining, &MainFigures::MBuff1, &MainFigures::MBuff2, &MainFigures::MBuff3,
      &MainFigures::MBuffExe, &MainFigures::加工倍率},
     &MainFigures::MachiningRow,
     8,
     3,
     &GameData::Item,
     kItemBase,
     true,
     false,
     3},
    {facilities::FactoryKind::Computing,
     "Computer",
     &GameData::ComputerLv,
     &GameData::ComputerTG,
     &GameData::ComputerProgress,
     &MainFigures::ComputerHard,
     &MainFigures::ComputerWork,
     &MainFigures::ComputerElectric,
     {&GameData::TruthComputer, &MainFigures::CpBuff1, &MainFigures::CpBuff2, &MainFigures::CpBuff3,
      &MainFigures::CpBuffExe, &MainFigures::演算倍率},
     &MainFigures::ComputerRow,
     9,
     4,
     &GameData::Record,
     kRecordBase,
     false,
     true,
     5},
    {facilities::FactoryKind::Ranch,
     "Field",
     &GameData::FieldLv,
     &GameData::FieldTG,
     &GameData::FieldProgress,
     &MainFigures::FieldHard,
     &MainFigures::FieldWork,
     &MainFigures::FieldElectric,
     {&GameData::TruthField, &MainFigures::CfBuff1, &MainFigures::CfBuff2, &MainFigures::CfBuff3,
      &MainFigures::CfBuffExe, &MainFigures::牧场倍率},
     &MainFigures::FieldRow,
     12,
     5,
     &GameData::Human,
     kHumanBase,
     false,
     false,
     9},
}};

constexpr bool FactoryKindsInListOrder() {
  for (std::size_t i = 0; i < kFactoryKinds.size(); ++i) {
    if (kFactoryKinds[i].kind != facilities::kFactoryKindList[i]) return false;
  }
  return true;
}
static_assert(FactoryKindsInListOrder());

// The descriptor of a factory kind; FactoryKind::None has none.
constexpr const FactoryKindInfo* FactoryKindOf(facilities::FactoryKind k) {
  const int i = facilities::KindIndex(k);
  return i >= 0 ? &kFactoryKinds[static_cast<std::size_t>(i)] : nullptr;
}

// Truth kinds X = 1..5: the collectors, then the factory kinds; nullptr for any other X.
constexpr const KindFigures* TruthKindFigures(int X) {
  if (X == 1) return &kCollectFigures;
  if (X < 2 || X > 1 + facilities::kFactoryKindCount) return nullptr;
  return &kFactoryKinds[static_cast<std::size_t>(X - 2)].figures;
}

}  // namespace core
