#pragma once

#include "app/settings.h"
#include "lock/lock_state.h"
#include "platform/platform.h"

namespace sg {

// The main display while locked: turned off after the timeout, and the
// synthetic click that keeps the lock window in front.
class DisplayPower {
 public:
  DisplayPower(Platform& platform, const Settings& settings, LockTimers& timers)
      : platform_(platform), settings_(settings), timers_(timers) {}

  void getPreviousBrightness();
  // Turns the display off after the timeout.
  void armDisplayOffTimer();
  void turnOffDisplay();
  // After the timeout darkened the display, the next key brings it back
  // and starts the timeout again.
  void wakeDisplay();
  // Gives back the brightness of before the lock if the timeout took it.
  void restoreDisplay();
  void simulateClick();

 private:
  Platform& platform_;
  const Settings& settings_;
  LockTimers& timers_;
  float previousBrightness_ = 0;
  bool displayTurnedOff_ = false;
};

}  // namespace sg
