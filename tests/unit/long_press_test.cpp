#include "scene/long_press.h"

#include <gtest/gtest.h>

#include "test_game.h"

namespace {

// Drives a trigger with press/release/exit at given times and frames every 0.1 s.
struct Step {
  float at;
  char action;  // 'd' down, 'u' up, 'x' exit, 'f' frame only
};

int Fires(std::initializer_list<Step> steps) {
  ui::LongPressEventTrigger t;
  int fired = 0;
  t.onLongPress = [&] { ++fired; };
  for (const Step& s : steps) {
    if (s.action == 'd') t.OnPointerDown(s.at);
    if (s.action == 'u') t.OnPointerUp();
    if (s.action == 'x') t.OnPointerExit();
    t.Update(s.at);
  }
  return fired;
}

TEST(LongPress, FiresOnceAfterThresholdOnlyWhileHeld) {
  EXPECT_EQ(Fires({{0, 'd'}, {0.2f, 'f'}, {0.4f, 'u'}, {2, 'f'}}), 0);            // released early
  EXPECT_EQ(Fires({{0, 'd'}, {0.5f, 'f'}, {0.6f, 'f'}, {1, 'f'}, {2, 'u'}}), 1);  // held 2 s: once
  EXPECT_EQ(Fires({{0, 'd'}, {0.5f, 'f'}}), 0);                                // exactly at it: no
  EXPECT_EQ(Fires({{0, 'd'}, {0.3f, 'x'}, {0.6f, 'f'}, {2, 'f'}}), 0);         // slid off
  EXPECT_EQ(Fires({{0, 'd'}, {1, 'f'}, {1.1f, 'u'}, {2, 'd'}, {3, 'f'}}), 2);  // a new press rearms
}

TEST(LongPress, AttachedControlFiresThroughSceneEventsAndFrames) {
  testing_support::TestGame g;
  auto& s = g.s();
  ui::NodeId b = s.scene.Create(ui::NodeKind::kButton, s.scene.Root(), "HoldMe");
  int fired = 0;
  s.AttachLongPress(b, [&] { ++fired; });
  g.Run("press HoldMe");
  g.Run("frame 0.3");
  g.Run("leave HoldMe");
  g.Run("frame 1 3");
  EXPECT_EQ(fired, 0);
  g.Run("press HoldMe");
  g.Run("frame 0.3 10");
  EXPECT_EQ(fired, 1);
  g.Run("release HoldMe");
  g.Run("frame 1 3");
  EXPECT_EQ(fired, 1);  // held once, fired once
  g.Run("press HoldMe");
  g.Run("frame 0.3 10");
  EXPECT_EQ(fired, 2);  // the release rearmed it
}

}  // namespace
