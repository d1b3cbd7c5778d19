#include "display/display_power.h"

#include "app/app_delegate.h"

namespace sg {

void DisplayPower::getPreviousBrightness() {
  previousBrightness_ = delegate_.platform().brightness().brightness();
}

void DisplayPower::turnOffDisplay() {
  auto& d = delegate_;
  d.log("turning off");
  invalidate(d.timers().timeoutTimeTimer);
  displayTurnedOff_ = true;
  d.platform().brightness().setBrightness(0);
}

void DisplayPower::restoreDisplay() {
  if (!displayTurnedOff_) return;
  delegate_.platform().brightness().setBrightness(previousBrightness_);
  displayTurnedOff_ = false;
}

void DisplayPower::wakeDisplay() {
  if (!displayTurnedOff_) return;
  restoreDisplay();
  armDisplayOffTimer();
}

void DisplayPower::armDisplayOffTimer() {
  auto& d = delegate_;
  // The product is taken in single precision, as the minutes are stored.
  const double seconds = static_cast<float>(d.settings().timeoutTime * 60.0f);
  d.timers().timeoutTimeTimer = d.platform().runLoop().schedule(seconds, false, [&d] { d.turnOffDisplay(); });
}

void DisplayPower::simulateClick() {
  // The top-left corner is covered by the lock window while locked.
  delegate_.platform().syntheticInput().click({0, 0});
}

}  // namespace sg
