// The late-game state the benchmarks run on: every slot of every kind built and running, plants
// fuelled, most sciences researched, every landmark at its cap and the memory full of programs.
#pragma once
#include "state/game_data.h"
#include "tables/landmark_table.h"
#include "tables/program_table.h"

namespace bench {

inline core::GameData LateGame() {
  core::GameData d;
  d.Round = 3;
  d.GameStage = 17;
  for (int i = 1; i < 100; ++i) d.ScienceSi[i] = 3;
  for (int i = 0; i <= 40; ++i) d.ScienceSi1[i] = 3;
  for (int i = 0; i <= 64; ++i) d.ScienceHuman[i] = 2;
  for (int i = 0; i <= 13; ++i) d.ScienceBit[i] = 2;
  for (int i = 0; i <= 26; ++i) d.ScienceYabou[i] = 5;
  // Every landmark at the cap the sciences above allow (电解池 included, for the ranch
  // by-product); every program bought to its cap and run as far as the memory of this state
  // (127) goes: assists at 5, one overclocked facility per kind, 气相沉积 on for the hydrogen.
  for (int i = 0; i < facilities::kLandmarkCount; ++i) d.BuildLv[i] = facilities::LandmarkCap(d, i);
  constexpr int kRunning[facilities::kProgramCount] = {1, 5, 5, 5, 5, 2, 1, 1, 1, 1, 1, 5, 1, 2};
  for (int i = 0; i < facilities::kProgramCount; ++i) {
    d.ExeLvMax[i] = facilities::ProgramCap(i);
    d.ExeLvUse[i] = kRunning[i];
  }
  for (auto* truth :
       {&d.TruthCollect, &d.TruthRefining, &d.TruthMachining, &d.TruthComputer, &d.TruthField}) {
    for (int i = 0; i < 4; ++i) (*truth)[i] = 20;
  }
  for (auto* stock : {&d.Raw, &d.Material, &d.Item, &d.Record, &d.Human}) {
    for (auto& v : *stock) v = 1e15;
  }
  for (int i = 1; i <= 25; ++i) {
    d.CollectLv[i] = 30;
    d.CollectTG[i] = ((i - 1) % 15 + 1) * 10 + (i - 1) % 4 + 1;
    d.RefiningLv[i] = d.MachiningLv[i] = d.ComputerLv[i] = d.FieldLv[i] = 25;
    d.RefiningTG[i] = 1 + (i - 1) % 23;
    d.MachiningTG[i] = 1001 + (i - 1) % 22;
    d.ComputerTG[i] = 2001 + (i - 1) % 11;
    d.FieldTG[i] = 3001 + (i - 1) % 12;
    d.ElectricLv[i] = 10;
    d.ElectricTG[i] = 2 + (i - 1) % 5;
  }
  return d;
}

}  // namespace bench
