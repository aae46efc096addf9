// The game's wrapper around the rewarded-video service: automatic loading, readiness, showing,
// and the eight event callbacks; and MainScenes, which starts the service.
#pragma once
#include <string>

#include "platform/platform.h"
#include "scene/scene.h"

namespace services {

class ADbuff;

class VideoAd {
 public:
  VideoAd(ui::Scene& scene, platform::Platform& platform, std::string placementId)
      : placement(std::move(placementId)), scene_(scene), platform_(platform) {}
  ~VideoAd();

  std::string placement;
  int TooMuchCheck = 0;
  ui::NodeId MSG = ui::kNoNode;
  ADbuff* useADbuff = nullptr;

  void addAutoLoadAdPlacementID();
  bool ADisLoad();
  void showAutoAd();

 private:
  void OnEvent(platform::VideoEvent e, const std::string& placement);

  ui::Scene& scene_;
  platform::Platform& platform_;
};

// Starts the advertising service once per process.
class MainScenes {
 public:
  MainScenes(platform::Platform& platform, VideoAd& video, std::string id, std::string key)
      : appId(std::move(id)), appKey(std::move(key)), videoAd(&video), platform_(platform) {}

  std::string appId, appKey;
  VideoAd* videoAd;
  static inline MainScenes* instance = nullptr;

  void Start();

 private:
  platform::Platform& platform_;
};

}  // namespace services
