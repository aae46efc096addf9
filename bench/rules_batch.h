// The time-away batch on the rules alone, as SpaceTime runs it: the rates, then production steps
// back to back with the rates recomputed whenever a step asks for it.
#pragma once
#include "rules/main_figures.h"
#include "rules/production_step.h"
#include "rules/rate_computation.h"
#include "state/game_data.h"

namespace bench {

inline void SetRates(const core::GameData& d, core::MainFigures& m) {
  core::ComputeProductionRates(d, m);
  core::ComputePowerLandBits(d, m);
}

inline void RunBatch(core::GameData& d, core::MainFigures& m, int steps) {
  for (int t = 0; t < steps; ++t) {
    if (m.GrowNeedSet) {
      SetRates(d, m);
      m.GrowNeedSet = false;
    }
    if (!m.电力停产) core::RunProduction(d, m, true);
  }
}

}  // namespace bench
