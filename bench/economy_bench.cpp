// The economy's hot paths on a late-game state: every slot of every kind built and running.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "late_game.h"
#include "leave_game.h"
#include "rules/main_figures.h"
#include "rules/production_step.h"
#include "rules/rate_computation.h"
#include "rules_batch.h"
#include "state/game_data.h"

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

using bench::LateGame;

void BM_GrowSet(benchmark::State& state) {
  core::GameData d = LateGame();
  core::MainFigures m;
  const long before = g_allocs.load();
  for (auto _ : state) {
    bench::SetRates(d, m);
    benchmark::DoNotOptimize(m.ElectricMax);
  }
  state.counters["allocs"] = static_cast<double>(g_allocs.load() - before);
}
BENCHMARK(BM_GrowSet);

void BM_Grow0(benchmark::State& state) {
  core::GameData d = LateGame();
  core::MainFigures m;
  bench::SetRates(d, m);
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
  for (auto _ : state) {
    state.PauseTiming();
    core::GameData d = start;
    core::MainFigures m;
    bench::SetRates(d, m);
    const long inside = g_allocs.load();
    state.ResumeTiming();
    bench::RunBatch(d, m, 1800);
    benchmark::DoNotOptimize(d.Raw[1]);
    state.PauseTiming();
    state.counters["allocs_in_steps"] = static_cast<double>(g_allocs.load() - inside);
    d = core::GameData{};
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Grow0x1800)->Unit(benchmark::kMicrosecond);

// The same batch through the whole game: Main::Grow0 with SpaceTime::IsLeave set, each rate
// computation with its labels and log line.
void BM_Leave1800(benchmark::State& state) {
  const core::GameData start = LateGame();
  bench::LeaveGame g;
  for (auto _ : state) {
    state.PauseTiming();
    g.Reset(start);
    state.ResumeTiming();
    g.Batch(1800);
    benchmark::DoNotOptimize(g.d().Raw[1]);
  }
}
BENCHMARK(BM_Leave1800)->Unit(benchmark::kMicrosecond);

}  // namespace
