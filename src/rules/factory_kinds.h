// The four factory kinds share one behaviour; this descriptor holds everything that differs.
#pragma once
#include <array>

#include "rules/main_figures.h"
#include "state/game_data.h"
#include "tables/formula_table.h"

namespace core {

using SlotDoubles = std::array<double, 26>;
using SlotInts = std::array<int, 26>;

struct FactoryKindInfo {
  facilities::FactoryKind kind;
  IntArray GameData::*lv;
  IntArray GameData::*tg;
  DoubleArray GameData::*progress;
  SlotDoubles MainFigures::*hard;
  SlotDoubles MainFigures::*work;
  SlotInts MainFigures::*electric;
  double MainFigures::*multiplier;
  std::array<MainFigures::SlotFormula, 26> MainFigures::*rows;
  int program;                    // ExeLvUse index of the kind's overclock program
  int overclockTier;              // BuildLv[20] level from which one more slot is overclocked
  DoubleArray GameData::*output;  // stock credited with the formula's output
  int outputBase;                 // item ID minus this is the stock index
  bool extraCreditWhenShort;      // a short multi-cycle completion credits n + 1 outputs
  bool countsRecordMax;           // output also adds to RecordMax
  int tab;                        // tab that shows the kind's list
};

// Refining, machining, computing, ranch: the order every loop over the kinds uses.
inline constexpr std::array<FactoryKindInfo, 4> kFactoryKinds{{
    {facilities::FactoryKind::Refining, &GameData::RefiningLv, &GameData::RefiningTG,
     &GameData::RefiningProgress, &MainFigures::RefiningHard, &MainFigures::RefiningWork,
     &MainFigures::RefiningElectric, &MainFigures::冶练倍率, &MainFigures::RefiningRow, 7, 2,
     &GameData::Material, 1000, true, false, 2},
    {facilities::FactoryKind::Machining, &GameData::MachiningLv, &GameData::MachiningTG,
     &GameData::MachiningProgress, &MainFigures::MachiningHard, &MainFigures::MachiningWork,
     &MainFigures::MachiningElectric, &MainFigures::加工倍率, &MainFigures::MachiningRow, 8, 3,
     &GameData::Item, 2000, true, false, 3},
    {facilities::FactoryKind::Computing, &GameData::ComputerLv, &GameData::ComputerTG,
     &GameData::ComputerProgress, &MainFigures::ComputerHard, &MainFigures::ComputerWork,
     &MainFigures::ComputerElectric, &MainFigures::演算倍率, &MainFigures::ComputerRow, 9, 4,
     &GameData::Record, 3000, false, true, 5},
    {facilities::FactoryKind::Ranch, &GameData::FieldLv, &GameData::FieldTG,
     &GameData::FieldProgress, &MainFigures::FieldHard, &MainFigures::FieldWork,
     &MainFigures::FieldElectric, &MainFigures::牧场倍率, &MainFigures::FieldRow, 12, 5,
     &GameData::Human, 4000, false, false, 9},
}};

}  // namespace core
