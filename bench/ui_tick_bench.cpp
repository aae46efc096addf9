// The game's part of the page's tick frame on the page's late game (page_late_game.h): one
// second of engine frames with their drains (60 frames, one tick among them) and the tick's frame
// alone. Instructions exactly: scripts/bench_instructions.sh (callgrind
// over idleship_step_counts, which runs the same second).
#include <benchmark/benchmark.h>

#include "page_late_game.h"

namespace {

void BM_PageSecond(benchmark::State& state) {
  bench::PageLateGame g;
  size_t bytes = 0;
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) {
      g.Frame();
      bytes += g.drained.size();
    }
    state.PauseTiming();
    g.RunDeferred();  // a task of its own in the page, after the frame
    state.ResumeTiming();
    benchmark::DoNotOptimize(g.drained.data());
  }
  state.counters["drain_bytes_per_s"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PageSecond)->Unit(benchmark::kMicrosecond);

// The tick's frame: 59 frames untimed, then the one that ticks (its drain carries the tick).
void BM_PageTickFrame(benchmark::State& state) {
  bench::PageLateGame g;
  core::Main& m = g.runner.game().Screen().main;
  for (auto _ : state) {
    state.PauseTiming();
    // Frames until the next one ticks (ADBuff is 0 here: a tick a second).
    while (m.TimeCheck2 + static_cast<float>(1.0 / 60) < 1.0f) g.Frame();
    g.RunDeferred();
    state.ResumeTiming();
    g.Frame();
    benchmark::DoNotOptimize(g.drained.data());
  }
}
BENCHMARK(BM_PageTickFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
