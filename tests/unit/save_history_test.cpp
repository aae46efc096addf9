// The save history: the ring's spaced ages, the copies before a rollback, an import and a restore,
// restoring from the list, a full store and damaged entries; and the save's one store call.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "native_platform.h"
#include "rules/save_ring.h"
#include "services/save.h"
#include "test_game.h"

namespace {

using core::kSaveRingAges;
using services::Save;
using testing_support::TestGame;

TEST(SaveRing, KeepsTheSpacedAgesThroughAWeekOfSavesEveryFiveSeconds) {
  std::vector<int64_t> ring;
  int takes = 0;
  const int64_t start = 1'000'000;
  for (int64_t now = start; now <= start + kSaveRingAges.back() + 86400; now += 5) {
    const core::SaveRingPlan plan = core::PlanSaveRing(ring, now);
    ASSERT_LE(plan.drop.size(), 1u) << now;
    if (plan.take) {
      ++takes;
      std::vector<int64_t> kept;
      for (size_t i = 0; i < ring.size(); ++i) {
        if (std::find(plan.drop.begin(), plan.drop.end(), i) == plan.drop.end()) {
          kept.push_back(ring[i]);
        }
      }
      ring = kept;
      ring.push_back(now);
    } else {
      ASSERT_TRUE(plan.drop.empty()) << now;  // nothing is touched between the takes
    }
    std::vector<int64_t> ages;
    for (int64_t t : ring) ages.push_back(now - t);
    std::sort(ages.begin(), ages.end());
    ASSERT_LE(ages.size(), kSaveRingAges.size()) << now;
    const int64_t ran = now - start;
    for (size_t k = 0; k < kSaveRingAges.size(); ++k) {
      if (k < ages.size()) {
        ASSERT_LE(ages[k], kSaveRingAges[k]) << "bucket " << k << " at " << ran;
      }
      if (ran < kSaveRingAges[k]) continue;
      // Once the game has run a bucket's span, the bucket holds a copy older than most of the
      // bucket below's span.
      ASSERT_GT(ages.size(), k) << "bucket " << k << " at " << ran;
      if (k > 0) {
        ASSERT_GE(ages[k] * 10, kSaveRingAges[k - 1] * 9) << "bucket " << k << " at " << ran;
      }
    }
  }
  // One copy a minute, never more: 8 days of saves every 5 s wrote 11521 files, not 138241.
  EXPECT_EQ(takes, (kSaveRingAges.back() + 86400) / 60 + 1);
}

TEST(SaveRing, AfterABreakTheOldCopiesMoveUpInsteadOfVanishing) {
  std::vector<int64_t> ring = {0, 60, 600, 3300, 19500, 84300};  // ages seen in steady play
  const int64_t now = 84300 + 2 * 86400;                         // two days later
  const core::SaveRingPlan plan = core::PlanSaveRing(ring, now);
  EXPECT_TRUE(plan.take);
  ASSERT_EQ(plan.drop.size(), 1u);
  // Every copy moves up a bucket but the day bucket's: the week bucket's is not due yet and stays.
  EXPECT_EQ(ring[plan.drop[0]], 60);
  // A clock set back never counts an entry as due, so nothing is written or deleted.
  EXPECT_FALSE(core::PlanSaveRing(ring, 80000).take);
  // More entries than buckets (put there by hand): the oldest go.
  std::vector<int64_t> many = {1, 2, 3, 4, 5, 6, 7, 8};
  const core::SaveRingPlan trimmed = core::PlanSaveRing(many, 8);
  EXPECT_FALSE(trimmed.take);
  EXPECT_EQ(trimmed.drop, (std::vector<size_t>{1, 0}));
}

std::string& SaveFile(TestGame& g) { return g.rp.files.files[Save::kSavePath]; }

std::string Popup(TestGame& g) {
  return g.s().scene.Visible(g.s().help.helpPanel) ? g.s().scene.Text(g.s().help.helpPanelTxt) : "";
}

// A running game at stage 2 with its first save made (and the ring's first copy).
void Played(TestGame& g) {
  g.Run("newgame");
  g.Script("set GameStage 2\nset Yabou 77\nframe 1 5");
  ASSERT_TRUE(g.s().save.SaveExists());
}

// Saves once more, the wall clock moved on by `seconds` first.
void SaveLater(TestGame& g, int64_t seconds) {
  g.rp.clock.AdvanceSeconds(static_cast<double>(seconds));
  ASSERT_EQ(g.Run("call Save.SaveGame"), "true");
}

size_t Index(TestGame& g, const char* reason) {
  const auto& h = g.s().save.SaveHistory();
  for (size_t i = 0; i < h.size(); ++i) {
    if (std::string(Save::ReasonText(h[i].reason)) == reason) return i;
  }
  return h.size();
}

TEST(SaveHistory, AnAutoSaveIsOneStoreCallAndTheRingWritesOnlyWhenDue) {
  TestGame g;
  Played(g);
  ASSERT_EQ(g.s().save.SaveHistory().size(), 1u);  // the first save's copy
  int before = g.rp.files.calls;
  g.Run("frame 1 5");  // the next auto-save, five seconds later: no bucket is due
  EXPECT_EQ(g.rp.files.calls - before, 1);
  EXPECT_FALSE(g.rp.files.files[Save::kBackupPath].empty());
  EXPECT_EQ(g.s().save.SaveHistory().size(), 1u);
  // A minute on, the youngest bucket is due: one more write for its copy.
  g.rp.clock.AdvanceSeconds(60);
  before = g.rp.files.calls;
  g.Run("frame 1 5");
  EXPECT_EQ(g.rp.files.calls - before, 2);
  ASSERT_EQ(g.s().save.SaveHistory().size(), 2u);
  EXPECT_EQ(
      g.rp.files.files[std::string(Save::kHistoryDir) + "/" + g.s().save.SaveHistory()[0].name],
      SaveFile(g));
  // A file changed behind the game's back is looked at again (and kept aside when damaged).
  SaveFile(g) += "x";
  g.Run("frame 1 5");
  EXPECT_EQ(SaveFile(g), g.s().save.OutPutSaveCloud());
}

TEST(SaveHistory, ARestoreFromTheListIsUndoableByteForByte) {
  TestGame g;
  Played(g);
  const std::string early = SaveFile(g);  // the ring's first copy holds this
  g.Script("set Yabou 1234\nset Round 3");
  SaveLater(g, 30);
  const std::string now = g.s().save.OutPutSaveCloud();

  // The panel lists the copy; its restore button asks first.
  g.Run("click SaveButton");
  const size_t first = Index(g, "自动");
  ASSERT_EQ(first, 0u);
  EXPECT_NE(g.s().scene.Text(g.s().save.HistoryTxt[0]).find("自动 · 2026-01-01 00:00 · 第1周目"),
            std::string::npos)
      << g.s().scene.Text(g.s().save.HistoryTxt[0]);
  g.Run("click SaveHistoryRestore1");
  EXPECT_TRUE(g.s().scene.Shown(g.s().save.RestoreMenu));
  g.Run("click RestoreSaveCancel");
  EXPECT_EQ(g.d().Yabou, 1234);
  g.Run("click SaveHistoryRestore1");
  g.Run("click RestoreSaveOK");
  // As after an import: the record replaced and saved, the screen back at the start panel.
  EXPECT_TRUE(g.s().scene.Visible(g.main().StartMenu));
  EXPECT_EQ(g.d().Yabou, 77);
  EXPECT_EQ(SaveFile(g), early);

  // The state before the restore went into the history: restoring it undoes the restore.
  const size_t undo = Index(g, "恢复前");
  ASSERT_LT(undo, g.s().save.SaveHistory().size());
  EXPECT_EQ(g.s().save.SaveHistory()[undo].summary->Yabou, 1234);
  EXPECT_EQ(g.Run("call Save.RestoreSave " + std::to_string(undo + 1)), "true");
  EXPECT_EQ(g.s().save.OutPutSaveCloud(), now);
  EXPECT_EQ(SaveFile(g), now);
  g.Run("continue");
  EXPECT_EQ(g.d().Round, 3);
}

TEST(SaveHistory, RollbacksAndImportsTakeACopyFirstAndTheNewestFiveOfEachStay) {
  TestGame g;
  Played(g);
  const std::string text = g.s().save.OutPutSaveCloud();
  for (int i = 0; i < 7; ++i) {
    g.rp.clock.AdvanceSeconds(1);
    g.Run("call ReStart.DoReStart");
  }
  const auto& h = g.s().save.SaveHistory();
  const auto count = [&](Save::HistoryReason r) {
    return std::count_if(h.begin(), h.end(),
                         [r](const Save::HistoryEntry& e) { return e.reason == r; });
  };
  EXPECT_EQ(count(Save::HistoryReason::kRollback), 5);
  // The newest copy holds the run the last rollback ended.
  EXPECT_EQ(h[Index(g, "回滚前")].summary->Round, 7);
  g.Run("loadtext " + game::DumpJson(game::Json(text)));
  EXPECT_EQ(g.s().save.SaveHistory()[Index(g, "导入前")].summary->Round, 8);
  // A refused text takes no copy.
  const size_t entries = g.s().save.SaveHistory().size();
  g.Run("loadtext broken");
  EXPECT_EQ(g.s().save.SaveHistory().size(), entries);
}

TEST(SaveHistory, AFullStoreDropsTheOldestHistoryNeverTheSaveOrItsBackup) {
  TestGame g;
  Played(g);
  for (int i = 0; i < 5; ++i) SaveLater(g, 700);
  const auto names = [&] {
    std::vector<std::string> n;
    for (const auto& e : g.s().save.SaveHistory()) n.push_back(e.name);
    return n;
  };
  const std::vector<std::string> full = names();
  ASSERT_GE(full.size(), 3u);
  // Room for what is there now and a little more: a save that grows needs history's space.
  g.rp.files.capacity = g.rp.files.Used() + 100;
  const std::string previous = SaveFile(g);
  g.d().UserName = std::string(3000, 'a');
  SaveLater(g, 1);
  EXPECT_EQ(SaveFile(g), g.s().save.OutPutSaveCloud());
  EXPECT_EQ(g.rp.files.files[Save::kBackupPath], previous);
  const std::vector<std::string> left = names();
  ASSERT_LT(left.size(), full.size());
  // The newest stay, the oldest went.
  EXPECT_TRUE(std::equal(left.begin(), left.end(), full.begin())) << left.size();
  EXPECT_LE(g.rp.files.Used(), g.rp.files.capacity);
  // With no history left to give, the save fails and the previous one stays as it was.
  const std::string kept = SaveFile(g);
  g.rp.files.capacity = kept.size() + g.rp.files.files[Save::kBackupPath].size() + 1000;
  g.d().UserName = std::string(9000, 'b');
  g.rp.clock.AdvanceSeconds(1);
  EXPECT_EQ(g.Run("call Save.SaveGame"), "false");
  EXPECT_TRUE(g.s().save.SaveHistory().empty());
  EXPECT_EQ(SaveFile(g), kept);
}

TEST(SaveHistory, ADamagedEntryIsListedAsSuchAndNeverRestored) {
  TestGame g;
  Played(g);
  SaveLater(g, 90);
  const auto& h = g.s().save.SaveHistory();
  ASSERT_EQ(h.size(), 2u);
  g.rp.files.files[std::string(Save::kHistoryDir) + "/" + h[1].name].insert(20, "x");
  g.Run("restart");  // a new process reads the entries afresh
  g.Run("continue");
  g.Run("click SaveButton");
  const Save& save = g.s().save;
  EXPECT_NE(g.s().scene.Text(save.HistoryTxt[1]).find("已损坏"), std::string::npos);
  EXPECT_FALSE(g.s().scene.Get(save.HistoryRestore[1]).interactable);
  EXPECT_TRUE(g.s().scene.Get(save.HistoryRestore[0]).interactable);
  const std::string file = SaveFile(g);
  const core::GameData before = g.d();
  EXPECT_EQ(g.Run("call Save.RestoreSave 2"), "false");
  EXPECT_EQ(Popup(g), "该存档历史已损坏，无法恢复");
  EXPECT_TRUE(g.d() == before);
  EXPECT_EQ(SaveFile(g), file);
  // Bad arguments are error lines.
  for (const char* bad : {"call Save.RestoreSave 3", "call Save.RestoreSave 0",
                          "call Save.RestoreSave x", "call Save.RestoreSave"}) {
    EXPECT_EQ(g.Run(bad).rfind("{\"error\":", 0), 0u) << bad;
  }
  const std::string listed = g.Run("call Save.SaveHistory");
  EXPECT_NE(listed.find("\"damaged\":true"), std::string::npos) << listed;
  EXPECT_NE(listed.find("\"reason\":\"自动\""), std::string::npos) << listed;
}

TEST(SaveHistory, TheDiskStoreSwapsInTheBackupListsAndCleansUp) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("idleship-history-test-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Save/History");
  std::ofstream(dir / "Save/History/20260101-000000-auto.sav.tmp") << "cut off";
  native::DiskFileStore files(dir.string());
  EXPECT_FALSE(std::filesystem::exists(dir / "Save/History/20260101-000000-auto.sav.tmp"));
  ASSERT_TRUE(files.Replace("Save/SaveData.sav", "old"));
  using platform::WriteResult;
  // Not what the caller last wrote: nothing is written.
  EXPECT_EQ(files.ReplaceWithBackup("Save/SaveData.sav", "Save/SaveData.bak", "new", "other"),
            WriteResult::kChanged);
  EXPECT_EQ(files.Read("Save/SaveData.sav"), "old");
  EXPECT_FALSE(files.Exists("Save/SaveData.bak"));
  EXPECT_EQ(files.ReplaceWithBackup("Save/SaveData.sav", "Save/SaveData.bak", "new", "old"),
            WriteResult::kDone);
  EXPECT_EQ(files.Read("Save/SaveData.sav"), "new");
  EXPECT_EQ(files.Read("Save/SaveData.bak"), "old");
  // The backup is a file of its own: the next writes of the save leave it as it was.
  ASSERT_TRUE(files.Replace("Save/SaveData.sav", "newer"));
  EXPECT_EQ(files.Read("Save/SaveData.bak"), "old");
  EXPECT_EQ(files.ReplaceWithBackup("Save/SaveData.sav", "Save/SaveData.bak", "3", "newer"),
            WriteResult::kDone);
  EXPECT_EQ(files.Read("Save/SaveData.bak"), "newer");
  EXPECT_EQ(files.List("Save"), (std::vector<std::string>{"SaveData.bak", "SaveData.sav"}));
  // Files only, no temporaries, sorted; a missing directory lists nothing.
  ASSERT_TRUE(files.Replace("Save/History/b.sav", "2"));
  ASSERT_TRUE(files.Replace("Save/History/a.sav", "1"));
  std::ofstream(dir / "Save/History/c.sav.tmp") << "x";
  std::filesystem::create_directory(dir / "Save/History/d");
  EXPECT_EQ(files.List("Save/History"), (std::vector<std::string>{"a.sav", "b.sav"}));
  EXPECT_TRUE(files.List("Save/Missing").empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
