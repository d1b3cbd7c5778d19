#include "status/clock.h"

#include "app/app_delegate.h"

namespace sg {

void Clock::updateTime() {
  auto& d = delegate_;
  if (!d.state().lockActive) {
    invalidate(d.getTimer());
    return;
  }
  if (d.settings().showTime) d.elements().time->setStringValue(d.platform().locale().shortTime());
  if (d.settings().showBattery && d.showChargePercentage()) d.updateBattery(true);
}

}  // namespace sg
