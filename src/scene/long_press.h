// Turns a press held on a control into one long-press event.
#pragma once
#include <functional>

namespace ui {

class LongPressEventTrigger {
 public:
  float durationThreshold = 0.5f;
  std::function<void()> onLongPress;
  bool isPointerDown = false;
  bool longPressTriggered = false;
  float timePressStarted = 0;

  void OnPointerDown(float now);
  void OnPointerUp();
  void OnPointerExit();
  // Once per frame: fires once when the press has lasted longer than the threshold.
  void Update(float now);
};

}  // namespace ui
