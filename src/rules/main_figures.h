// The derived figures of the running game: what the rate computation writes and the production
// step reads. Recomputed from the state record; never saved.
#pragma once
#include <array>
#include <cstdint>

#include "rules/production_plan.h"
#include "tables/formula_row.h"
#include "tables/item_catalog.h"

namespace core {

struct MainFigures {
  // Slot arrays: index = slot 1..25 (BuildElectric: landmark ID 0..22).
  int ElectricPower = 0, ElectricMax = 0, Land = 0, LandMax = 0, ElectricMainShip = 0;
  std::array<double, 26> RawGrow{}, CollectGrow{};
  std::array<double, 26> RefiningHard{}, MachiningHard{}, ComputerHard{}, FieldHard{};
  std::array<double, 26> RefiningWork{}, MachiningWork{}, ComputerWork{}, FieldWork{};
  std::array<int, 26> RawElectric{}, RefiningElectric{}, MachiningElectric{}, ComputerElectric{};
  std::array<int, 26> GetElectric{}, FieldElectric{}, BuildElectric{};
  std::array<bool, 26> ElectricChange{};
  // Formula rows of the factory slots as of the last rate computation, with the formula ID they
  // were made for (every change that alters a row asks for a rate computation first) and the
  // stocks its three inputs read, resolved once instead of at every completed cycle.
  struct SlotFormula {
    int id = 0;
    facilities::FormulaRow row;
    std::array<StockRef, 3> stock{};  // of In1ID, In2ID, In3ID
    // The least unrounded stock that pays one cycle, ceil(InNum): floor(s) >= n iff s >= ceil(n).
    std::array<double, 3> need{};
    // The FormulaInputsVersion under which the rate computation last found this row right;
    // CacheFormula clears it (0: not checked since written).
    std::uint64_t checked = 0;
  };
  std::array<SlotFormula, 26> RefiningRow{}, MachiningRow{}, ComputerRow{}, FieldRow{};
  // The formula inputs the cached rows were last checked against, and a count of their changes
  // (0: none seen yet).
  facilities::FormulaInputs FormulaInputs;
  std::uint64_t FormulaInputsVersion = 0;
  // Counts rate computations, so that the production step knows when its plan is stale.
  unsigned RatesVersion = 0;
  ProductionPlan Plan;
  int BitGrow = 0;
  int64_t BitMax = 0;
  int FuelMax = 0;

  double 采集倍率 = 1, 冶练倍率 = 1, 加工倍率 = 1, 演算倍率 = 1, 牧场倍率 = 1, 全局倍率 = 1;
  double CBuff1 = 1, CBuff2 = 1, CBuff3 = 1, CBuffExe = 1;
  double RBuff1 = 1, RBuff2 = 1, RBuff3 = 1, RBuffExe = 1;
  double MBuff1 = 1, MBuff2 = 1, MBuff3 = 1, MBuffExe = 1;
  double CpBuff1 = 1, CpBuff2 = 1, CpBuff3 = 1, CpBuffExe = 1;
  double CfBuff1 = 1, CfBuff2 = 1, CfBuff3 = 1, CfBuffExe = 1;

  int RawMax = 13;    // highest raw material ID
  int BuildMax = 25;  // slots of every facility kind

  bool GrowNeedSet = false;  // recompute before the next production step
  bool 电力停产 = false;     // power shutdown: the production step does nothing
  bool BuildLock = false;    // one landmark purchase per rate computation
};

}  // namespace core
