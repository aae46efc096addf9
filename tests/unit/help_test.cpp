// The pop-up message: texts raised in one host turn are each shown, in order; a later turn
// replaces the one shown.
#include "presentation/help.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "services/save.h"
#include "test_game.h"

namespace {

using testing_support::TestGame;

std::string Popup(TestGame& g) {
  return g.s().scene.Visible(g.s().help.helpPanel) ? g.s().scene.Text(g.s().help.helpPanelTxt) : "";
}

// The texts the player reads, closing the pop-up after each, until none is left.
std::vector<std::string> ReadAll(TestGame& g) {
  std::vector<std::string> seen;
  for (int i = 0; i < 10 && !Popup(g).empty(); ++i) {
    seen.push_back(Popup(g));
    g.Run("click HelpClose");
  }
  return seen;
}

TEST(HelpPopup, TextsOfOneTurnAreShownOneAfterTheOther) {
  TestGame g;
  g.Run("newgame");
  for (const char* text : {"一", "二", "二", "三"}) g.s().help.GetHelp(text);
  // The same text twice in a row shows once.
  EXPECT_EQ(ReadAll(g), (std::vector<std::string>{"一", "二", "三"}));
  g.s().help.GetHelp("四");  // nothing is shown: at once, even in the closing turn
  EXPECT_EQ(Popup(g), "四");
}

TEST(HelpPopup, ALaterTurnReplacesTheShownTextAndWhatWaitsStillFollows) {
  TestGame g;
  g.Run("newgame");
  g.s().help.GetHelp("一");
  g.s().help.GetHelp("二");
  g.runner.game().BeginTurn();
  g.s().help.GetHelp("三");
  EXPECT_EQ(ReadAll(g), (std::vector<std::string>{"三", "二"}));
  // Frames are turns of their own: one frame's text is replaced by the next frame's.
  g.s().help.GetHelp("五");
  g.runner.game().Frame(0.1f);
  g.s().help.GetHelp("六");
  EXPECT_EQ(ReadAll(g), (std::vector<std::string>{"六"}));
}

TEST(HelpPopup, TheMaskShowsTheNextOnlyWhenItClosesThePanel) {
  TestGame g;
  g.Run("newgame");
  g.Run("set Set3 0");  // tapping outside does not close
  g.s().help.GetHelp("一");
  g.s().help.GetHelp("二");
  g.Run("click HelpMask");
  EXPECT_EQ(Popup(g), "一");
  g.Run("set Set3 1");
  g.Run("click HelpMask");
  EXPECT_EQ(Popup(g), "二");
}

TEST(HelpPopup, WhatWaitedIsDroppedWhenThePanelIsHiddenOtherwise) {
  TestGame g;
  g.s().help.GetHelp("一");
  g.s().help.GetHelp("二");
  g.Run("newgame");  // the new game hides the pop-up
  EXPECT_EQ(Popup(g), "");
  g.s().help.GetHelp("三");
  EXPECT_EQ(ReadAll(g), (std::vector<std::string>{"三"}));
}

TEST(HelpButtons, EachOpensItsTextWhereItsPanelIsShown) {
  struct Case {
    const char* open;
    const char* button;
  };
  for (const Case& c : {Case{"call Main.SelectMenu 10", "真理说明"},
                        Case{"call ReStart.ShowReStartMenu", "野望计算公式"}}) {
    TestGame g;
    g.Run("newgame");
    g.Run(c.open);
    EXPECT_EQ(g.Run(std::string("click ") + c.button), "") << c.button;
    EXPECT_EQ(Popup(g), g.s().help.HelpText(std::string(c.button) + "help").value_or("none"))
        << c.button;
  }
}

TEST(HelpPopup, ContinueFromTheBackupAfterTimeAwayTellsBothInOrder) {
  TestGame g;
  g.Run("newgame");
  g.Script("set GameStage 2\nset Yabou 77\nframe 1 5\nset Yabou 78\nframe 1 5\n");
  g.rp.files.files[services::Save::kSavePath].insert(10, "x");  // damaged; the backup is good
  const int64_t left = g.d().LeaveTime;
  g.Run("restart");
  g.rp.clock.SetLocalSeconds(left + 600);
  g.Run("continue");
  EXPECT_EQ(g.d().Yabou, 77);
  const std::vector<std::string> seen = ReadAll(g);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].find("\n已从备份存档恢复"), std::string::npos) << seen[0];
  EXPECT_EQ(seen[1].rfind("你离开了", 0), 0u) << seen[1];
}

}  // namespace
