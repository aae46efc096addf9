// The economy's hot paths on a late-game state: every slot of every kind built and running.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/game_data.h"
#include "core/main_figures.h"
#include "core/production_step.h"
#include "core/rate_computation.h"
#include "facilities/formula_table.h"
#include "facilities/landmark_table.h"
#include "facilities/program_table.h"

// Counts heap allocations so each benchmark can report that its loop makes none.
static std::atomic<long> g_allocs{0};
void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

core::GameData LateGame() {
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

void BM_GrowSet(benchmark::State& state) {
  core::GameData d = LateGame();
  core::MainFigures m;
  const long before = g_allocs.load();
  for (auto _ : state) {
    core::ComputeProductionRates(d, m);
    core::ComputePowerLandBits(d, m, 22);
    benchmark::DoNotOptimize(m.ElectricMax);
  }
  state.counters["allocs"] = static_cast<double>(g_allocs.load() - before);
}
BENCHMARK(BM_GrowSet);

void BM_Grow0(benchmark::State& state) {
  core::GameData d = LateGame();
  core::MainFigures m;
  core::ComputeProductionRates(d, m);
  core::ComputePowerLandBits(d, m, 22);
  const long before = g_allocs.load();
  for (auto _ : state) {
    core::RunProduction(d, m, false);
    benchmark::DoNotOptimize(d.Raw[1]);
  }
  state.counters["allocs"] = static_cast<double>(g_allocs.load() - before);
}
BENCHMARK(BM_Grow0);

// Time away: 1800 steps back to back, with rates recomputed whenever a step asks for it.
void BM_Grow0x1800(benchmark::State& state) {
  const core::GameData start = LateGame();
  const long before = g_allocs.load();
  long copies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    core::GameData d = start;
    core::MainFigures m;
    core::ComputeProductionRates(d, m);
    core::ComputePowerLandBits(d, m, 22);
    ++copies;
    const long inside = g_allocs.load();
    state.ResumeTiming();
    for (int t = 0; t < 1800; ++t) {
      if (m.GrowNeedSet) {
        core::ComputeProductionRates(d, m);
        core::ComputePowerLandBits(d, m, 22);
        m.GrowNeedSet = false;
      }
      if (!m.电力停产) core::RunProduction(d, m, true);
    }
    benchmark::DoNotOptimize(d.Raw[1]);
    state.PauseTiming();
    state.counters["allocs_in_steps"] = static_cast<double>(g_allocs.load() - inside);
    d = core::GameData{};
    state.ResumeTiming();
  }
  (void)before;
  (void)copies;
}
BENCHMARK(BM_Grow0x1800)->Unit(benchmark::kMicrosecond);

}  // namespace
