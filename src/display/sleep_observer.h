// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shared/lock_state.h"
#include "shared/settings.h"

namespace sg {

class LockController;
class DisplayPower;

// Sleep and wake: lock as the machine goes to sleep when the user asked
// for it, and win the focus back for the lock window on waking.
class SleepObserver {
 public:
  SleepObserver(const Settings& settings, const LockState& state, LockController& lock, DisplayPower& display)
      : settings_(settings), state_(state), lock_(lock), display_(display) {}

  void sleep();
  void wakeClick();

 private:
  const Settings& settings_;
  const LockState& state_;
  LockController& lock_;
  DisplayPower& display_;
};

}  // namespace sg
