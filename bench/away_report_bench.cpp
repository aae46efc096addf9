// What the time-away report adds to an 1800-tick payout on the late-game state: the same batch
// of production steps without and with the snapshot before it and the diff after it, side by
// side (BM_Payout1800/0 and /1), and the whole payout through the controller next to the panel's
// redraw alone. Timings on a shared machine drift more than the difference; callgrind counts it
// exactly: valgrind --tool=callgrind idleship_bench --benchmark_filter=BM_LeaveBonusLateGame, then
// callgrind_annotate --inclusive=yes compares SpaceTime::LeaveBonus with core::TakeSnapshot,
// core::FinishReport and SpaceTime::FillAwayReport.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/script_runner.h"
#include "late_game.h"
#include "platform/md5.h"
#include "rules/away_report.h"
#include "rules_batch.h"

namespace {

using bench::LateGame;

constexpr int64_t kT0 = 63902822400;  // 2026-01-01 00:00:00, local seconds

// The batch as SpaceTime runs it, on the rules alone: range(0) = 1 adds the report.
void BM_Payout1800(benchmark::State& state) {
  const bool report = state.range(0) == 1;
  const core::GameData start = LateGame();
  core::StockSnapshot before;
  core::AwayReport r;
  for (auto _ : state) {
    state.PauseTiming();
    core::GameData d = start;
    core::MainFigures m;
    bench::SetRates(d, m);
    state.ResumeTiming();
    if (report) core::TakeSnapshot(d, before);
    bench::RunBatch(d, m, 1800);
    if (report) core::FinishReport(before, d, r);
    benchmark::DoNotOptimize(d.Raw[1]);
    benchmark::DoNotOptimize(r.Changes.data());
  }
}
BENCHMARK(BM_Payout1800)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole game on the late-game state, away for three days.
struct LateAwayGame {
  platform::Md5Digest digest;
  game::RunnerPlatform rp{digest};
  game::ScriptRunner runner{rp.platform, &rp.clock};
  LateAwayGame() {
    runner.RunLine("newgame");
    runner.game().Data() = LateGame();
    runner.game().Screen().main.GrowSet();
  }
  void Leave() {
    runner.game().Data().LeaveTime = kT0;
    rp.clock.SetLocalSeconds(kT0 + 3 * 86400);
  }
};

// LeaveBonus through the controller: the batch, the pop-up, the report and its panel.
void BM_LeaveBonusLateGame(benchmark::State& state) {
  std::unique_ptr<LateAwayGame> g;
  for (auto _ : state) {
    state.PauseTiming();
    g = std::make_unique<LateAwayGame>();  // the last game goes while the clock is stopped
    g->Leave();
    state.ResumeTiming();
    g->runner.game().Screen().spaceTime.LeaveBonus();
    benchmark::DoNotOptimize(g->runner.game().Data().Raw[1]);
  }
}
BENCHMARK(BM_LeaveBonusLateGame)->Unit(benchmark::kMicrosecond);

// The panel's redraw alone, from the report of one late-game payout.
void BM_ShowAwayReport(benchmark::State& state) {
  LateAwayGame g;
  g.Leave();
  progression::SpaceTime& st = g.runner.game().Screen().spaceTime;
  st.LeaveBonus();
  for (auto _ : state) {
    st.ShowAwayReport();
    benchmark::DoNotOptimize(st.Report.Changes.data());
  }
  state.counters["items"] = static_cast<double>(st.Report.Changes.size());
}
BENCHMARK(BM_ShowAwayReport)->Unit(benchmark::kMicrosecond);

}  // namespace
