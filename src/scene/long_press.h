// Turns a press held on a control into one long-press event, or with a repeat interval into a
// stream of them (press-and-hold on a button).
#pragma once
#include <functional>

namespace ui {

class LongPressEventTrigger {
 public:
  float durationThreshold = 0.5f;
  // 0: fires once per press. Above 0: after the first event, again each time this much more game
  // time has passed while the press lasts (at most once a frame: a long frame drops the backlog).
  float repeatInterval = 0;
  std::function<void()> onLongPress;
  bool isPointerDown = false;
  bool longPressTriggered = false;
  float timePressStarted = 0;

  void OnPointerDown(float now);
  void OnPointerUp();
  void OnPointerExit();
  // Once per frame: fires once when the press has lasted longer than the threshold, then at
  // the repeat interval if there is one.
  void Update(float now);

 private:
  float nextRepeat_ = 0;
};

}  // namespace ui
