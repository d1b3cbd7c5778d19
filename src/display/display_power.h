#pragma once

#include "app/settings.h"
#include "display/display_light.h"
#include "lock/lock_state.h"
#include "platform/platform.h"

namespace sg {

// The display while locked: turned off after the timeout, in the ways
// picked at the lock, and the synthetic click that keeps the lock window
// in front.
class DisplayPower {
 public:
  DisplayPower(Platform& platform, const Settings& settings, LockTimers& timers, DisplayLight& light)
      : platform_(platform), settings_(settings), timers_(timers), light_(light) {}

  void getPreviousBrightness();
  // Turns the display off after the timeout.
  void armDisplayOffTimer();
  void turnOffDisplay();
  // After the timeout darkened the display, the next key brings it back
  // and starts the timeout again.
  void wakeDisplay();
  // Turns the display on with the brightness of before the lock if the
  // timeout turned it off.
  void restoreDisplay();
  void simulateClick();

 private:
  Platform& platform_;
  const Settings& settings_;
  LockTimers& timers_;
  DisplayLight& light_;
  DisplayLight::OffWays ways_;
  float previousBrightness_ = 0;
  bool displayTurnedOff_ = false;
};

}  // namespace sg
