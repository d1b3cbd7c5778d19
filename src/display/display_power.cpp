#include "display/display_power.h"

namespace sg {

void DisplayPower::getPreviousBrightness() { previousBrightness_ = platform_.brightness().brightness(); }

void DisplayPower::turnOffDisplay() {
  platform_.log().log("turning off");
  invalidate(timers_.timeoutTimeTimer);
  displayTurnedOff_ = true;
  platform_.brightness().setBrightness(0);
}

void DisplayPower::restoreDisplay() {
  if (!displayTurnedOff_) return;
  platform_.brightness().setBrightness(previousBrightness_);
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
  timers_.timeoutTimeTimer = platform_.runLoop().schedule(seconds, false, [this] { turnOffDisplay(); });
}

void DisplayPower::simulateClick() {
  // The top-left corner is covered by the lock window while locked.
  platform_.syntheticInput().click({0, 0});
}

}  // namespace sg
