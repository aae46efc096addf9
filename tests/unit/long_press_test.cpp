#include "scene/long_press.h"

#include <gtest/gtest.h>

#include <string>

#include "test_game.h"

namespace {

// Drives a trigger with press/release/exit at given times and frames every 0.1 s.
struct Step {
  float at;
  char action;  // 'd' down, 'u' up, 'x' exit, 'f' frame only
};

int Fires(std::initializer_list<Step> steps, float repeat = 0) {
  ui::LongPressEventTrigger t;
  t.repeatInterval = repeat;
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

TEST(LongPress, WithARepeatIntervalFiresAgainWhileHeldAtMostOnceAFrame) {
  // Frames every 0.125 s: the first event at 0.625, then 0.875, 1.125, 1.375.
  std::initializer_list<Step> held = {{0, 'd'},    {0.125f, 'f'}, {0.25f, 'f'}, {0.375f, 'f'},
                                      {0.5f, 'f'}, {0.625f, 'f'}, {0.75f, 'f'}, {0.875f, 'f'},
                                      {1.0f, 'f'}, {1.125f, 'f'}, {1.25f, 'f'}, {1.375f, 'f'},
                                      {1.5f, 'u'}, {3, 'f'}};
  EXPECT_EQ(Fires(held, 0.25f), 4);
  EXPECT_EQ(Fires(held), 1);  // without an interval: once, as before
  // One long frame fires once; the backlog is dropped, the next comes an interval later.
  EXPECT_EQ(Fires({{0, 'd'}, {1, 'f'}, {100, 'f'}, {100.1f, 'f'}, {100.3f, 'f'}}, 0.25f), 3);
  EXPECT_EQ(Fires({{0, 'd'}, {0.3f, 'x'}, {0.6f, 'f'}, {2, 'f'}}, 0.25f), 0);  // slid off
}

// Presses a control, runs the frames, then ends the press with `release` or `leave`.
void Hold(testing_support::TestGame& g, const std::string& path, const std::string& frames,
          const char* end = "release") {
  g.Script("press " + path + "\nframe " + frames + "\n" + end + " " + path + "\n");
}

// Held level-up and step buttons repeat their click about ten times a second after half a second.
TEST(HoldRepeat, HeldLevelAndStepButtonsRepeatUntilReleasedOrLeft) {
  testing_support::TestGame g;
  g.Script("newgame\nset Item[2] 100000\nset Item[5] 100000\n");
  Hold(g, "采集1/等级", "0.0625 8");  // exactly the threshold: nothing
  EXPECT_EQ(g.d().CollectLv[1], 1);
  g.Run("press 采集1/等级");
  g.Run("frame 0.0625 24");  // a second past the threshold: ten clicks
  EXPECT_EQ(g.d().CollectLv[1], 11);
  g.Script("release 采集1/等级\nframe 0.0625 16\n");
  EXPECT_EQ(g.d().CollectLv[1], 11);
  // The click a browser sends after the release ends the hold; the next one buys again.
  g.Run("click 采集1/等级");
  EXPECT_EQ(g.d().CollectLv[1], 11);
  g.Run("click 采集1/等级");
  EXPECT_EQ(g.d().CollectLv[1], 12);
  Hold(g, "采集1/等级", "0.0625 16", "leave");  // slid off after repeating: no click follows
  const int slidOff = g.d().CollectLv[1];
  EXPECT_GT(slidOff, 11);
  g.Run("frame 0.0625 16");
  g.Run("click 采集1/等级");  // so the next click is a purchase
  EXPECT_EQ(g.d().CollectLv[1], slidOff + 1);
  // Each click's price refresh replaces the button's actions; the hold goes on.
  Hold(g, "采集2/等级", "1 3");
  EXPECT_EQ(g.d().CollectLv[2], 4);

  // The program steps, in a row made from a template.
  g.Script("set ExeLvMax[1] 20\nset ExeLvUse[1] 6\ncall Main.SelectMenu 7\n");
  Hold(g, "采集辅助/-", "0.25 4");
  EXPECT_EQ(g.d().ExeLvUse[1], 4);
  // A button without the hold style fires nothing when held.
  Hold(g, "采集辅助/标题", "1 3");
  EXPECT_FALSE(g.s().scene.Visible(g.s().exe.ExeLvUpPanel));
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
