// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/display_light.h"
#include "lock/lock_cycle_listener.h"
#include "platform/platform.h"
#include "shared/settings.h"

namespace sg {

// The display while locked: turned off after the timeout, in the ways
// picked at the lock, and the synthetic click that keeps the lock window
// in front.
class DisplayPower : public LockCycleListener {
 public:
  DisplayPower(Platform& platform, const Settings& settings, DisplayLight& light)
      : platform_(platform), settings_(settings), light_(light) {}

  // With the timeout on, the display-off timer starts with the lock.
  void lockBegan() override;
  void kioskModeEntered() override { simulateClick(); }
  // However the lock ends, a display the timeout turned off comes back.
  void unlocked() override;

  void turnOffDisplay();
  // After the timeout darkened the display, the next key brings it back
  // and starts the timeout again.
  void wakeDisplay();
  void simulateClick();
  // The display-off timer of the current or last lock.
  const TimerPtr& displayOffTimer() const { return timeoutTimeTimer_; }

 private:
  void getPreviousBrightness();
  // Turns the display off after the timeout.
  void armDisplayOffTimer();
  // Turns the display on with the brightness of before the lock if the
  // timeout turned it off.
  void restoreDisplay();

  Platform& platform_;
  const Settings& settings_;
  DisplayLight& light_;
  TimerPtr timeoutTimeTimer_;
  DisplayLight::OffWays ways_;
  float previousBrightness_ = 0;
  bool displayTurnedOff_ = false;
};

}  // namespace sg
