#include "services/save.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "rules/save_text.h"
#include "test_game.h"

namespace {

using services::Save;
using testing_support::TestGame;

constexpr const char* kRefused = "校验失败，可能没复制全或者存档被修改";
constexpr const char* kNewer = "存档版本号大于当前版本，无法存档";

// A text as a quoted runner argument.
std::string Quoted(const std::string& text) { return game::DumpJson(game::Json(text)); }

std::string Popup(TestGame& g) {
  return g.s().scene.Visible(g.s().help.helpPanel) ? g.s().scene.Text(g.s().help.helpPanelTxt) : "";
}

bool Shown(TestGame& g, const char* path) { return g.s().scene.Shown(g.s().scene.Find(path)); }

// A game past the tutorial's second stage with a few distinct values, saved once.
void Played(TestGame& g) {
  g.Run("newgame");
  g.Script(
      "set GameStage 2\nset Raw[1] 12.5\nset UserName \"玩家 一\"\nset Yabou 77\nset AutoSet[20] "
      "0.25");
  g.Run("frame 1 5");  // the fifth second saves
  ASSERT_TRUE(g.s().save.SaveExists());
}

std::string Signed(TestGame& g, const std::string& json) {
  return json + "Check" + services::SaveDigest(json, g.digest);
}

std::string& SaveFile(TestGame& g) { return g.rp.files.files[Save::kSavePath]; }

TEST(SaveImport, AnExportedTextImportsUnchangedIntoAFreshProcess) {
  TestGame a;
  Played(a);
  a.Run("call Save.OutPutSave");
  const std::string text = a.rp.clipboard.text;
  EXPECT_EQ(text, a.s().save.OutPutSaveCloud());
  EXPECT_NE(Popup(a).find("注意文本结尾为Check" + text.substr(text.size() - 32) + "，"),
            std::string::npos);

  TestGame b;
  EXPECT_EQ(b.Run("click StartImportButton"), "");
  EXPECT_EQ(b.Run("edit SaveTxt " + Quoted(text)), "");
  b.Run("click InPortSaveButton");  // the panel's button: the screen reloads after the handler
  EXPECT_TRUE(core::Main::GameReLoad);
  EXPECT_TRUE(b.s().scene.Visible(b.main().StartMenu));
  EXPECT_TRUE(Shown(b, "ContinueButton"));
  EXPECT_FALSE(Shown(b, "NewGameButton"));
  EXPECT_EQ(b.s().save.OutPutSaveCloud(), text);
  EXPECT_EQ(SaveFile(b), text);
  // The player continues from the start panel with the imported game.
  b.Run("continue");
  EXPECT_FALSE(b.s().scene.Visible(b.main().StartMenu));
  EXPECT_EQ(b.d().UserName, "玩家 一");
  EXPECT_EQ(b.d().AutoSet[20], 0.25);
}

TEST(SaveImport, TextsSplitOverLinesImport) {
  TestGame a;
  Played(a);
  const std::string text = a.s().save.OutPutSaveCloud();
  for (const char* brk : {"\n", "\r\n", "\r"}) {
    std::string split;
    for (size_t i = 0; i < text.size(); i += 700) split += text.substr(i, 700) + brk;
    TestGame b;
    b.Run("loadtext " + Quoted(split));
    EXPECT_EQ(b.s().save.OutPutSaveCloud(), text) << Quoted(brk);
  }
}

TEST(SaveImport, RefusedTextsLeaveRecordAndFileUntouched) {
  TestGame a;
  Played(a);
  const std::string text = a.s().save.OutPutSaveCloud();
  const std::string j = std::string(services::SplitSaveText(text).json);

  std::string upper = text;
  for (size_t i = upper.size() - 32; i < upper.size(); ++i)
    upper[i] = static_cast<char>(toupper(upper[i]));
  std::string edited = text;
  edited[j.find("\"Yabou\":77") + 8] = '8';
  std::string newer = j;
  newer.replace(newer.find("\"VSCode\":21"), 11, "\"VSCode\":22");
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"one character of J changed", edited, kRefused},
      {"upper-cased digest", upper, kRefused},
      {"36 characters", text.substr(0, 36), kRefused},
      {"empty", "", kRefused},
      {"signed but not JSON", Signed(a, "{\"Raw\":[1,"), kRefused},
      {"signed, a member of the wrong type", Signed(a, R"({"GameStage":"3"})"), kRefused},
      {"signed, a number out of range", Signed(a, R"({"GameStage":4294967296})"), kRefused},
      {"written by a newer version", Signed(a, newer), kNewer},
      {"a version 2 save with negative time energy", Signed(a, R"({"VSCode":2,"LeaveBuff":-5})"),
       "该存档无法继承"},
  };
  for (const Case& c : cases) {
    a.Run("click HelpClose");  // the previous case's message
    a.Run("set Bit 5");        // something the text does not hold
    const core::GameData before = a.d();
    const std::string file = SaveFile(a);
    // A reload builds a new screen before freeing the old one, so the address shows it.
    const game::GameScreen* screen_before = &a.s();
    a.Run("loadtext " + Quoted(c.text));
    EXPECT_EQ(Popup(a), c.message) << c.what;
    EXPECT_TRUE(a.d() == before) << c.what;
    EXPECT_EQ(SaveFile(a), file) << c.what;
    EXPECT_FALSE(a.s().scene.Visible(a.main().StartMenu)) << c.what;  // no reload
    EXPECT_EQ(&a.s(), screen_before) << c.what;
  }
}

TEST(SaveImport, ClearsWhatTheTextLacksAndRepairsOldTexts) {
  TestGame g;
  Played(g);
  // Only two members: everything else ends up cleared, Round and Set3 included.
  g.Run("loadtext " + Quoted(Signed(g, R"({"GameStage":3,"VSCode":9})")));
  EXPECT_EQ(g.d().GameStage, 3);
  EXPECT_EQ(g.d().Round, 0);
  EXPECT_EQ(g.d().Set3, 0);
  EXPECT_EQ(g.d().Raw[1], 0);
  EXPECT_EQ(g.d().UserName, "");
  EXPECT_EQ(g.d().VSCode, 21);  // stamped by the save that follows the import
  // An old text gets the repair of an old save file before the stamp hides its age.
  g.Run("loadtext " + Quoted(Signed(g, R"({"VSCode":5,"Record":[0,0,7],"ADAll":9})")));
  EXPECT_EQ(g.d().Record[2], 7);
  EXPECT_EQ(g.d().Record[80], 0);
  EXPECT_EQ(g.d().ADAll, 9);
  g.Run("loadtext " + Quoted(Signed(g, R"({"VSCode":2,"ADAll":9,"LeaveBuff":0})")));
  EXPECT_EQ(g.d().ADAll, 0);
  EXPECT_EQ(g.d().VSCode, 21);
}

TEST(SaveImport, AFailedWriteUndoesTheImport) {
  TestGame a;
  Played(a);
  const std::string text = a.s().save.OutPutSaveCloud();
  TestGame b;
  b.rp.files.fail_writes = true;
  const core::GameData before = b.d();
  b.Run("loadtext " + Quoted(text));
  EXPECT_EQ(Popup(b), "存档写入失败，导入未完成");
  EXPECT_TRUE(b.d() == before);
  EXPECT_FALSE(b.s().save.SaveExists());
}

TEST(SaveGame, NewerRecordsAreNeverSaved) {
  struct Case {
    int vscode;
    bool saved;
  };
  for (const Case c : {Case{22, false}, Case{21, true}, Case{0, true}, Case{-5, true}}) {
    TestGame g;
    g.Run("newgame");
    g.d().VSCode = c.vscode;
    EXPECT_EQ(g.Run("call Save.SaveGame"), c.saved ? "true" : "false") << c.vscode;
    EXPECT_EQ(g.s().save.SaveExists(), c.saved) << c.vscode;
    EXPECT_EQ(g.d().VSCode, c.saved ? 21 : 22) << c.vscode;
    EXPECT_EQ(Popup(g) == kNewer, !c.saved) << c.vscode;
  }
  // The auto-save is refused the same way and the game goes on.
  TestGame g;
  g.Run("newgame");
  g.Script("set GameStage 2\nset VSCode 22\nframe 1 5");
  EXPECT_FALSE(g.s().save.SaveExists());
  EXPECT_EQ(Popup(g), kNewer);
  EXPECT_EQ(g.d().PlayTime, 5);
}

TEST(SaveGame, NonFiniteNumbersKeepThePreviousSave) {
  TestGame g;
  Played(g);
  const std::string file = SaveFile(g);
  g.d().Material[4] = std::numeric_limits<double>::infinity();
  EXPECT_EQ(g.Run("call Save.SaveGame"), "false");
  EXPECT_EQ(SaveFile(g), file);
  EXPECT_EQ(g.rp.log.lines.back(), "存档数据无效，未保存：Material[4]");
  g.Run("click HelpClose");  // the failed save's notice
  g.Run("call Save.OutPutSave");
  EXPECT_EQ(Popup(g), "存档数据中有无效的数值，无法导出");
  EXPECT_EQ(g.Run("savetext"), "\"\"");
}

TEST(SaveGame, AFailedWriteLeavesThePreviousSaveLoadable) {
  // Writes that fail from the first (the backup) and from the second (the save itself) on.
  for (int writes_left : {0, 1}) {
    TestGame g;
    Played(g);
    const std::string good = SaveFile(g);
    g.Run("set Yabou 999");
    g.rp.files.writes_left = writes_left;
    EXPECT_EQ(g.Run("call Save.SaveGame"), "false");
    EXPECT_EQ(SaveFile(g), good);
    g.rp.files.writes_left = -1;
    g.Run("restart");
    g.Run("continue");
    EXPECT_EQ(g.d().Yabou, 77) << writes_left;
    EXPECT_FALSE(g.s().scene.Visible(g.main().StartMenu));
  }
}

TEST(SaveGame, TheDiskStoreKeepsTheOldFileWhenAWriteFailsHalfway) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("idleship-save-test-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  native::DiskFileStore files(dir.string());
  ASSERT_TRUE(files.CreateDirectory("Save"));
  const std::string old_text(3000, 'a');
  ASSERT_TRUE(files.Replace("Save/SaveData.sav", old_text));
  // A file size limit makes write() fail part of the way through the new content.
  struct rlimit before;
  getrlimit(RLIMIT_FSIZE, &before);
  struct rlimit small = before;
  small.rlim_cur = 4096;
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = files.Replace("Save/SaveData.sav", std::string(10000, 'b'));
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(written);
  EXPECT_EQ(files.Read("Save/SaveData.sav").value_or(""), old_text);
  EXPECT_FALSE(std::filesystem::exists(dir / "Save/SaveData.sav.tmp"));
  // Rename never replaces a file, Remove of a missing file succeeds.
  ASSERT_TRUE(files.Replace("Save/other", "x"));
  EXPECT_FALSE(files.Rename("Save/other", "Save/SaveData.sav"));
  EXPECT_TRUE(files.Rename("Save/other", "Save/moved"));
  EXPECT_FALSE(files.Exists("Save/other"));
  EXPECT_TRUE(files.Remove("Save/moved"));
  EXPECT_TRUE(files.Remove("Save/moved"));
  std::filesystem::remove_all(dir);
}

// Records each directory flush and what the save file held at that moment.
class WatchedDiskStore : public native::DiskFileStore {
 public:
  using DiskFileStore::DiskFileStore;
  bool sync_result = true;
  std::vector<std::pair<std::string, std::string>> syncs;  // directory, save file content

 protected:
  bool SyncDirectory(const std::string& dir) override {
    syncs.emplace_back(dir, Read("Save/SaveData.sav").value_or("(none)"));
    return DiskFileStore::SyncDirectory(dir) && sync_result;
  }
};

TEST(SaveGame, TheDiskStoreFlushesTheDirectoryAfterTheRename) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("idleship-sync-test-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  WatchedDiskStore files(dir.string());
  ASSERT_TRUE(files.CreateDirectory("Save"));
  ASSERT_TRUE(files.Replace("Save/SaveData.sav", "new"));
  ASSERT_EQ(files.syncs.size(), 1u);
  EXPECT_EQ(std::filesystem::path(files.syncs[0].first), dir / "Save");
  EXPECT_EQ(files.syncs[0].second, "new");  // after the rename, not before
  // A save whose rename may not have reached the disk is not reported done.
  files.sync_result = false;
  EXPECT_FALSE(files.Replace("Save/SaveData.sav", "newer"));
  std::filesystem::remove_all(dir);
}

TEST(SaveGame, OpeningTheDiskStoreRemovesTemporariesAKillLeft) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("idleship-stale-test-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Save");
  const char* stale[] = {"SaveData.sav.tmp", "SaveData.bak.tmp"};
  const char* kept[] = {"SaveData.sav", "SaveData.bak", "SaveData.damaged-20260101-000000.sav",
                        "notes.tmp", "SaveData.tmp.txt"};
  for (const char* name : stale) std::ofstream(dir / "Save" / name) << "half a save";
  for (const char* name : kept) std::ofstream(dir / "Save" / name) << "keep";
  std::filesystem::create_directory(dir / "Save" / "SaveData.dir.tmp");  // not a file: left
  native::DiskFileStore files(dir.string());
  for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(dir / "Save" / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(dir / "Save" / name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Save" / "SaveData.dir.tmp"));
  EXPECT_EQ(files.Read("Save/SaveData.sav").value_or(""), "keep");
  std::filesystem::remove_all(dir);
  // A data directory that does not exist yet is no error.
  native::DiskFileStore fresh((dir / "missing").string());
  EXPECT_FALSE(fresh.Exists("Save"));
}

TEST(SaveGame, KeepsTheGoodSaveAsBackupAndADamagedOneAside) {
  TestGame g;
  Played(g);
  const std::string first = SaveFile(g);
  EXPECT_EQ(g.rp.files.files.count(Save::kBackupPath), 0u);  // nothing was replaced yet
  g.Run("frame 1 5");
  EXPECT_EQ(g.rp.files.files[Save::kBackupPath], first);
  // A file damaged behind the game's back is kept aside before the next save replaces it.
  SaveFile(g) = first.substr(0, first.size() - 1) + "0";
  const std::string damaged = SaveFile(g);
  const std::string backup = g.rp.files.files[Save::kBackupPath];
  g.rp.clock.SetLocalSeconds(63902914530);  // 2026-01-02 01:35:30
  g.Run("call Save.SaveGame");
  EXPECT_EQ(g.rp.files.files["Save/SaveData.damaged-20260102-013530.sav"], damaged);
  EXPECT_EQ(g.rp.files.files[Save::kBackupPath], backup);  // the damaged file is no backup
  EXPECT_EQ(SaveFile(g), g.s().save.OutPutSaveCloud());
  // A second one in the same second gets its own name.
  SaveFile(g) = "broken";
  g.Run("call Save.SaveGame");
  EXPECT_EQ(g.rp.files.files["Save/SaveData.damaged-20260102-013530-2.sav"], "broken");
  // When the damaged file cannot be kept aside, it is not overwritten either.
  SaveFile(g) = "broken again";
  g.rp.files.fail_writes = true;
  EXPECT_EQ(g.Run("call Save.SaveGame"), "false");
  EXPECT_EQ(SaveFile(g), "broken again");
}

TEST(SaveContinue, ADamagedSaveFallsBackToTheBackup) {
  TestGame g;
  Played(g);
  g.Run("set Yabou 78");
  g.Run("frame 1 5");  // the backup holds Yabou 77, the file 78
  SaveFile(g).insert(10, "x");
  g.Run("restart");
  g.Run("continue");
  EXPECT_EQ(g.d().Yabou, 77);
  EXPECT_FALSE(g.s().scene.Visible(g.main().StartMenu));
  EXPECT_NE(Popup(g).find("存档文件校验失败，已另存为memory:/Save/SaveData.damaged-"),
            std::string::npos);
  EXPECT_NE(Popup(g).find("\n已从备份存档恢复"), std::string::npos);
  // The backup took the file's place: a restart continues without any message.
  EXPECT_EQ(SaveFile(g), g.rp.files.files[Save::kBackupPath]);
  g.Run("restart");
  g.Run("continue");
  EXPECT_EQ(g.d().Yabou, 77);
}

TEST(SaveGame, AFailingSaveTellsThePlayerOnceAndAgainWhenItWorks) {
  TestGame g;
  Played(g);
  const std::string good = SaveFile(g);
  g.rp.files.fail_writes = true;
  g.Run("frame 1 5");  // an auto-save fails
  const std::string failed = Popup(g);
  EXPECT_NE(failed.find("存档失败"), std::string::npos) << failed;
  EXPECT_NE(failed.find("存储空间"), std::string::npos) << failed;
  EXPECT_NE(failed.find("导出存档文本"), std::string::npos) << failed;
  g.Run("click HelpClose");
  g.Run("frame 1 20");  // four more fail: nothing new to tell
  EXPECT_EQ(Popup(g), "");
  EXPECT_EQ(SaveFile(g), good);
  g.rp.files.fail_writes = false;
  g.Run("frame 1 5");
  EXPECT_EQ(Popup(g), "存档已恢复正常，游戏进度已保存");
  EXPECT_NE(SaveFile(g), good);
  g.Run("click HelpClose");
  g.Run("frame 1 10");
  EXPECT_EQ(Popup(g), "");
  // A number JSON cannot hold: said once too, and the previous save stays.
  g.d().Raw[2] = std::nan("");
  g.Run("frame 1 10");
  EXPECT_NE(Popup(g).find("无效的数值"), std::string::npos) << Popup(g);
}

TEST(SaveContinue, ADamagedSaveWithoutBackupOffersANewStart) {
  TestGame g;
  Played(g);
  SaveFile(g) = "not a save";
  g.Run("restart");
  const core::GameData before = g.d();
  g.Run("continue");
  EXPECT_NE(Popup(g).find("\n没有可用的备份存档，可以开始新游戏或导入存档文本"), std::string::npos);
  EXPECT_TRUE(g.d() == before);
  EXPECT_TRUE(g.s().scene.Visible(g.main().StartMenu));
  EXPECT_FALSE(Shown(g, "ContinueButton"));
  EXPECT_TRUE(Shown(g, "StartImportButton"));
  EXPECT_FALSE(g.s().save.SaveExists());
  int aside = 0;
  for (const auto& [path, content] : g.rp.files.files) {
    if (path.rfind("Save/SaveData.damaged-", 0) == 0 && content == "not a save") ++aside;
  }
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(g.Run("newgame"), "");
  EXPECT_FALSE(g.s().scene.Visible(g.main().StartMenu));
}

TEST(SaveContinue, ReappliesKeepAwakeAndPaysTheTimeAway) {
  TestGame g;
  Played(g);
  g.Run("set Set1 1");
  g.Run("call Save.SaveGame");
  const int64_t left = g.d().LeaveTime;
  g.Run("restart");
  EXPECT_FALSE(g.rp.screen.keep_awake);
  g.rp.clock.SetLocalSeconds(left + 100);
  g.Run("continue");
  EXPECT_TRUE(g.rp.screen.keep_awake);
  EXPECT_EQ(Popup(g), "你离开了100秒，获得了100时刻的生产");
}

TEST(SaveStart, StartPanelAndFirstStart) {
  TestGame g;
  EXPECT_TRUE(Shown(g, "NewGameButton"));
  EXPECT_FALSE(Shown(g, "ContinueButton"));
  EXPECT_TRUE(Shown(g, "AllowMenu"));
  g.Run("click AllowImport");
  EXPECT_FALSE(Shown(g, "AllowMenu"));
  EXPECT_TRUE(Shown(g, "SaveMenu"));
  EXPECT_EQ(g.s().scene.Text(g.s().save.SaveWayTxt), "存档路径：memory:/Save/SaveData.sav");
  EXPECT_FALSE(Shown(g, "CloudSaveReadButton"));
  Played(g);
  g.Run("restart");
  EXPECT_FALSE(Shown(g, "NewGameButton"));
  EXPECT_TRUE(Shown(g, "ContinueButton"));
  EXPECT_FALSE(Shown(g, "AllowMenu"));
}

TEST(SaveReset, StartsTheGameNewForReal) {
  TestGame g;
  Played(g);
  g.Run("frame 1 5");  // a backup exists now
  const std::string last = SaveFile(g);
  g.Run("click SaveButton");
  g.Run("click ReSetDataButton");
  EXPECT_TRUE(Shown(g, "ReSetDataMenu"));
  g.Run("click ReSetDataCancel");
  EXPECT_TRUE(g.s().save.SaveExists());
  g.Run("click ReSetDataButton");
  g.Run("click ReSetDataOK");
  EXPECT_TRUE(g.d() == core::GameData{});
  EXPECT_FALSE(g.s().save.SaveExists());
  EXPECT_EQ(g.rp.files.files.count(Save::kBackupPath), 0u);
  bool kept = false;
  for (const auto& [path, content] : g.rp.files.files) {
    kept |= path.rfind("Save/SaveData.reset-", 0) == 0 && content == last;
  }
  EXPECT_TRUE(kept);
  EXPECT_TRUE(g.s().scene.Visible(g.main().StartMenu));
  EXPECT_TRUE(Shown(g, "NewGameButton"));
  EXPECT_FALSE(Shown(g, "ContinueButton"));
  g.Run("newgame");
  EXPECT_EQ(g.d().Round, 1);
}

}  // namespace
