// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/display_power.h"

namespace sg {

void DisplayPower::lockBegan() {
  if (!settings_.timeout) return;
  armDisplayOffTimer();
  getPreviousBrightness();
}

void DisplayPower::unlocked() {
  invalidate(timeoutTimeTimer_);
  restoreDisplay();
}

void DisplayPower::getPreviousBrightness() {
  ways_ = light_.forTurningOff();
  previousBrightness_ = light_.level(ways_.level);
}

void DisplayPower::turnOffDisplay() {
  platform_.log().log("turning off");
  invalidate(timeoutTimeTimer_);
  displayTurnedOff_ = true;
  light_.set(ways_.off, 0);
}

void DisplayPower::restoreDisplay() {
  if (!displayTurnedOff_) return;
  // Monitors that DPMS turned off come on at the level they had.
  if (ways_.off != ways_.level) light_.set(ways_.off, 1);
  light_.set(ways_.level, previousBrightness_);
  displayTurnedOff_ = false;
}

void DisplayPower::wakeDisplay() {
  if (!displayTurnedOff_) return;
  restoreDisplay();
  armDisplayOffTimer();
}

void DisplayPower::armDisplayOffTimer() {
  // The product is taken in single precision, as the minutes are stored.
  const double seconds = static_cast<float>(settings_.timeoutTime * 60.0f);
  timeoutTimeTimer_ = platform_.runLoop().schedule(seconds, false, [this] { turnOffDisplay(); });
}

void DisplayPower::simulateClick() {
  // The top-left corner is covered by the lock window while locked.
  platform_.syntheticInput().click({0, 0});
}

}  // namespace sg
