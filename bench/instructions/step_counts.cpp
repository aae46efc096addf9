// Runs one of the economy's hot paths on the late-game state, each unit of work inside one
// function that scripts/bench_instructions.sh has callgrind count: instructions per unit = the
// count / units. Counts repeat exactly whatever the machine's load, unlike times. Leave1800 (time
// away through the whole game) is counted the same way by hand: valgrind --tool=callgrind
// --collect-atstart=no --toggle-collect=IdleshipMeasured idleship_step_counts Leave1800 3.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../late_game.h"
#include "../leave_game.h"
#include "../page_late_game.h"
#include "../rules_batch.h"
#include "rules/main_figures.h"
#include "rules/production_step.h"
#include "rules/rate_computation.h"

namespace {

enum class Work { Grow0, GrowSet, Grow0x1800, Leave1800, PageFrame };

// A digest of what the steps change, for comparing two builds' results.
uint64_t Digest(const core::GameData& d) {
  uint64_t h = 1469598103934665603u;
  for (const core::DoubleArray* a :
       {&d.Raw, &d.Material, &d.Item, &d.Record, &d.Human, &d.RecordMax, &d.RefiningProgress,
        &d.MachiningProgress, &d.ComputerProgress, &d.FieldProgress, &d.ElectricProgress}) {
    for (double v : *a) {
      uint64_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      h = (h ^ bits) * 1099511628211u;
    }
  }
  return (h ^ static_cast<uint64_t>(d.Bit)) * 1099511628211u;
}

}  // namespace

static bench::LeaveGame* g_leave = nullptr;
static bench::PageLateGame* g_page = nullptr;

// Kept whole, not specialised for a constant argument under another name callgrind would not
// count (clang makes no such copies).
#if defined(__clang__)
#define IDLESHIP_KEEP_WHOLE [[gnu::noinline]]
#else
#define IDLESHIP_KEEP_WHOLE [[gnu::noipa]]
#endif

// The unit callgrind counts (a C name, so the script can name it).
extern "C" IDLESHIP_KEEP_WHOLE void IdleshipMeasured(Work w, core::GameData& d,
                                                     core::MainFigures& m) {
  switch (w) {
    case Work::Grow0:
      core::RunProduction(d, m, false);
      break;
    case Work::GrowSet:
      bench::SetRates(d, m);
      break;
    case Work::Grow0x1800:
      // Time away: rates recomputed whenever a step asks for it, as the game does.
      bench::RunBatch(d, m, 1800);
      break;
    case Work::Leave1800:
      // The same through the whole game: Main::Grow0 with SpaceTime::IsLeave set (d and m are
      // the game's own).
      g_leave->Batch(1800);
      break;
    case Work::PageFrame:
      // One of the page's frames on its late game with its drain (60 a second, one of them
      // ticks; d and m unused).
      g_page->Frame();
      break;
  }
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s Grow0|GrowSet|Grow0x1800|Leave1800|PageFrame units\n", argv[0]);
    return 2;
  }
  const char* name = argv[1];
  const Work w = std::strcmp(name, "Grow0") == 0        ? Work::Grow0
                 : std::strcmp(name, "GrowSet") == 0    ? Work::GrowSet
                 : std::strcmp(name, "Grow0x1800") == 0 ? Work::Grow0x1800
                 : std::strcmp(name, "Leave1800") == 0  ? Work::Leave1800
                 : std::strcmp(name, "PageFrame") == 0  ? Work::PageFrame
                                                        : static_cast<Work>(-1);
  const int units = std::atoi(argv[2]);
  if (static_cast<int>(w) < 0 || units < 1) {
    std::fprintf(stderr, "unknown work %s or unit count %s\n", name, argv[2]);
    return 2;
  }
  const core::GameData start = bench::LateGame();
  if (w == Work::Leave1800) {
    bench::LeaveGame g;
    g_leave = &g;
    for (int i = 0; i < units; ++i) {
      g.Reset(start);
      IdleshipMeasured(w, g.d(), g.s().main);
    }
    std::printf("%s %d %016llx\n", name, units, static_cast<unsigned long long>(Digest(g.d())));
    return 0;
  }
  if (w == Work::PageFrame) {
    bench::PageLateGame g;
    g_page = &g;
    core::GameData& d = g.runner.game().Data();
    uint64_t drained = 1469598103934665603u;  // a digest of every drain, in order
    for (int i = 0; i < units; ++i) {
      IdleshipMeasured(w, d, g.runner.game().Screen().main);
      g.RunDeferred();  // the page's task after the frame: not counted
      for (const char c : g.drained) {
        drained = (drained ^ static_cast<unsigned char>(c)) * 1099511628211u;
      }
    }
    // The drains' digest: two builds that drain the same bytes print the same.
    std::printf("%s %d %016llx\n", name, units, static_cast<unsigned long long>(drained));
    return 0;
  }
  core::GameData d = start;
  core::MainFigures m;
  bench::SetRates(d, m);
  for (int i = 0; i < units; ++i) {
    if (w == Work::Grow0x1800) {
      d = start;
      m = core::MainFigures{};
      bench::SetRates(d, m);
    }
    IdleshipMeasured(w, d, m);
  }
  std::printf("%s %d %016llx\n", name, units, static_cast<unsigned long long>(Digest(d)));
  return 0;
}
