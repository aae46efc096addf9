/*
 * Tests the boost panel and the cloud-save client against a fake video player, HTTP queue, random
 * source and clock. A typical case opens a panel or sends a request, then plays the outside world
 * with a video or http command and checks the data, the popup and the texts on screen. Requests
 * wait in rp.http.pending until an http command answers them, so a test can look at a request
 * first or reload the screen in between. The Ads fixture brings each game to the state the boosts
 * need.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "test_game.h"

namespace {

using testing_support::TestGame;

// A started game with the introduction skipped and video consent given, plus lookups of screen
// nodes by name.
struct Ads : TestGame {
  Ads() {
    Run("newgame");
    Run("click SkipButton");
    Run("frame 1");  // LeaveTime follows the wall clock from the first second on
    Run("set ADAllow true");
  }
  std::string Text(const char* path) { return s().scene.Text(s().scene.Find(path)); }
  bool Shown(const char* path) { return s().scene.Shown(s().scene.Find(path)); }
};

TEST(Boosts, VideoRewardCapsAndCoolDown) {
  Ads g;
  g.Run("set ADBuff 18000");
  g.Run("call ADbuff.外部资本介入");
  EXPECT_TRUE(g.Shown("ADMenu"));
  g.Run("frame 0.5");
  EXPECT_TRUE(g.Shown("ADOKButton"));
  g.Run("click ADOKButton");
  EXPECT_EQ(g.rp.video.shown.size(), 1u);
  g.Run("video reward");
  // 18000 + 7200 would be 25200, so the grant is cut to the cap of 21600. The popup below still
  // names the full 7200 seconds.
  EXPECT_EQ(g.d().ADBuff, 21600);
  EXPECT_EQ(g.d().ADCD1, g.d().LeaveTime);
  EXPECT_EQ(g.d().ADAll, 1);
  EXPECT_EQ(g.d().ADRound, 1);
  EXPECT_EQ(g.Run("popup"), "\"获得了7200秒外部资本加成\"");
  EXPECT_TRUE(g.rp.files.Exists("Save/SaveData.sav"));  // saved after the grant

  // Time filling: 299 s after the last one the panel counts down 1 s; at 300 s it offers.
  g.d().ADCD2 = g.d().LeaveTime - 299;
  g.Run("call ADbuff.时间填充");
  EXPECT_EQ(g.Text("ADCDTxt"), "1秒后才能发动");
  // The button stays hidden through a further second of frames; the panel is opened again below to
  // test the finished cool-down.
  g.Run("frame 0.5 2");
  EXPECT_FALSE(g.Shown("ADOKButton"));
  g.d().ADCD2 = g.d().LeaveTime - 300;
  g.Run("call ADbuff.时间填充");
  EXPECT_FALSE(g.Shown("ADCDTxt"));
  g.Run("frame 0.5");
  EXPECT_TRUE(g.Shown("ADOKButton"));
  g.Run("video reward");
  EXPECT_EQ(g.d().LeaveBuff, 1800);
  EXPECT_EQ(g.d().ADCD2, g.d().LeaveTime);
}

TEST(Boosts, AdFreeTimeFillingKeepsTheCoolDown) {
  Ads g;
  g.d().ADCD2 = 12345;
  g.s().adBuff.ADType = 1;
  // Called directly with ADType 1, the time-filling boost. The reward matches the video's 1800,
  // and the use still counts towards the daily limit, but the cool-down stamp is left as it was.
  g.s().adBuff.GetADBuffVIP();
  EXPECT_EQ(g.d().ADCD2, 12345);
  EXPECT_EQ(g.d().LeaveBuff, 1800);
  EXPECT_EQ(g.d().ADTimes, 1);
}

TEST(Boosts, DailyLimitConsentAndReload) {
  Ads g;
  g.Run("set ADTimes 30");
  // Both boosts share the one daily count, so 30 uses close either panel.
  for (const char* open : {"call ADbuff.外部资本介入", "call ADbuff.时间填充"}) {
    g.Run(open);
    EXPECT_EQ(g.Text("ADUseTimesTxt"), "已达到次数上限");
    g.Run("frame 0.5 3");
    EXPECT_FALSE(g.Shown("ADOKButton"));
  }
  // The login check never offers the ad-free button at the limit.
  g.Run("set UserName 玩家");
  g.Run("call ADbuff.外部资本介入");
  g.Run("http 200 \" 登录成功|5\"");
  EXPECT_FALSE(g.Shown("NOAD"));

  Ads c;
  // Without consent the boost opens the consent question in place of the video panel, and
  // answering no leaves consent off.
  c.Run("set ADAllow false");
  c.Run("call ADbuff.外部资本介入");
  EXPECT_TRUE(c.Shown("ADAllowMenu"));
  EXPECT_FALSE(c.Shown("ADMenu"));
  c.Run("click ADAllowNo");
  EXPECT_FALSE(c.d().ADAllow);

  Ads r;
  // This flag is static and so shared by every game in the process; it must be put back below or
  // later tests would be refused their boosts.
  core::Main::GameReLoad = true;
  r.Run("call ADbuff.外部资本介入");
  EXPECT_FALSE(r.Shown("ADMenu"));
  EXPECT_NE(r.Run("popup").find("需要手动重启游戏"), std::string::npos);
  core::Main::GameReLoad = false;
}

TEST(Boosts, PanelIsShiftedByTheRandomOffset) {
  Ads g;
  // The offsets are low + fraction * width: -60 + 0.9 * 120 = 48 and -150 + 0.9 * 300 = 120.
  g.rp.random.fraction = 0.9f;  // 48 of [-60, 60), 120 of [-150, 150)
  g.Run("call ADbuff.外部资本介入");
  const ui::Node& box = g.s().scene.Get(g.s().adBuff.ADMenuBox);
  EXPECT_EQ(box.offsetX, 48);
  EXPECT_EQ(box.offsetY, 120);
  g.rp.random.fraction = 0.0f;
  // Opening the other boost draws new offsets, and a fraction of 0 gives the lower bounds.
  g.Run("call ADbuff.时间填充");
  EXPECT_EQ(g.s().scene.Get(g.s().adBuff.ADMenuBox).offsetX, -60);
  EXPECT_EQ(g.s().scene.Get(g.s().adBuff.ADMenuBox).offsetY, -150);
}

TEST(Boosts, LifetimeBonusLabel) {
  // The cases sit on the bends of the curve: 100 uses give 10%, the next 400 add 0.05% each up to
  // 30%, and use 501 adds 0.04%. At 4000 the label says 100, not the 170 that a steady 0.04 would
  // reach.
  const std::pair<int, const char*> cases[] = {
      {100, "10"}, {101, "10.05"}, {500, "30"}, {501, "30.04"}, {4000, "100"}};
  for (auto [n, percent] : cases) {
    Ads g;
    g.d().ADAll = n;
    g.Run("call ADbuff.ShowADAllTimes");
    EXPECT_EQ(g.Text("ADAllTimesTxt"),
              "当前总次数：" + std::to_string(n) + "  产量+" + percent + "%")
        << n;
  }
  Ads z;
  z.Run("call ADbuff.ShowADAllTimes");
  // With no uses yet the label is empty rather than showing 0%.
  EXPECT_EQ(z.Text("ADAllTimesTxt"), "");
}

TEST(CloudClient, RepliesAfterAScreenReloadAreDropped) {
  Ads g;
  g.Run("set UserName 玩家");
  g.Run("call Net.Do登录检查");
  ASSERT_EQ(g.rp.http.pending.size(), 1u);
  // The reload comes while the login request is still waiting, so its reply arrives for a screen
  // that is gone.
  g.runner.game().Reload();
  g.Run("http 200 \" 登录成功|5\"");  // must not touch the old, destroyed screen
  EXPECT_EQ(g.s().net.VIPtimes, 0);
  EXPECT_EQ(g.d().UserName, "玩家");
}

TEST(CloudClient, UploadFailuresAndRetries) {
  Ads g;
  g.Run("set UserName 玩家");
  g.Run("set CloudSave 1");
  g.s().net.VIPtimes = 3;
  g.s().adBuff.ADType = 0;
  g.Run("call Net.消耗次数");
  // The answer to the use request sets off the upload, which then waits as the only pending
  // request.
  g.Run("http 200 2");
  ASSERT_EQ(g.rp.http.pending.size(), 1u);
  EXPECT_EQ(g.rp.http.pending[0].url, "cloudsave.php");
  g.Run("http 200 稍后再试");  // not "存档成功": nothing changes, the next use uploads again
  // CloudDateYMD stays empty after a failed upload, and that is why the next use tries again.
  EXPECT_EQ(g.d().CloudDateYMD, "");
  g.Run("call Net.消耗次数");
  g.Run("http 200 1");
  ASSERT_EQ(g.rp.http.pending.size(), 1u);
  g.Run("http 500 down");
  // rfind with position 0 matches only at the start, so this checks the prefix and leaves the rest
  // of the message open.
  EXPECT_EQ(g.Text("NethelpPanelTxt").rfind("存档失败: ", 0), 0u);
  EXPECT_EQ(g.d().CloudDateYMD, "");
}

TEST(CloudClient, AReadThatBringsNoSaveSaysSoAndKeepsTheImportBox) {
  struct Case {
    const char* reply;
    const char* popup;  // "" for none
    const char* box;
  };
  // An empty 200 and a 404 both mean that no save is stored, while 500 and status 0 both count as
  // a failed connection. The first text is no real save, yet it still reaches the box without a
  // popup.
  for (const Case& c :
       {Case{"200 \"存档文本\"", "", "存档文本"}, Case{"200 \"\"", "云端没有存档", "typed"},
        Case{"404 \"云端没有存档\"", "云端没有存档", "typed"},
        Case{"500 down", "网络连接失败，或者土豆服务器崩了", "typed"},
        Case{"0", "网络连接失败，或者土豆服务器崩了", "typed"}}) {
    Ads g;
    g.Run("set UserName 玩家");
    g.s().scene.SetText(g.s().save.SaveTxt, "typed");  // what the player has in the box
    g.Run("call Net.ReadFromCloud");
    ASSERT_EQ(g.rp.http.pending.size(), 1u);
    g.Run(std::string("http ") + c.reply);
    // The popup command prints a quoted string, or null when there is none.
    EXPECT_EQ(g.Run("popup"), *c.popup ? "\"" + std::string(c.popup) + "\"" : "null") << c.reply;
    EXPECT_EQ(g.s().scene.Text(g.s().save.SaveTxt), c.box) << c.reply;
  }
}

// A cloud read opens the comparison before anything is imported; the verdict follows the round,
// then the stage, then the play time.
TEST(CloudClient, ACloudReadComparesLocalAndCloudBeforeImporting) {
  struct Case {
    int cloudRound, cloudStage, localRound, localStage;
    const char* verdict;
  };
  // Round 3 beats round 2 despite the lower stage; with equal rounds, stage 4 beats stage 1. Play
  // time is equal on both sides in each case.
  for (const Case& c :
       {Case{3, 2, 2, 5, "云端存档进度更靠前"}, Case{2, 1, 2, 4, "本地存档进度更靠前"},
        Case{2, 4, 2, 4, "两份存档进度相同"}}) {
    SCOPED_TRACE(c.verdict);
    Ads g;
    g.Run("set UserName 玩家");
    g.d().Round = c.cloudRound;
    g.d().GameStage = c.cloudStage;
    // 3720 s is 62 minutes, shown as 1小时2分.
    g.d().PlayTime = 3720;
    g.d().Yabou = 5;
    // The cloud text is taken while the game holds the cloud values; the local ones are put in
    // afterwards.
    const std::string cloud = g.Run("savetext");
    g.d().Round = c.localRound;
    g.d().GameStage = c.localStage;
    g.Run("call Net.ReadFromCloud");
    ASSERT_EQ(g.rp.http.pending.size(), 1u);
    EXPECT_EQ(g.rp.http.pending[0].url, "cloudsaveread.php");
    g.Run("http 200 " + cloud);
    ASSERT_TRUE(g.Shown("CloudCompareMenu"));
    EXPECT_EQ(g.Text("CloudCompareCloud"),
              "云端：2026-01-01 00:00 · 第" + std::to_string(c.cloudRound) + "周目 · 阶段" +
                  std::to_string(c.cloudStage) + " · 游戏时间 1小时2分 · 野望 5");
    EXPECT_EQ(g.Text("CloudCompareLocal"),
              "本地：2026-01-01 00:00 · 第" + std::to_string(c.localRound) + "周目 · 阶段" +
                  std::to_string(c.localStage) + " · 游戏时间 1小时2分 · 野望 5");
    EXPECT_EQ(g.Text("CloudCompareVerdict"), c.verdict);
    EXPECT_TRUE(g.Shown("CloudCompareImport"));
    // Nothing is imported until the player says so.
    EXPECT_EQ(g.d().Round, c.localRound);
    // The import box already holds the cloud save as readable text, although the game data is
    // still local.
    EXPECT_NE(g.Text("SaveTxt").find("\"Round\":" + std::to_string(c.cloudRound)),
              std::string::npos);
  }
}

TEST(CloudClient, ImportTakesTheCloudSaveAndCancelKeepsTheLocalOne) {
  for (const bool accept : {true, false}) {
    Ads g;
    g.Run("set UserName 玩家");
    g.d().Round = 4;
    const std::string cloud = g.Run("savetext");
    g.d().Round = 2;
    g.Run("call Net.ReadFromCloud");
    g.Run("http 200 " + cloud);
    g.Run(accept ? "click CloudCompareImport" : "click CloudCompareCancel");
    EXPECT_FALSE(g.Shown("CloudCompareMenu"));
    EXPECT_EQ(g.d().Round, accept ? 4 : 2) << accept;
  }
}

TEST(CloudClient, ADamagedCloudSaveSaysSoAndOffersNoImport) {
  Ads g;
  g.Run("set UserName 玩家");
  g.d().Round = 4;
  std::string cloud = g.Run("savetext");
  // The replacement always differs from the old character, so the text is certain to be damaged.
  cloud[cloud.size() / 2] = cloud[cloud.size() / 2] == 'A' ? 'B' : 'A';  // fails its check
  g.d().Round = 2;
  g.Run("call Net.ReadFromCloud");
  g.Run("http 200 " + cloud);
  ASSERT_TRUE(g.Shown("CloudCompareMenu"));
  EXPECT_EQ(g.Text("CloudCompareCloud"), "云端：云端存档已损坏，无法读取");
  EXPECT_EQ(g.Text("CloudCompareVerdict"), "不会导入损坏的存档");
  EXPECT_FALSE(g.Shown("CloudCompareImport"));
  g.Run("call Net.ImportCloudSave");  // not even through the runner
  EXPECT_EQ(g.d().Round, 2);
}

TEST(CloudClient, RunnerComparesAGivenTextAndRefusesAnEmptyImportBox) {
  Ads g;
  // Without an argument the command falls back on the import box, which is still empty here.
  EXPECT_NE(g.Run("call Net.CloudCompare").find("\"error\""), std::string::npos);
  g.d().Round = 3;
  const std::string cloud = g.Run("savetext");
  g.d().Round = 1;
  const std::string compared = g.Run("call Net.CloudCompare " + cloud);
  EXPECT_NE(compared.find("\"verdict\":\"云端存档进度更靠前\""), std::string::npos) << compared;
  EXPECT_NE(compared.find("\"importable\":true"), std::string::npos) << compared;
  EXPECT_TRUE(g.Shown("CloudCompareMenu"));
  // An unreadable text is a normal result with importable false, not an error.
  const std::string broken = g.Run("call Net.CloudCompare 不是存档");
  EXPECT_NE(broken.find("\"importable\":false"), std::string::npos) << broken;
  EXPECT_NE(broken.find("云端存档已损坏"), std::string::npos) << broken;
}

// The kept uploads are listed on request, newest first; one of them loads into the comparison.
TEST(CloudClient, AnOlderCloudVersionLoadsIntoTheComparison) {
  Ads g;
  g.Run("set UserName 玩家");
  g.d().Round = 2;
  const std::string older = g.Run("savetext");
  g.d().Round = 1;
  g.Run("call Net.CloudCompare " + older);
  g.Run("click CloudVersionsButton");
  ASSERT_EQ(g.rp.http.pending.size(), 1u);
  EXPECT_EQ(g.rp.http.pending[0].url, "cloudsaveversions.php");
  // 1767225600 is 2026-01-01 00:00 UTC, 08:00 in China; a line it cannot read is left out.
  g.Run("http 200 \"3|1767225600|2048\\n2|1767229200|1\\nbroken\\n1|1767232800|3000\"");
  EXPECT_EQ(g.Text("CloudVersion1"), "版本3 · 2026-01-01 08:00 · 2KB");
  EXPECT_EQ(g.Text("CloudVersion2"), "版本2 · 2026-01-01 09:00 · 1KB");
  EXPECT_EQ(g.Text("CloudVersion3"), "版本1 · 2026-01-01 10:00 · 3KB");
  EXPECT_FALSE(g.Shown("CloudVersion4"));
  g.Run("click CloudVersion2");
  ASSERT_EQ(g.rp.http.pending.size(), 1u);
  // This refers into the pending request, so it must not be used after the next http command
  // removes that request.
  const auto& fields = g.rp.http.pending[0].fields;
  EXPECT_NE(
      std::find(fields.begin(), fields.end(), std::pair<std::string, std::string>("version", "2")),
      fields.end());
  g.Run("http 200 " + older);
  EXPECT_EQ(g.Text("CloudCompareVerdict"), "云端存档进度更靠前");
  EXPECT_NE(g.Text("CloudCompareCloud").find("第2周目"), std::string::npos);
  // Version 0 is refused with an error.
  EXPECT_NE(g.Run("call Net.ReadCloudVersion 0").find("\"error\""), std::string::npos);
}

}  // namespace
