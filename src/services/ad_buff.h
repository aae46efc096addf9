// The two rewarded-video boosts (external capital, time filling): consent, the ad panel with its
// cool-downs and daily limit, granting after a video or an ad-free use, and the lifetime bonus.
#pragma once
#include <string>

#include "kit/controller_context.h"
#include "platform/platform.h"
#include "presentation/help.h"
#include "scene/scene.h"
#include "state/game_data.h"

namespace services {

class Net;
class Save;
class VideoAd;

class ADbuff {
 public:
  explicit ADbuff(const core::ControllerContext& c)
      : gameData(c.data), useHelp(c.help), scene_(c.scene), platform_(c.platform) {}

  core::GameData& gameData;
  ui::Help& useHelp;
  Net* useNet = nullptr;
  Save* useSave = nullptr;
  VideoAd* useVideoAd = nullptr;

  int ADType = 0;  // 0 external capital, 1 time filling
  bool ADRead = false;
  float TimeCheckAD = 0;
  int ADMAX = 30;

  ui::NodeId ADStart = ui::kNoNode, ADAllowMenu = ui::kNoNode, ADMenu = ui::kNoNode,
             ADTitle = ui::kNoNode, ADInf = ui::kNoNode, ADUseTimesTxt = ui::kNoNode,
             ADCDTxt = ui::kNoNode, ADOKButton = ui::kNoNode, NOAD = ui::kNoNode,
             NOADTxt = ui::kNoNode, 中心位置 = ui::kNoNode, ADAllTimesTxt = ui::kNoNode;
  // The panel's box, which is drawn shifted from the centre marker by the offset below.
  ui::NodeId ADMenuBox = ui::kNoNode;
  // Where the panel was placed last: the centre marker plus a random offset.
  int PanelOffsetX = 0, PanelOffsetY = 0;

  void 外部资本介入() { OpenPanel(0); }
  void 时间填充() { OpenPanel(1); }
  void ADF5(float deltaSeconds);
  void GetADBuff();
  void GetADBuffVIP();
  void ShowADAllTimes();
  void ADUseAllow();
  void ADUseNOAllow();
  // The ad-free button with the uses left (the login check shows it).
  void ShowNoAd(int uses);

 private:
  void OpenPanel(int kind);
  void Grant(bool video);

  ui::Scene& scene_;
  platform::Platform& platform_;
};

}  // namespace services
