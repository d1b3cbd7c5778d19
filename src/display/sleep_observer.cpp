// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/sleep_observer.h"

#include "display/display_power.h"
#include "lock/lock_controller.h"

namespace sg {

void SleepObserver::sleep() {
  if (settings_.lockOnWakeVariable) lock_.lock();
}

void SleepObserver::wakeClick() {
  if (state_.lockActive) display_.simulateClick();
}

}  // namespace sg
