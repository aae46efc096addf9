// Time away as the game pays it: the late-game record in a whole game over the runner's fakes,
// and Main::Grow0 run with SpaceTime::IsLeave set, so every per-step check of the main controller
// and each rate computation's labels and log line are counted along with the production step.
#pragma once
#include "game/script_runner.h"
#include "late_game.h"
#include "platform/md5.h"

namespace bench {

struct LeaveGame {
  platform::Md5Digest digest;
  game::RunnerPlatform rp{digest};
  game::ScriptRunner runner{rp.platform, &rp.clock};

  core::GameData& d() { return runner.game().Data(); }
  game::GameScreen& s() { return runner.game().Screen(); }

  LeaveGame() { runner.RunLine("new"); }
  // The late-game record with fresh rates, as a batch starts.
  void Reset(const core::GameData& start) {
    d() = start;
    s().main.GrowSet();
  }
  // One batch as SpaceTime::RunBatch runs it.
  void Batch(int steps) {
    s().spaceTime.IsLeave = true;
    s().main.GrowNeedSet = true;
    for (int t = 0; t < steps; ++t) s().main.Grow0(1);
    s().main.GrowNeedSet = true;
    s().spaceTime.IsLeave = false;
  }
};

}  // namespace bench
