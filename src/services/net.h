// The cloud client: login and login check, using an ad-free count, the daily cloud upload and the
// cloud read, with the login page and the network message panel.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "kit/controller_context.h"
#include "kit/save_summary.h"
#include "platform/platform.h"
#include "presentation/help.h"
#include "scene/scene.h"
#include "scene/ui_table.h"
#include "state/game_data.h"

namespace services {

class Save;
class ADbuff;

// The local record beside a cloud save text, as the comparison panel shows them.
struct CloudComparison {
  std::string local;    // SummaryLine of the running record
  std::string cloud;    // SummaryLine of the cloud text, or why it cannot be read
  std::string verdict;  // which is further along; for a damaged text, that nothing is imported
  bool importable = false;
};

class Net {
 public:
  // serviceBase: the address that holds the four scripts, ending in "/" (empty: relative to the
  // page the game was loaded from).
  Net(const core::ControllerContext& c, std::string serviceBase)
      : gameData(c.data),
        useHelp(c.help),
        useUI(c.ui),
        scene_(c.scene),
        platform_(c.platform),
        base_(std::move(serviceBase)) {}

  core::GameData& gameData;
  ui::Help& useHelp;
  ui::UI& useUI;
  Save* useSave = nullptr;
  ADbuff* useADbuff = nullptr;

  std::string ANDROID_ID;
  bool Login = false;
  int VIPtimes = 0;
  int NewsID = 0;

  ui::NodeId LoginT = ui::kNoNode, LoginF = ui::kNoNode, NameGrid = ui::kNoNode,
             NameTxt = ui::kNoNode, IDTxt = ui::kNoNode, LoginMSG = ui::kNoNode,
             CloudSaveDate = ui::kNoNode, CloudSaveSW = ui::kNoNode, NethelpPanel = ui::kNoNode,
             NethelpPanelTxt = ui::kNoNode, LoginMenu = ui::kNoNode;
  // The comparison shown after a cloud read, before anything is imported.
  ui::NodeId CloudCompareMenu = ui::kNoNode, CloudCompareLocal = ui::kNoNode,
             CloudCompareCloud = ui::kNoNode, CloudCompareVerdict = ui::kNoNode,
             CloudCompareImport = ui::kNoNode, CloudVersionsButton = ui::kNoNode;
  // The kept cloud uploads, newest first, one button each (hidden beyond those listed).
  static constexpr int kCloudVersionRows = 10;
  std::array<ui::NodeId, kCloudVersionRows> CloudVersionButtons{};
  std::array<int, kCloudVersionRows> CloudVersionNumbers{};

  void CheckLogin();
  void Do登录();
  void Do登录检查();
  void Do消耗次数();
  void 退出登录();
  void 复制设备号();
  void CloudSaveSWSet();
  void SaveToCloud();
  void ReadFromCloud();
  void GetHelpNet(const std::string& text);

  // Local against a cloud text: the two summaries and which is further along.
  CloudComparison CompareWithCloud(const std::string& cloudText) const;
  // Opens the comparison panel for a cloud text (already in the import box).
  void ShowCloudCompare(const std::string& cloudText);
  // "导入云存档": the import button's import of the box's text, then the panel closes.
  void ImportCloudSave();
  void CloseCloudCompare();
  // "历史版本": asks the service for the kept uploads and lists them in the panel.
  void ListCloudVersions();
  // One kept upload into the import box and the comparison, as the cloud read does.
  void ReadCloudVersion(int number);

  // The request sequences.
  void 登录();
  void 登录检查();
  void 消耗次数();
  void SendSaveRequest(const std::string& user, const std::string& text);
  void GetSaveData(const std::string& user, const std::string& id);

 private:
  // Reads " 登录成功" + separator + count; the head, and the count when one follows.
  void ReadLoginReply(const std::string& reply, std::string& head);
  std::string Url(const char* script) const { return base_ + script; }

  ui::Scene& scene_;
  platform::Platform& platform_;
  std::string base_;
  bool cloudImportable_ = false;  // the comparison on show is of a readable cloud text
  // Replies that arrive after this screen was rebuilt find it expired and are dropped.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace services
