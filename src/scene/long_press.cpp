#include "scene/long_press.h"

namespace ui {

void LongPressEventTrigger::OnPointerDown(float now) {
  timePressStarted = now;
  isPointerDown = true;
  longPressTriggered = false;
}

void LongPressEventTrigger::OnPointerUp() { isPointerDown = false; }

void LongPressEventTrigger::OnPointerExit() { isPointerDown = false; }

void LongPressEventTrigger::Update(float now) {
  if (isPointerDown && !longPressTriggered && now - timePressStarted > durationThreshold) {
    longPressTriggered = true;
    if (onLongPress) onLongPress();
  }
}

}  // namespace ui
