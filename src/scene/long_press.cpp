/*
 * Tracks one press through its callbacks: pointer down stamps the start time, Update compares it
 * with the current time on each call, and pointer up or exit ends the press. Both time arguments
 * must come from the same clock.
 */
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
  if (!isPointerDown) return;
  if (!longPressTriggered) {
    if (now - timePressStarted <= durationThreshold) return;
    longPressTriggered = true;
    nextRepeat_ = now + repeatInterval;
  } else {
    if (repeatInterval <= 0 || now < nextRepeat_) return;
    // Stepping from the planned time, not from now, keeps late frames from slowing the rate.
    nextRepeat_ += repeatInterval;
    if (nextRepeat_ <= now) nextRepeat_ = now + repeatInterval;
  }
  if (onLongPress) onLongPress();
}

}  // namespace ui
