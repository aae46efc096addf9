/*
 * Decides whether a rewarded boost may be used and credits it to the game record. Opening the
 * panel stores the boost kind in ADType and its readiness in ADRead; ADF5 then polls for a loaded
 * video and reveals the confirm button. Both ways of paying, a video or an ad-free use, end in
 * Grant, which relies on the ADType left by the last opened panel.
 */
#include "services/ad_buff.h"

#include <algorithm>
#include <cmath>

#include "kit/main_port.h"
#include "rules/rate_computation.h"
#include "scene/show_num.h"
#include "services/net.h"
#include "services/save.h"
#include "services/video_ad.h"

namespace services {

void ADbuff::OpenPanel(int kind) {
  core::GameData& d = gameData;
  if (!d.ADAllow) {
    scene_.SetVisible(ADAllowMenu, true);
    return;
  }
  // An import in Save::ReplaceRecord sets this flag, and the boosts stay closed while it holds.
  if (core::MainPort::GameReLoad) {
    useHelp.GetHelp(
        "由于开发者太菜，加载外部存档后，<color=green>需要手动重启游戏，才能正常使用广告功能</"
        "color>");
    return;
  }
  scene_.SetVisible(ADStart, true);
  scene_.SetVisible(ADOKButton, false);
  scene_.SetVisible(NOAD, false);
  // The reply may arrive later and bring NOAD back through ShowNoAd, so the button is hidden
  // before asking.
  if (!d.UserName.empty() && useNet) useNet->Do登录检查();
  if (useVideoAd) {
    useVideoAd->addAutoLoadAdPlacementID();
    scene_.SetText(useVideoAd->MSG, "加载中");
  }
  ADType = kind;
  ADRead = false;
  if (kind == 0) {
    scene_.SetText(ADTitle, "外部资本介入");
    scene_.SetText(ADInf,
                   "观看视频广告，1小时内，游戏每秒会进行2时刻\n这个效果最多叠加至3*"
                   "7200时刻，但每5分钟最多使用1次，1小时最多发动4次，和其他广告功能共享一天" +
                       std::to_string(ADMAX) + "次上限");
  } else {
    scene_.SetText(ADTitle, "时间填充");
    scene_.SetText(ADInf,
                   "观看视频广告，获得30分钟的超时空能量\n每5分钟最多使用1次，1小时最多发动4次，和"
                   "其他广告功能共享一天" +
                       std::to_string(ADMAX) + "次上限");
  }
  scene_.SetVisible(ADMenu, true);
  scene_.SetText(ADUseTimesTxt, d.ADTimes < ADMAX
                                    ? "剩余使用次数：" + std::to_string(ADMAX - d.ADTimes)
                                    : std::string("已达到次数上限"));
  // With LeaveTime 1000 and a last use at 800, since is 200 and the panel shows 100 seconds left;
  // at 300 the cool-down is over.
  const int64_t since = core::SatSub64(d.LeaveTime, kind == 0 ? d.ADCD1 : d.ADCD2);
  if (since < 300) {
    scene_.SetVisible(ADCDTxt, true);
    scene_.SetText(ADCDTxt, std::to_string(core::SatSub64(300, since)) + "秒后才能发动");
  } else {
    scene_.SetVisible(ADCDTxt, false);
    if (d.ADTimes < ADMAX) ADRead = true;
  }
  PanelOffsetX = static_cast<int>(std::floor(platform_.random.Range(-60, 60)));
  PanelOffsetY = static_cast<int>(std::floor(platform_.random.Range(-150, 150)));
  if (ADMenuBox != ui::kNoNode) scene_.SetOffset(ADMenuBox, PanelOffsetX, PanelOffsetY);
}

void ADbuff::ADF5(float deltaSeconds) {
  if (!scene_.Visible(ADMenu) || !ADRead) return;
  TimeCheckAD += deltaSeconds;
  if (TimeCheckAD >= 0.5f) {
    if (useVideoAd && useVideoAd->ADisLoad()) scene_.SetVisible(ADOKButton, true);
    TimeCheckAD = 0;
  }
}

// Only a video stamps the cool-down; an ad-free use leaves it as it was but still counts towards
// ADTimes.
void ADbuff::Grant(bool video) {
  core::GameData& d = gameData;
  scene_.SetVisible(ADMenu, false);
  d.ADAll = core::SatAdd64(d.ADAll, 1);
  if (d.ADTimes < INT32_MAX) d.ADTimes += 1;
  d.ADRound = core::SatAdd64(d.ADRound, 1);
  if (ADType == 1) {
    if (video) d.ADCD2 = d.LeaveTime;
    d.LeaveBuff = core::SatAdd64(d.LeaveBuff, 1800);
    useHelp.GetHelp("获得了30分钟超时空能量");
  } else {
    if (video) d.ADCD1 = d.LeaveTime;
    // The stock is capped at three grants: 18000 plus 7200 would be 25200 and becomes 21600.
    d.ADBuff = std::min<int64_t>(core::SatAdd64(d.ADBuff, 7200), 21600);
    useHelp.GetHelp("获得了7200秒外部资本加成");
  }
  if (useSave) useSave->SaveGame();
}

void ADbuff::GetADBuff() { Grant(true); }
void ADbuff::GetADBuffVIP() { Grant(false); }

void ADbuff::ShowADAllTimes() {
  const int64_t n = gameData.ADAll;
  if (n < 1) return;
  // The points are hundredths of a percent, so 250 is shown from 2.5.
  const int v = core::InvestmentPoints(n);
  scene_.SetText(ADAllTimesTxt,
                 "当前总次数：" + std::to_string(n) + "  产量+" + ui::PlainNumber(v / 100.0) + "%");
}

void ADbuff::ADUseAllow() {
  gameData.ADAllow = true;
  scene_.SetVisible(ADAllowMenu, false);
  scene_.SetVisible(ADStart, true);
  useHelp.GetHelp(
      "已设置同意，再次点击相关按钮即可使用广告buff功能\n你也可以在设置界面更改你的选择");
}

void ADbuff::ADUseNOAllow() {
  gameData.ADAllow = false;
  scene_.SetVisible(ADAllowMenu, false);
  useHelp.GetHelp("已设置不同意，这个设置会在重启后生效\n你也可以在设置界面更改你的选择");
}

void ADbuff::ShowNoAd(int uses) {
  scene_.SetText(NOADTxt, "剩余" + std::to_string(uses) + "次");
  scene_.SetVisible(NOAD, true);
}

}  // namespace services
