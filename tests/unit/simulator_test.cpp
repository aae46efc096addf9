#include "simulator.h"

#include <gtest/gtest.h>

#include <string>

#include "test_game.h"

namespace {

using testing_support::TestGame;

TEST(Simulator, GreedyPlayerFinishesTheFirstRoundAndASecond) {
  TestGame g;
  sim::GreedyPlayer player(g.runner);
  player.Start();
  const bool first = player.Play(200 * 3600, sim::RollbackResearched);
  const int64_t firstTicks = player.ticks;
  ASSERT_TRUE(first) << "no rollback after " << firstTicks / 3600 << " hours";
  EXPECT_EQ(player.Rollback(), 5);
  EXPECT_EQ(g.d().Yabou, 5);
  EXPECT_EQ(g.d().Round, 2);

  // The second round starts with the Yabou sciences bought from the first rollback's gain.
  const bool second = player.Play(firstTicks + 200 * 3600, sim::RollbackResearched);
  ASSERT_TRUE(second) << "no second rollback after " << (player.ticks - firstTicks) / 3600
                      << " hours";
  int yabouLevels = 0;
  for (int v : g.d().ScienceYabou) yabouLevels += v;
  EXPECT_GE(yabouLevels, 1);
  const int64_t gain = player.Rollback();
  EXPECT_EQ(g.d().Round, 3);
  EXPECT_EQ(g.d().Yabou, gain);
  // Every command the player gave was accepted by the runner.
  for (const std::string& e : player.errors) ADD_FAILURE() << e;
}

}  // namespace
