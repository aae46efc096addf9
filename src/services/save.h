// The local save: the save file, export to the clipboard, import from the text field, the data
// reset, and the start panel's choice between Continue and New Game.
#pragma once
#include <string>

#include "kit/controller_context.h"
#include "kit/main_port.h"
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

  core::GameData& gameData;
  core::MainPort& useMain;
  ui::Help& useHelp;
  ui::Set& UseSet;  // holds the build's version code VerCode

  NodeId ButtonNewGame = kNoNode, ButtonContinueGame = kNoNode;
  NodeId SaveTxt = kNoNode, SaveWayTxt = kNoNode, AllowMenu = kNoNode;
  NodeId CloudSaveReadButton = kNoNode;
  NodeId SaveMenu = kNoNode, ReSetDataMenu = kNoNode;  // the save panel and its reset confirmation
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
  // Writes the save file; false when refused (newer version), not writable or the write failed.
  // The previous file stays loadable whatever happens.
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
  // screen reloads to New Game.
  void ReSetData();

 private:
  void Log(const std::string& line);
  // Renames a file to "Save/SaveData.<reason>-<local time>.sav"; the new path, or empty on failure.
  std::string KeepAside(const std::string& path, const std::string& reason);
  // Before the save file is replaced: a good one becomes the backup, a damaged one is kept aside.
  // False when a damaged file could not be kept aside (the save must not overwrite it then).
  bool ProtectPrevious();
  bool PassesCheck(const std::string& text);
  // Tells the player once that saving stopped working (what to do about it), and once that it works
  // again, however many auto-saves fail in between. Returns the save's result.
  bool SaveOutcome(bool saved, const char* failure);

  ui::Scene& scene_;
  platform::Platform& platform_;
  std::string lastWritten_;   // the text this session last wrote or loaded: known good
  bool saveFailing_ = false;  // the latest save failed and the player was told
  bool importing_ = false;    // an import reports its own write failure
};

}  // namespace services
