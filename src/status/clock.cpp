#include "status/clock.h"

#include "status/battery_indicator.h"

namespace sg {

void Clock::updateTime() {
  if (!state_.lockActive) {
    invalidate(timers_.timer);
    return;
  }
  if (settings_.showTime) elements_.time->setStringValue(locale_.shortTime());
  if (settings_.showBattery && battery_.showChargePercentage()) battery_.updateBattery(true);
}

}  // namespace sg
