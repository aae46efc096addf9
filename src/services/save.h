// The local save: the save file, export to the clipboard, import from the text field, the data
// reset, and the start panel's choice between Continue and New Game.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/controller_context.h"
#include "kit/main_port.h"
#include "kit/save_summary.h"
#include "platform/platform.h"
#include "presentation/help.h"
#include "presentation/set.h"
#include "scene/scene.h"
#include "state/game_data.h"

namespace services {

using ui::kNoNode;
using ui::NodeId;

class Save {
 public:
  Save(const core::ControllerContext& c, ui::Set& set);

  static constexpr const char* kSaveDir = "Save";
  static constexpr const char* kSavePath = "Save/SaveData.sav";
  // The save the latest save replaced, kept while it passed its check.
  static constexpr const char* kBackupPath = "Save/SaveData.bak";
  // Earlier saves: the automatic ring (rules/save_ring) and the copies taken before a rollback,
  // an import (a cloud read is imported through it) and a restore.
  static constexpr const char* kHistoryDir = "Save/History";
  enum class HistoryReason { kAuto, kRollback, kImport, kRestore };
  // Copies kept of each reason other than the ring's.
  static constexpr size_t kKeepPerReason = 5;
  static constexpr size_t kHistoryMax = 6 + 3 * kKeepPerReason;
  struct HistoryEntry {
    std::string name;  // file name in kHistoryDir
    int64_t time = 0;  // local seconds since 0001-01-01 when it was taken
    HistoryReason reason = HistoryReason::kAuto;
    bool read = false;                   // summary (or damage) known
    std::optional<SaveSummary> summary;  // nothing once read: the entry fails its check
  };

  core::GameData& gameData;
  core::MainPort& useMain;
  ui::Help& useHelp;
  ui::Set& UseSet;  // holds the build's version code VerCode

  NodeId ButtonNewGame = kNoNode, ButtonContinueGame = kNoNode;
  NodeId SaveTxt = kNoNode, SaveWayTxt = kNoNode, AllowMenu = kNoNode;
  NodeId CloudSaveReadButton = kNoNode;
  NodeId SaveMenu = kNoNode, ReSetDataMenu = kNoNode;  // the save panel and its reset confirmation
  // The history list: one row per possible entry, its text and restore button; the confirmation.
  std::array<NodeId, kHistoryMax> HistoryRow{}, HistoryTxt{}, HistoryRestore{};
  NodeId HistoryEmpty = kNoNode, RestoreMenu = kNoNode, RestoreTxt = kNoNode;
  // Set by the cloud client once its read button has an action; until then it stays hidden.
  bool CloudReadWired = false;

  enum class LoadResult {
    kMissing,   // no save file: the record is unchanged
    kLoaded,    // the file passed its check and was applied
    kRestored,  // the file failed its check; it was kept aside and the backup was applied
    kDamaged,   // the file failed its check and no good backup exists: New Game is offered
  };

  // Start-up: Continue when a save exists, else New Game and the first-start panel.
  void SaveCheck();
  bool SaveExists();
  // Saves the record as it is now; false when refused (newer version), not writable or the write
  // failed. The previous file stays loadable whatever happens. Where the host defers work out of
  // the frame (platform::TaskQueue), the text is made and written in a task of its own after the
  // frame and true means it is queued; a failure then reaches the player as any failed save
  // does. A later save before that task replaces the queued one.
  bool SaveGame();
  // Reads the save file into the record.
  LoadResult LoadGame();
  // Lowercase hexadecimal MD5 of the text's bytes.
  std::string MD5校验(std::string_view plainText);
  // Export: the save text to the clipboard, with the message naming its digest.
  void OutPutSave();
  // The save text for the cloud service; nothing is written. Empty when it cannot be written.
  std::string OutPutSaveCloud();
  // Import from the text field; on success the record is replaced, saved and the screen reloaded.
  void InPortSave();
  // Fills the save panel when it opens.
  void ShowSaveWay();
  // The confirmed data reset: the save is kept aside and removed, the record starts new and the
  // screen reloads to New Game. The history stays, so the reset can be undone from it.
  void ReSetData();

  // The history, newest first, each entry read and checked once.
  const std::vector<HistoryEntry>& SaveHistory();
  // Copies the current save into the history: the running game's record, or behind the start
  // panel the save file when it passes its check. False when nothing was written.
  bool TakeHistory(HistoryReason reason);
  // Replaces the record with history entry `index` (of SaveHistory) as an import does, after the
  // current save went into the history; refused (with a message) for a damaged or unknown entry.
  bool RestoreSave(size_t index);
  // The list in the save panel; AskRestore opens the confirmation for an entry.
  void ShowSaveHistory();
  void AskRestore(size_t index);
  void ConfirmRestore();
  static const char* ReasonText(HistoryReason reason);

 private:
  void Log(const std::string& line);
  // Renames a file to "Save/SaveData.<reason>-<local time>.sav"; the new path, or empty on failure.
  std::string KeepAside(const std::string& path, const std::string& reason);
  // Before the save file is replaced: a good one becomes the backup, a damaged one is kept aside.
  // False when a damaged file could not be kept aside (the save must not overwrite it then).
  bool ProtectPrevious();
  bool PassesCheck(const std::string& text);
  // The version refusal, then the version stamp; false when this record must not be saved.
  bool MayWrite();
  // The save written now, of `record` (the live record or the queued copy of it).
  bool WriteSave(const core::GameData& record);
  // The deferred task: writes the queued copy, if a save is still waiting.
  void WritePending();
  // A text to become the record: checked, not newer than this build, repaired when old; nothing
  // (the player told why: `refused` when the check fails) otherwise.
  std::optional<core::GameData> Admit(const std::string& text, const char* refused);
  // The import's second half: the current save into the history, the record replaced and saved,
  // the screen reloaded. The record is put back when the write fails.
  bool ReplaceRecord(core::GameData record, HistoryReason before, const char* failed);
  // A write that makes room by deleting the oldest history entries while the store is full
  // (never the save or its backup); `keep` is never deleted.
  platform::WriteResult WriteRoomy(const std::string& path, const std::string& content,
                                   const std::string& keep = "");
  bool DropOldestHistory(const std::string& keep);
  void ListHistory();
  bool AddHistory(HistoryReason reason, const std::string& text);
  void RemoveHistory(size_t index);
  // After a save: the ring's copy when its youngest bucket is due.
  void RingAfterSave(const std::string& text);
  int64_t NowSeconds() const;
  // Tells the player once that saving stopped working (what to do about it), and once that it works
  // again, however many auto-saves fail in between. Returns the save's result.
  bool SaveOutcome(bool saved, const char* failure);

  ui::Scene& scene_;
  platform::Platform& platform_;
  std::string lastWritten_;            // the text this session last wrote or loaded: known good
  bool saveFailing_ = false;           // the latest save failed and the player was told
  bool importing_ = false;             // an import reports its own write failure
  std::vector<HistoryEntry> history_;  // newest first
  bool historyListed_ = false;
  std::string restorePending_;  // the entry the confirmation is open for, by file name
  // The record as a deferred save found it, until its task writes it; dropped when a save written
  // at once, a reload or a reset supersedes it.
  std::optional<core::GameData> pending_;
  // The deferred task holds this weakly: a task outliving its screen does nothing.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace services
