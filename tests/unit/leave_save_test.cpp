// Leaving the page or the process saves what the player did since the last auto-save.
#include <gtest/gtest.h>

#include <string>

#include "services/save.h"
#include "test_game.h"

namespace {

using services::Save;
using testing_support::TestGame;

std::string* SaveFile(TestGame& g) {
  auto it = g.rp.files.files.find(Save::kSavePath);
  return it == g.rp.files.files.end() ? nullptr : &it->second;
}

TEST(SaveOnLeave, APurchaseBetweenAutoSavesSurvivesLeaving) {
  TestGame g;
  g.Run("newgame");
  g.Script("set GameStage 2\nframe 1 5");  // the fifth second saves
  ASSERT_NE(SaveFile(g), nullptr);
  g.Run("set Yabou 4321");  // as a purchase would, two seconds before the next auto-save
  g.Run("frame 1 2");
  ASSERT_EQ(SaveFile(g)->find("\"Yabou\":4321"), std::string::npos);
  g.Run("clock 63902823000");  // the wall clock moved on since the last second-event
  g.runner.game().SaveOnLeave();
  EXPECT_NE(SaveFile(g)->find("\"Yabou\":4321"), std::string::npos);
  EXPECT_NE(SaveFile(g)->find("\"LeaveTime\":63902823000"), std::string::npos);
}

TEST(SaveOnLeave, NothingIsWrittenBeforeAGameRunsOrWhileTheStartPanelIsUp) {
  TestGame early;
  early.Run("newgame");  // tutorial stage below 2: the auto-save does not save yet either
  early.runner.game().SaveOnLeave();
  EXPECT_EQ(SaveFile(early), nullptr);

  // A damaged save behind the start panel stays as it is until the player chooses.
  TestGame damaged;
  damaged.rp.files.files[Save::kSavePath] = "{\"GameStage\":5}Check0123";
  damaged.runner.game().SaveOnLeave();
  EXPECT_EQ(*SaveFile(damaged), "{\"GameStage\":5}Check0123");
}

}  // namespace
