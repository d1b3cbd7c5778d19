#pragma once

#include "app/lock_screen_elements.h"
#include "app/settings.h"
#include "lock/lock_state.h"
#include "platform/platform.h"

namespace sg {

class BatteryIndicator;
class MusicPanel;

// The once-a-second refresh of the lock screen's time and battery.
class Clock {
 public:
  Clock(Platform& platform, const Settings& settings, const LockState& state, LockTimers& timers,
        LockScreenElements& elements, BatteryIndicator& battery, MusicPanel& music)
      : platform_(platform),
        settings_(settings),
        state_(state),
        timers_(timers),
        elements_(elements),
        battery_(battery),
        music_(music) {}

  // The refresh timer's tick; the timer stops itself once the lock is over.
  void updateTime();

 private:
  // Redraws the music panel when the player went from playing to paused or
  // back since it was drawn.
  void checkPlayPause();

  Platform& platform_;
  const Settings& settings_;
  const LockState& state_;
  LockTimers& timers_;
  LockScreenElements& elements_;
  BatteryIndicator& battery_;
  MusicPanel& music_;
};

}  // namespace sg
