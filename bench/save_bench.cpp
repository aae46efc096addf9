// The save text on a late-game record (building it with its digest, reading and applying it) and
// the time-away payout of 1800 ticks through the whole game.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <type_traits>

#include "game/game.h"
#include "game/script_runner.h"
#include "late_game.h"
#include "native_platform.h"
#include "rules/production_step.h"
#include "rules/rate_computation.h"
#include "rules/save_text.h"

namespace {

// The late-game record after some production, so stocks and progress carry fractions.
core::GameData Produced() {
  core::GameData d = bench::LateGame();
  core::MainFigures m;
  core::ComputeProductionRates(d, m);
  core::ComputePowerLandBits(d, m);
  for (int t = 0; t < 100; ++t) core::RunProduction(d, m, false);
  d.DateYMD = "2026/1/1";
  d.UserName = "硅基玩家";
  return d;
}

// Writes the save text of a record as often as the benchmark asks; its size as a counter.
void WriteSaveText(benchmark::State& state, const core::GameData& d) {
  native::OpenSslDigest md5;
  size_t bytes = 0;
  for (auto _ : state) {
    auto text = services::MakeSaveText(d, md5);
    bytes = text->size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_SaveTextWrite(benchmark::State& state) { WriteSaveText(state, Produced()); }
BENCHMARK(BM_SaveTextWrite)->Unit(benchmark::kMicrosecond);

// The worst case for the number text: every double of the record fractional, most with 16 or 17
// significant digits.
void BM_SaveTextWriteAllFractional(benchmark::State& state) {
  core::GameData d = Produced();
  int k = 0;
  core::VisitFields(d, [&k](const char*, auto& field) {
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, core::DoubleArray>) {
      for (double& v : field) {
        v = (k + 1) / 7.0 * std::pow(10.0, k % 12 - 4);
        ++k;
      }
    }
  });
  WriteSaveText(state, d);
  state.counters["doubles"] = k;
}
BENCHMARK(BM_SaveTextWriteAllFractional)->Unit(benchmark::kMicrosecond);

void BM_SaveTextReadApply(benchmark::State& state) {
  native::OpenSslDigest md5;
  const std::string text = *services::MakeSaveText(Produced(), md5);
  core::GameData d;
  for (auto _ : state) {
    auto r = services::ReadSaveText(text, md5, d);
    if (r.status != services::ReadStatus::kApplied) state.SkipWithError("not applied");
    benchmark::DoNotOptimize(d.Raw[1]);
  }
}
BENCHMARK(BM_SaveTextReadApply)->Unit(benchmark::kMicrosecond);

// LeaveBonus after 1800 seconds away: 1800 production steps in one batch, in the full game.
void BM_LeaveBonus1800(benchmark::State& state) {
  native::OpenSslDigest md5;
  game::RunnerPlatform rp(md5);
  game::Game g(rp.platform);
  g.Start();
  game::GameScreen& s = g.Screen();
  s.main.NewGame();
  const core::GameData start = bench::LateGame();
  const int64_t now = rp.clock.LocalTicks() / platform::kTicksPerSecond;
  for (auto _ : state) {
    state.PauseTiming();
    g.Data() = start;
    g.Data().LeaveTime = now - 1800;
    s.main.GrowSet();
    s.spaceTime.LeaveCount = 0;
    state.ResumeTiming();
    s.spaceTime.LeaveBonus();
    benchmark::DoNotOptimize(g.Data().Raw[1]);
  }
  // Rate computations inside one batch (the plants' fuel changes ask for them).
  state.counters["rate_computations"] = static_cast<double>(s.spaceTime.LeaveCount);
}
BENCHMARK(BM_LeaveBonus1800)->Unit(benchmark::kMicrosecond);

}  // namespace
