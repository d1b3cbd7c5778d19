// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lock/lock_cycle_listener.h"
#include "platform/platform.h"
#include "shared/lock_screen_elements.h"
#include "shared/lock_state.h"
#include "shared/settings.h"

namespace sg {

class BatteryIndicator;
class MusicPanel;

// The once-a-second refresh of the lock screen's time and battery.
class Clock : public LockCycleListener {
 public:
  Clock(Platform& platform, const Settings& settings, const LockState& state, LockScreenElements& elements,
        BatteryIndicator& battery, MusicPanel& music)
      : platform_(platform),
        settings_(settings),
        state_(state),
        elements_(elements),
        battery_(battery),
        music_(music) {}

  // The refresh runs while the time, the battery or the music is shown.
  void lockBegan() override;
  void unlocked() override { invalidate(refreshTimer_); }

  // The refresh timer's tick; the timer stops itself once the lock is over.
  void updateTime();
  // The refresh timer of the current or last lock that had one.
  const TimerPtr& refreshTimer() const { return refreshTimer_; }

 private:
  // Redraws the music panel when the player went from playing to paused or
  // back since it was drawn.
  void checkPlayPause();

  Platform& platform_;
  const Settings& settings_;
  const LockState& state_;
  LockScreenElements& elements_;
  BatteryIndicator& battery_;
  MusicPanel& music_;
  TimerPtr refreshTimer_;
};

}  // namespace sg
