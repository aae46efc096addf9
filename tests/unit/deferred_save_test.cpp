// Saves deferred out of the frame, as the browser host runs them: the frame keeps a copy of the
// record, a task after the paint writes it. What is written, and when, must be what a save made
// at once would have written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/task_queue.h"
#include "services/save.h"
#include "test_game.h"

namespace {

using services::Save;
using testing_support::TestGame;

TEST(TaskQueue, DeferredWorkWaitsForTheHostOnlyWhenItDefers) {
  platform::TaskQueue q;
  std::vector<std::string> ran;
  q.Defer([&] { ran.push_back("at once"); });
  EXPECT_EQ(ran, std::vector<std::string>{"at once"});
  EXPECT_FALSE(q.HasDeferred());

  q.SetDeferring(true);
  q.Defer([&] {
    ran.push_back("first");
    q.Defer([&] { ran.push_back("deferred by the first"); });
  });
  q.Defer([&] { ran.push_back("second"); });
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_TRUE(q.HasDeferred());
  EXPECT_EQ(q.RunDeferred(), 3);
  EXPECT_EQ(ran, (std::vector<std::string>{"at once", "first", "second", "deferred by the first"}));
  EXPECT_FALSE(q.HasDeferred());
  EXPECT_EQ(q.RunDeferred(), 0);

  // What the host did not get to runs when the next frame drains, before the completions.
  ran.clear();
  q.Defer([&] { ran.push_back("left over"); });
  q.Post([&] { ran.push_back("completion"); });
  EXPECT_EQ(q.Drain(), 2);
  EXPECT_EQ(ran, (std::vector<std::string>{"left over", "completion"}));
}

// A game saved once at once, then run by a host that defers.
void DeferringGame(TestGame& g) {
  g.Script("newgame\nset GameStage 2\nset Yabou 77\nframe 1 5");
  ASSERT_TRUE(g.s().save.SaveExists());
  g.rp.tasks.SetDeferring(true);
}

TEST(DeferredSave, TheTaskWritesTheRecordAsTheFrameLeftIt) {
  TestGame g;
  DeferringGame(g);
  const std::string before = g.SaveFile();
  g.Run("set Yabou 78");
  g.Run("frame 1 5");  // the auto-save's frame
  ASSERT_TRUE(g.rp.tasks.HasDeferred());
  EXPECT_EQ(g.SaveFile(), before);  // nothing written inside the frame
  const std::string expected = g.s().save.OutPutSaveCloud();
  g.Run("set Yabou 500");  // a tap between the frame and the task
  const int calls = g.rp.files.calls;
  EXPECT_EQ(g.rp.tasks.RunDeferred(), 1);
  EXPECT_EQ(g.SaveFile(), expected);
  EXPECT_EQ(g.rp.files.files[Save::kBackupPath], before);
  EXPECT_EQ(g.rp.files.calls - calls, 1);  // one store call, as a save made at once
  // Continued from it, the game is the frame's, not the tap's.
  g.Run("restart");
  g.Run("continue");
  EXPECT_EQ(g.d().Yabou, 78);
}

TEST(DeferredSave, ALaterSaveReplacesTheQueuedOne) {
  TestGame g;
  DeferringGame(g);
  g.Run("set Yabou 78");
  EXPECT_EQ(g.Run("call Save.SaveGame"), "true");
  g.Run("set Yabou 79");
  EXPECT_EQ(g.Run("call Save.SaveGame"), "true");
  const std::string newest = g.s().save.OutPutSaveCloud();
  const int calls = g.rp.files.calls;
  EXPECT_EQ(g.rp.tasks.RunDeferred(), 1);
  EXPECT_EQ(g.rp.files.calls - calls, 1);
  EXPECT_EQ(g.SaveFile(), newest);
  // Left to the next frame, a queued save is written when it drains.
  g.Run("set Yabou 80");
  g.Run("call Save.SaveGame");
  const std::string queued = g.s().save.OutPutSaveCloud();
  g.Run("frame 0.1");
  EXPECT_EQ(g.SaveFile(), queued);
}

TEST(DeferredSave, WhatReplacesTheRecordDropsTheQueuedSave) {
  TestGame g;
  DeferringGame(g);
  const std::string text = g.s().save.OutPutSaveCloud();  // Yabou 77
  // An import writes at once; the queued save of the replaced record never follows it.
  g.Run("set Yabou 78");
  g.Run("call Save.SaveGame");
  g.Run("loadtext " + game::DumpJson(game::Json(text)));
  EXPECT_EQ(g.SaveFile(), text);
  g.rp.tasks.RunDeferred();
  EXPECT_EQ(g.SaveFile(), text);
  // A reset moves the save aside; the queued copy of the cleared record is not written back.
  g.Run("continue");
  g.Run("call Save.SaveGame");
  g.Run("call Save.ReSetData");
  g.rp.tasks.RunDeferred();
  EXPECT_FALSE(g.s().save.SaveExists());
  // A task outliving its screen (a new process) touches nothing.
  g.Script("newgame\nset GameStage 2\ncall Save.SaveGame\nrestart");
  EXPECT_EQ(g.rp.tasks.RunDeferred(), 1);
  EXPECT_FALSE(g.s().save.SaveExists());
}

TEST(DeferredSave, AFailedWriteInTheTaskKeepsThePreviousSaveAndSaysSo) {
  TestGame g;
  DeferringGame(g);
  const std::string good = g.SaveFile();
  g.rp.files.fail_writes = true;
  g.Run("set Yabou 78");
  EXPECT_EQ(g.Run("call Save.SaveGame"), "true");  // queued
  g.rp.tasks.RunDeferred();
  EXPECT_EQ(g.SaveFile(), good);
  EXPECT_NE(g.Popup().find("存档失败"), std::string::npos) << g.Popup();
  // A newer record is refused in the frame already, and nothing is queued.
  g.Run("click HelpClose");
  g.Run("set VSCode 999");
  EXPECT_EQ(g.Run("call Save.SaveGame"), "false");
  EXPECT_FALSE(g.rp.tasks.HasDeferred());
  EXPECT_EQ(g.Popup(), "存档版本号大于当前版本，无法存档");
}

}  // namespace
