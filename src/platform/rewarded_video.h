// A rewarded-video advertising service.
#pragma once
#include <functional>
#include <string>

namespace platform {

// The eight events a video placement reports.
enum class VideoEvent {
  kLoadSucceeded,
  kLoadFailed,
  kVideoStarted,
  kVideoEnded,
  kPlayFailed,
  kClicked,
  kRewardGranted,
  kClosed,
};

using VideoListener =
    std::function<void(VideoEvent event, const std::string& placement, const std::string& message)>;

class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  // Starts the service; done(ok, message) reports the outcome.
  virtual void Init(const std::string& app_id, const std::string& app_key,
                    std::function<void(bool ok, const std::string& message)> done) = 0;
  // Whether the device is in a region that needs a consent dialog.
  virtual bool IsConsentRegion() = 0;
  // The consent level the user gave: 0 unknown, 1 personalised, 2 not personalised.
  virtual int ConsentLevel() = 0;
  // Shows the service's own consent dialog.
  virtual void ShowConsentDialog(std::function<void()> done) = 0;
  // Registers the listener for the event callbacks (replacing any earlier one).
  virtual void SetListener(VideoListener listener) = 0;
  // Removes the listener.
  virtual void ClearListener() = 0;
  // Adds a placement to the automatic loading list.
  virtual void AutoLoad(const std::string& placement) = 0;
  virtual bool IsReady(const std::string& placement) = 0;
  virtual void Show(const std::string& placement) = 0;
};

}  // namespace platform
