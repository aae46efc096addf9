// What the charts' sampling adds to the game: one sample per game second against one tick on the
// late-game state, with and without the sample, side by side: the game's own tick (production,
// redraws, automation) and, as the strictest measure, the production step alone. Instructions:
//   valgrind --tool=callgrind idleship_bench --benchmark_filter=BM_GameTick
//   callgrind_annotate --inclusive=yes: Main::TimeShiKe against StatHistory::Sample and the two
//   ShowCharts (each game-tick benchmark runs a fixed 3000 iterations).
#include <benchmark/benchmark.h>

#include "game/script_runner.h"
#include "late_game.h"
#include "native_platform.h"
#include "rules/main_figures.h"
#include "rules/production_step.h"
#include "rules/rate_computation.h"
#include "rules/stat_history.h"
#include "state/game_data.h"

namespace {

struct Running {
  core::GameData d = bench::LateGame();
  core::MainFigures m;
  Running() {
    core::ComputeProductionRates(d, m);
    core::ComputePowerLandBits(d, m);
  }
};

// The tick's production step alone: the least a tick costs (its redraws come on top).
void BM_TickWithoutSample(benchmark::State& state) {
  Running r;
  for (auto _ : state) {
    core::RunProduction(r.d, r.m, false);
    benchmark::DoNotOptimize(r.d.Raw[1]);
  }
}
BENCHMARK(BM_TickWithoutSample);

// The same tick followed by the second's sample (at most one per tick: a tick is a second, or
// half of one under the boost).
void BM_TickWithSample(benchmark::State& state) {
  Running r;
  core::StatHistory history;
  for (auto _ : state) {
    core::RunProduction(r.d, r.m, false);
    history.Sample(r.d, r.m);
    benchmark::DoNotOptimize(r.d.Raw[1]);
  }
  benchmark::DoNotOptimize(history.Size());
}
BENCHMARK(BM_TickWithSample);

void BM_SampleAlone(benchmark::State& state) {
  Running r;
  core::StatHistory history;
  for (auto _ : state) {
    history.Sample(r.d, r.m);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(history.Size());
}
BENCHMARK(BM_SampleAlone);

// The whole game on the late-game state, the main ship's statistics page open with its charts.
struct Playing {
  native::OpenSslDigest digest;
  game::RunnerPlatform rp{digest};
  game::ScriptRunner runner{rp.platform, &rp.clock};
  core::Main& main() { return runner.game().Screen().main; }
  Playing() {
    runner.RunLine("newgame");
    runner.game().Data() = bench::LateGame();
    runner.RunLine("click MenuSelectButton0");
    main().GrowSet();
    runner.game().Screen().scene.SetVisible(runner.game().Screen().help.helpPanel, false);
  }
};

// One tick as the clock runs it: production step, counters, open rows, automation.
void BM_GameTickWithoutSample(benchmark::State& state) {
  Playing p;
  core::Main& m = p.main();
  for (auto _ : state) {
    m.TimeShiKe();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GameTickWithoutSample)->Iterations(3000);

// The same tick plus what the second-event adds for the charts: the sample and the two chart
// texts of the open page.
void BM_GameTickWithSample(benchmark::State& state) {
  Playing p;
  core::Main& m = p.main();
  for (auto _ : state) {
    m.TimeShiKe();
    m.History.Sample(m.gameData, m);
    m.useItem.ShowCharts();
    m.useMainShip.ShowCharts();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GameTickWithSample)->Iterations(3000);

}  // namespace
