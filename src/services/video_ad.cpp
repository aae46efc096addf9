/*
 * Forwards a rewarded video's events to one screen's message text and starts the video service.
 * addAutoLoadAdPlacementID registers the listener that feeds OnEvent, which shows a text per event
 * and passes a granted reward on to ADbuff. TooMuchCheck turns 1 once this object has registered,
 * which tells the destructor whether it has a listener to clear.
 */
#include "services/video_ad.h"

#include "services/ad_buff.h"

namespace services {

VideoAd::~VideoAd() {
  // The service must not call into a screen that is gone.
  if (TooMuchCheck == 1) platform_.video.ClearListener();
}

void VideoAd::addAutoLoadAdPlacementID() {
  if (TooMuchCheck == 1) platform_.video.ClearListener();
  // Registered before AutoLoad so that the first load result already finds a listener.
  platform_.video.SetListener(
      [this](platform::VideoEvent e, const std::string& p, const std::string&) { OnEvent(e, p); });
  TooMuchCheck = 1;
  platform_.video.AutoLoad(placement);
}

bool VideoAd::ADisLoad() { return platform_.video.IsReady(placement); }

void VideoAd::showAutoAd() { platform_.video.Show(placement); }

void VideoAd::OnEvent(platform::VideoEvent e, const std::string& p) {
  using platform::VideoEvent;
  switch (e) {
    case VideoEvent::kLoadSucceeded:
      scene_.SetText(MSG, "加载成功");
      platform_.log.Write("Developer callback onAdLoad :" + p);
      break;
    case VideoEvent::kLoadFailed:
      scene_.SetText(MSG, "加载失败");
      break;
    case VideoEvent::kVideoStarted:
      scene_.SetText(MSG, "广告展示的回调");
      break;
    case VideoEvent::kVideoEnded:
      scene_.SetText(MSG, "广告播放结束");
      break;
    case VideoEvent::kPlayFailed:
      scene_.SetText(MSG, "播放失败");
      break;
    case VideoEvent::kClicked:
      scene_.SetText(MSG, "广告被点击");
      platform_.log.Write("Developer callback onAdClick :" + p);
      break;
    case VideoEvent::kRewardGranted:
      scene_.SetText(MSG, "获得奖励");
      // Paid on the reward event alone: a video that ends or closes without it gives nothing, and
      // with useADbuff null only the text changes.
      if (useADbuff) useADbuff->GetADBuff();
      break;
    case VideoEvent::kClosed:
      scene_.SetText(MSG, "广告关闭");
      break;
  }
}

void MainScenes::Start() {
  // One instance per process: a rebuilt screen finds the service already started.
  if (instance == nullptr) {
    instance = this;
    // The dialog is requested before Init, and only in a consent region while the level is still
    // 0.
    if (platform_.video.IsConsentRegion() && platform_.video.ConsentLevel() == 0) {
      platform_.video.ShowConsentDialog(nullptr);
    }
    platform_.video.Init(appId, appKey, [this](bool ok, const std::string& message) {
      platform_.log.Write(ok ? "Developer Develop callback SDK initSuccess"
                             : "Developer callback SDK initFail:" + message);
    });
  }
  platform_.log.Write("广告初始化");
}

}  // namespace services
