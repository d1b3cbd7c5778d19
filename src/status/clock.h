#pragma once

#include "app/lock_screen_elements.h"
#include "app/settings.h"
#include "lock/lock_state.h"
#include "platform/platform.h"

namespace sg {

class BatteryIndicator;

// The once-a-second refresh of the lock screen's time and battery.
class Clock {
 public:
  Clock(const Locale& locale, const Settings& settings, const LockState& state, LockTimers& timers,
        LockScreenElements& elements, BatteryIndicator& battery)
      : locale_(locale),
        settings_(settings),
        state_(state),
        timers_(timers),
        elements_(elements),
        battery_(battery) {}

  // The refresh timer's tick; the timer stops itself once the lock is over.
  void updateTime();

 private:
  const Locale& locale_;
  const Settings& settings_;
  const LockState& state_;
  LockTimers& timers_;
  LockScreenElements& elements_;
  BatteryIndicator& battery_;
};

}  // namespace sg
